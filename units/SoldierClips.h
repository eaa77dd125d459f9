#pragma once
// The soldier's animation controller and its clips, all made in code: idle, the walk (its speed and root
// motion scaled by "WalkSpeed"), "Jumping Up", "JumpToCatapult", "Flying Kick", "Backflip", the landing
// pose (through "IsFalling"), the prayer (through "IsPraying"), three fight clips chosen by "BattleRandom"
// while "IsFighting", and "Twist Dance".

#include <memory>
#include <string_view>

namespace ff {
class AnimatorController;
}

namespace Flankfall {

struct SoldierModelData;

/// Names of the states that no code plays by name (the others are the Ids' states).
namespace SoldierStates {
inline constexpr std::string_view IDLE = "Idle";
inline constexpr std::string_view WALK = "Walk";
inline constexpr std::string_view LANDING = "Landing";
inline constexpr std::string_view PRAY = "Pray";
inline constexpr std::string_view FIGHT_PUNCH = "Fight Punch";    ///< BattleRandom 0
inline constexpr std::string_view FIGHT_KICK = "Fight Kick";      ///< BattleRandom 1
inline constexpr std::string_view FIGHT_UPPERCUT = "Fight Uppercut";  ///< BattleRandom 2
}  // namespace SoldierStates

/// Name of the fight clips' event; its argument is power * 1000 + attack number * 10 + hit point.
inline constexpr std::string_view FIGHT_COLLISION_EVENT = "AnimEvent_FightCollision";

/// The controller every soldier runs (made once, shared).
std::shared_ptr<const ff::AnimatorController> SoldierAnimatorController(const SoldierModelData& data);

}  // namespace Flankfall
