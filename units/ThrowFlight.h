#pragma once
// The ballistics of a thrown soldier: the start velocity that carries it onto its aimed point at a constant
// horizontal speed. The soldier flies it (SoldierLaunch.cpp) and the flight arc draws it (launch/JumpLocus).

#include "platform/math/Types.h"

namespace ff {
class World;
}

namespace Flankfall::ThrowFlight {

/// Shortest horizontal distance a throw is computed for, in world units. A target straight above or below
/// the start would otherwise give a flight time of 0 and a division by zero.
inline constexpr float MIN_HORIZONTAL_DISTANCE = 0.05f;
/// The gravity used when the world has no physics (the physics world's own default).
inline constexpr float DEFAULT_GRAVITY_Y = -9.81f;

/// The start velocity (world units per second) that carries a body from `startPos` to `targetPos` under
/// gravity `gravityY` (negative: down) with a constant horizontal speed `speedXZ`. Writes the flight time in
/// seconds (horizontal distance / speedXZ) to `timeCost`. A horizontal distance below
/// MIN_HORIZONTAL_DISTANCE is taken as that minimum, and a speed of 0 or less as 1, so the result is always
/// finite.
ff::Vec3 InitialVelocity(ff::Vec3 startPos, ff::Vec3 targetPos, float speedXZ, float& timeCost, float gravityY);
/// As above with the gravity of `world`'s physics (DEFAULT_GRAVITY_Y when it has none): the gravity thrown
/// bodies really fall under, so the drawn arc is the flown one.
ff::Vec3 InitialVelocity(const ff::World& world, ff::Vec3 startPos, ff::Vec3 targetPos, float speedXZ, float& timeCost);
/// The y component of `world`'s physics gravity, or DEFAULT_GRAVITY_Y.
float GravityY(const ff::World& world);

}  // namespace Flankfall::ThrowFlight
