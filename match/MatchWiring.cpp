// Hands the master what the scene builder made: the catapults, the HUD parts, the opponents list and the
// components on the master's own object.

#include "launch/AutoPlayer.h"
#include "launch/EnemyAI.h"
#include "launch/OpponentsLoader.h"
#include "match/FlankfallMaster.h"
#include "units/RagdollMaker.h"
#include "match/MatchTemplates.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace Flankfall {

void wireMatchScene(ff::World& world, FlankfallMaster& master, ff::GameObject* hud,
                    const std::array<ff::GameObject*, 2>& catapults) {
    (void)catapults;
    master.m_opponentsData = LoadOpponentsData(world);
    ff::GameObject& own = master.gameObject();
    own.AddComponent<EnemyAI>();
    own.AddComponent<RagdollMaker>();
    AddAutoPlayerIfAsked(world, own);
    if (hud) {
        master.m_mainCanvas = hud->GetComponentInChildren<ff::Canvas>(true);
        if (ff::Transform* prompt = hud->transform().Find("TouchToStart")) master.m_touchToStartText = &prompt->gameObject();
    }
}

}  // namespace Flankfall
