/*
 * Solves a throw from its flight time: horizontal distance and speed give the time, and each axis
 * of the start velocity follows from it. The overload taking a world only looks up gravity and
 * passes it on, so both share one formula.
 */
#include "units/ThrowFlight.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Flankfall::ThrowFlight {

ff::Vec3 InitialVelocity(ff::Vec3 startPos, ff::Vec3 targetPos, float speedXZ, float& timeCost, float gravityY) {
    const ff::Vec3 d = targetPos - startPos;
    // a target (almost) straight above or below would make the flight time 0; a short hop stays finite
    const float horizontal = std::max(std::sqrt(d.x * d.x + d.z * d.z), MIN_HORIZONTAL_DISTANCE);
    const float speed = speedXZ > 0.0f ? speedXZ : 1.0f;
    timeCost = horizontal / speed;
    // The upward part makes up for the fall: an offset of (3, 0, 4) at speed 5 takes 1 second, and
    // gravity -9.81 gives (3, 4.905, 4).
    return {d.x / timeCost, d.y / timeCost - 0.5f * gravityY * timeCost, d.z / timeCost};
}

float GravityY(const ff::World& world) {
    if (const ff::PhysicsWorld* physics = world.Get<ff::PhysicsWorld>()) return physics->gravity().y;
    return DEFAULT_GRAVITY_Y;
}

ff::Vec3 InitialVelocity(const ff::World& world, ff::Vec3 startPos, ff::Vec3 targetPos, float speedXZ,
                         float& timeCost) {
    return InitialVelocity(startPos, targetPos, speedXZ, timeCost, GravityY(world));
}

}  // namespace Flankfall::ThrowFlight
