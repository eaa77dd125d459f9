// Hands the master what the scene builder made: the catapults, the HUD parts, the opponents list and the
// components on the master's own object.

#include "launch/AutoPlayer.h"
#include "launch/Catapult.h"
#include "launch/EnemyAI.h"
#include "launch/JumpTargetController.h"
#include "launch/OpponentsLoader.h"
#include "match/FlankfallMaster.h"
#include "units/RagdollMaker.h"
#include "match/MatchTemplates.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "presentation/MatchHud.h"

namespace Flankfall {

void wireMatchScene(ff::World& world, FlankfallMaster& master, ff::GameObject* hud,
                    const std::array<ff::GameObject*, 2>& catapults) {
    // Index 0 is Blue and 1 is Red, as BuildMatchScene orders them. A missing object, or one
    // without a Catapult, leaves null.
    for (size_t c = 0; c < 2; ++c) master.m_catapults[c] = catapults[c] ? catapults[c]->GetComponent<Catapult>() : nullptr;
    master.m_opponentsData = LoadOpponentsData(world);
    ff::GameObject& own = master.gameObject();
    // These are added on each call, so wire a master only once.
    own.AddComponent<JumpTargetController>();
    own.AddComponent<EnemyAI>();
    own.AddComponent<RagdollMaker>();
    AddAutoPlayerIfAsked(world, own);
    // Without a HUD object, or with one that has no MatchHud, the master's HUD fields are left as
    // they were and the rest of the wiring still stands.
    if (const MatchHud* parts = hud ? hud->GetComponent<MatchHud>() : nullptr) {
        master.m_mainCanvas = parts->m_canvas;
        master.m_powerGaugeUI = parts->m_powerGaugeUI;
        master.m_timerUI = parts->m_timerUI;
        master.m_touchToStartText = parts->m_touchToStartText;
        master.m_resultUI = parts->m_resultUI;
        master.m_opponentsNameUI = parts->m_opponentsNameUI;
    }
}

}  // namespace Flankfall
