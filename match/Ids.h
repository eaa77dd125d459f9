#pragma once
// The animation ids: one per named state or parameter of the soldier's and catapult's controllers,
// hashed once from the name. One per match scene, reached through Ids::Instance().

#include "framework/SceneSingleton.h"
#include "platform/animation/AnimationHash.h"
#include "platform/scene/Component.h"

namespace Flankfall {

class Ids : public ff::Component, public BaseSystem::SceneSingleton<Ids> {
public:
    // states
    int ANIM_STATE_JUMPING_UP = ff::StringToHash("Jumping Up");
    int ANIM_STATE_JUMP_TO_CATAPULT = ff::StringToHash("JumpToCatapult");
    int ANIM_STATE_BACKFLIP = ff::StringToHash("Backflip");
    int ANIM_STATE_FLYING_KICK = ff::StringToHash("Flying Kick");
    int ANIM_STATE_DANCE = ff::StringToHash("Twist Dance");
    // parameters
    int ANIM_PARAM_WALK_SPEED = ff::StringToHash("WalkSpeed");      ///< float 0..1
    int ANIM_PARAM_ON_GROUND = ff::StringToHash("OnGround");        ///< bool
    int ANIM_PARAM_IS_FALLING = ff::StringToHash("IsFalling");      ///< bool: the landing pose
    int ANIM_PARAM_IS_FIGHTING = ff::StringToHash("IsFighting");    ///< bool
    int ANIM_PARAM_BATTLERANDOM = ff::StringToHash("BattleRandom"); ///< int 0..2
    int ANIM_PARAM_IS_PRAYING = ff::StringToHash("IsPraying");      ///< bool
    int ANIM_PARAM_LAUNCH = ff::StringToHash("Launch");             ///< trigger: the catapult's throw

    void Awake() override { RegisterInstance(this); }
};

}  // namespace Flankfall
