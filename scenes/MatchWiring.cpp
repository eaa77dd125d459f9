// Hands the master what the scene builder made: the catapults, the opponents list and the components on
// the master's own object. The HUD needs no hand-over: it listens to the match's events.

#include "scenes/MatchScene.h"

#include "launch/AutoPlayer.h"
#include "launch/Catapult.h"
#include "launch/EnemyAI.h"
#include "launch/JumpTargetController.h"
#include "launch/OpponentsLoader.h"
#include "match/FlankfallMaster.h"
#include "units/RagdollMaker.h"
#include "platform/scene/World.h"

namespace Flankfall {

void wireMatchScene(ff::World& world, FlankfallMaster& master, const std::array<ff::GameObject*, 2>& catapults) {
    for (size_t c = 0; c < 2; ++c) master.m_catapults[c] = catapults[c] ? catapults[c]->GetComponent<Catapult>() : nullptr;
    master.m_opponentsData = LoadOpponentsData(world);
    ff::GameObject& own = master.gameObject();
    own.AddComponent<JumpTargetController>();
    own.AddComponent<EnemyAI>();
    own.AddComponent<RagdollMaker>();
    AddAutoPlayerIfAsked(world, own);
}

}  // namespace Flankfall
