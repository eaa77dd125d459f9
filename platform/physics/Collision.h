#pragma once
// Plain data the physics hands to game code: contacts, collisions, query hits and the option enums.

#include "platform/math/Types.h"

#include <cstdint>
#include <span>

namespace ff {

class Collider;
class Rigidbody;
class GameObject;

/// Every layer (bit n = layer n).
inline constexpr uint32_t ALL_LAYERS = 0xffffffffu;

/// One point of a contact, seen from the object that receives the callback.
struct ContactPoint {
    Vec3 point{0.0f};         ///< world position, halfway between the two surfaces
    Vec3 normal{0.0f};        ///< unit vector from the other collider towards this one
    float separation = 0.0f;  ///< distance between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A physical contact between two non-trigger colliders, seen from one side. Delivered to
/// OnCollisionEnter/Stay/Exit; the contact span is only valid during that callback.
struct Collision {
    Collider* collider = nullptr;            ///< the other collider
    Rigidbody* rigidbody = nullptr;          ///< the other collider's body; null for a static collider
    Collider* thisCollider = nullptr;        ///< the collider of the receiving side
    std::span<const ContactPoint> contacts;  ///< empty in OnCollisionExit
    Vec3 relativeVelocity{0.0f};             ///< velocity of the other body minus this one's (m/s)
    Vec3 impulse{0.0f};                      ///< total impulse the solver applied to this side in the step (N·s)

    /// The other collider's object.
    GameObject& gameObject() const;
    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[size_t(i)]; }
};

/// How AddForce treats its argument: a force (N, over the step) or an acceleration (m/s²), an impulse
/// (N·s) or a velocity change (m/s), the last two applied at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Whether a query reports trigger colliders: never, always, or as PhysicsWorld::queriesHitTriggers says.
enum class QueryTriggers { Ignore, Collide, UseGlobal };

/// One hit of a ray or sphere cast.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the hit collider's body, null for a static collider
    Vec3 point{0.0f};                ///< world contact point (for a sphere cast: where the sphere touches)
    Vec3 normal{0.0f};               ///< surface normal at the hit, facing the caster
    float distance = 0.0f;           ///< along the ray or sweep from its origin
};

/// World-space axis-aligned box.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

}  // namespace ff
