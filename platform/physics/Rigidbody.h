#pragma once
// A simulated body: the colliders on its object and below it (down to the next Rigidbody) are its shape.
// Dynamic bodies write their pose to the Transform after each step; moving the Transform from game code
// teleports a dynamic body and moves a kinematic one (which then pushes what it meets).

#include "platform/math/Types.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace ff {

class PhysicsWorld;
struct BodyBackend;

/// Axes the solver may not move or turn the body about (world axes), combined as bits.
enum RigidbodyConstraints : uint32_t {
    CONSTRAINTS_NONE = 0,
    FREEZE_POSITION_X = 1u << 1,
    FREEZE_POSITION_Y = 1u << 2,
    FREEZE_POSITION_Z = 1u << 3,
    FREEZE_ROTATION_X = 1u << 4,
    FREEZE_ROTATION_Y = 1u << 5,
    FREEZE_ROTATION_Z = 1u << 6,
    FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
    FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
    FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Mass in kg (default 1; values below 1e-4 are raised to it).
    float mass() const { return m_mass; }
    void SetMass(float mass);
    /// Linear drag per second (0 = none): each step the velocity shrinks by the factor 1 − drag · dt.
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    /// Angular drag per second (default 0.05), applied like drag.
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool on);
    /// A kinematic body is moved only by its Transform or MovePosition/MoveRotation, pushes dynamic
    /// bodies and is pushed by nothing. Switching keeps the body's contacts.
    bool isKinematic() const { return m_isKinematic; }
    void SetKinematic(bool on);
    uint32_t constraints() const { return m_constraints; }
    void SetConstraints(uint32_t constraints);
    bool freezeRotation() const { return (m_constraints & FREEZE_ROTATION) == FREEZE_ROTATION; }
    void SetFreezeRotation(bool on);
    /// Bodies that share a collision group other than 0 never touch each other: the parts of one ragdoll,
    /// held together by their joints. Everything else they meet as before. PhysicsWorld::NewCollisionGroup
    /// hands out groups; 0 (the default) is none.
    uint32_t collisionGroup() const { return m_collisionGroup; }
    void SetCollisionGroup(uint32_t group);

    /// World linear velocity (m/s). Setting it wakes the body; a kinematic body reports the velocity of
    /// its last move.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    /// World angular velocity (rad/s).
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    /// Force or impulse through the centre of mass (the body's origin); ignored by kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Force or impulse at a world point (adds the matching torque).
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// Puts the body to sleep: it stays still until woken (by WakeUp, a new velocity or force, or a
    /// moving body touching it).
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// Moves the body to a world position / rotation in the next step. A kinematic body travels there
    /// (pushing what is in the way, with the matching velocity); a dynamic one is placed there keeping
    /// its velocity. The Transform shows the new pose after the step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    /// The body's pose as the simulation has it (the Transform lags until the step writes it).
    Vec3 position() const;
    Quat rotation() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void applyProperties();
    /// The backend, with the body placed in the simulation first if it was added this frame.
    BodyBackend* liveBackend() const;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    uint32_t m_constraints = CONSTRAINTS_NONE;
    uint32_t m_collisionGroup = 0;
    Vec3 m_velocity{0.0f};  // kept while the body is not simulated
    Vec3 m_angularVelocity{0.0f};
    uint32_t m_id = 0;
    PhysicsWorld* m_physics = nullptr;
    BodyBackend* m_backend = nullptr;
};

}  // namespace ff
