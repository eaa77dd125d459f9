/*
 * Keeps a body's settings and motion in plain fields and passes them on to a Bullet rigid body
 * while PhysicsWorld holds a backend for it. Enabling registers the component and disabling takes
 * it out; with no backend, setters only store their values. Drag, gravity and freeze setters go
 * through applyProperties, while mass, the kinematic switch and the collision group go through
 * PhysicsWorld::BodyChanged. Calls that push, wake or set velocity use liveBackend, so a body
 * still waiting to join is placed in the simulation first. Kinematic bodies ignore those calls.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.inl"

namespace ff {

namespace {

// Starts at 1 because an m_id of 0 means no id has been given yet.
uint32_t g_nextBodyId = 1;

// Our drag shrinks velocity by (1 − drag·dt) per step; Bullet damps by (1 − d)^dt.
float BulletDamping(float drag) {
    // Raising the per-step factor to the 60th power turns it into Bullet's per-second form: drag 6
    // leaves 0.9 per step, 0.9^60 is about 0.0018, so d is about 0.998 and Bullet's (1 − d)^(1/60)
    // gives 0.9 again. Drag of 60 or more gives 0 per step and full damping.
    const float perStep = std::max(0.0f, 1.0f - drag * PhysicsWorld::STEP);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / PhysicsWorld::STEP), 0.0f, 1.0f);
}

// Null for a body that has a backend but has not joined the simulation, so pose reads fall back to
// the Transform instead of forcing a flush.
btRigidBody* Simulated(const BodyBackend* b) {
    return b && b->inWorld ? b->body : nullptr;
}

}  // namespace

// Although const, this can change the simulation, since the flush is not limited to this body.
// Returns null when there is no backend.
BodyBackend* Rigidbody::liveBackend() const {
    // a body added this frame joins the simulation at the next flush; do it now so the call lands
    if (m_backend && !m_backend->inWorld && m_physics) m_physics->m_impl->Flush();
    return m_backend;
}

namespace {
btRigidBody* BodyOf(BodyBackend* b) {
    return b ? b->body : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (m_physics && m_backend) m_physics->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    // The id is given once and survives later disabling and enabling.
    if (m_id == 0) m_id = g_nextBodyId++;
    m_physics = world().Get<PhysicsWorld>();
    if (m_physics) m_physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_physics) m_physics->RemoveBody(*this);
}

void Rigidbody::applyProperties() {
    if (!m_backend) return;
    btRigidBody* body = m_backend->body;
    body->setDamping(BulletDamping(m_drag), BulletDamping(m_angularDrag));
    const uint32_t c = m_constraints;
    // Bullet multiplies forces and impulses by these factors, so a 0 cancels that axis:
    // FREEZE_POSITION_Y alone gives (1, 0, 1).
    body->setLinearFactor(
        btVector3((c & FREEZE_POSITION_X) ? 0 : 1, (c & FREEZE_POSITION_Y) ? 0 : 1, (c & FREEZE_POSITION_Z) ? 0 : 1));
    body->setAngularFactor(
        btVector3((c & FREEZE_ROTATION_X) ? 0 : 1, (c & FREEZE_ROTATION_Y) ? 0 : 1, (c & FREEZE_ROTATION_Z) ? 0 : 1));
    // a body that cannot turn has no gyroscopic term; Bullet would still work it out for every step
    if ((c & FREEZE_ROTATION) == FREEZE_ROTATION) {
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    } else {
        body->setFlags(body->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    if (m_useGravity) {
        // Without the flag, Bullet overwrites a body's own gravity when it is added to a world or
        // the world's gravity changes, so the flag and the value must change together.
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(m_physics->gravity()));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the mass above zero, which Bullet would take to mean a static body.
    m_mass = std::max(mass, 1e-4f);
    if (m_physics) m_physics->BodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    m_drag = std::max(drag, 0.0f);
    applyProperties();
}

void Rigidbody::SetAngularDrag(float drag) {
    m_angularDrag = std::max(drag, 0.0f);
    applyProperties();
}

void Rigidbody::SetUseGravity(bool on) {
    m_useGravity = on;
    applyProperties();
}

void Rigidbody::SetKinematic(bool on) {
    if (m_isKinematic == on) return;
    m_isKinematic = on;
    if (m_physics) m_physics->BodyChanged(*this);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    m_constraints = constraints & FREEZE_ALL;
    applyProperties();
}

void Rigidbody::SetCollisionGroup(uint32_t group) {
    if (m_collisionGroup == group) return;
    m_collisionGroup = group;
    // re-placing the body re-runs the pair filter on what it overlaps
    if (m_physics) m_physics->BodyChanged(*this);
}

void Rigidbody::SetFreezeRotation(bool on) {
    // Position bits are kept either way: with FREEZE_POSITION_Y (4) set, on gives 4 | 112 = 116
    // and off gives 4.
    SetConstraints(on ? (m_constraints | FREEZE_ROTATION) : (m_constraints & ~uint32_t(FREEZE_ROTATION)));
}

Vec3 Rigidbody::velocity() const {
    if (m_backend) return FromBt(m_backend->body->getLinearVelocity());
    return m_velocity;
}

void Rigidbody::SetVelocity(Vec3 v) {
    // Stored before the backend check, so velocity() can return it while there is no backend.
    m_velocity = v;
    btRigidBody* body = BodyOf(liveBackend());
    if (!body || m_isKinematic) return;
    body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a Bullet body by itself, and a sleeping one would not move.
    body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    if (m_backend) return FromBt(m_backend->body->getAngularVelocity());
    return m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    m_angularVelocity = w;
    btRigidBody* body = BodyOf(liveBackend());
    if (!body || m_isKinematic) return;
    body->setAngularVelocity(ToBt(w));
    body->activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = BodyOf(liveBackend());
    if (!body || m_isKinematic) return;
    body->activate(true);
    // Forces add up until the step, impulses change velocity at once; multiplying by mass cancels
    // Bullet's division by it. With mass 2 and a value of 10, one step of Force adds 5/60 m/s and
    // Acceleration 10/60, while Impulse adds 5 m/s and VelocityChange 10.
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(ToBt(force * m_mass));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(ToBt(force * m_mass));
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* body = BodyOf(liveBackend());
    if (!body || m_isKinematic) return;
    body->activate(true);
    // Bullet wants the offset from the centre of mass in world axes; its cross product with the
    // force is the torque, so a push at the centre adds no spin.
    const btVector3 rel = ToBt(worldPoint) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            body->applyForce(ToBt(force * m_mass), rel);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            body->applyImpulse(ToBt(force * m_mass), rel);
            break;
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* body = BodyOf(liveBackend());
    if (!body || m_isKinematic) return;
    body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // an angular velocity change regardless of inertia
            const btVector3 dw = ToBt(torque) * body->getAngularFactor();
            const btVector3 w =
                body->getAngularVelocity() + (mode == ForceMode::VelocityChange ? dw : dw * PhysicsWorld::STEP);
            body->setAngularVelocity(w);
            break;
        }
    }
}

void Rigidbody::Sleep() {
    btRigidBody* body = BodyOf(liveBackend());
    if (!body || m_isKinematic) return;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    // Drops forces gathered earlier, which would otherwise act once the body wakes.
    body->clearForces();
    body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    btRigidBody* body = BodyOf(liveBackend());
    if (!body || m_isKinematic) return;
    body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!Simulated(m_backend) || m_isKinematic) return false;
    return m_backend->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::MovePosition(Vec3 position) {
    if (!m_backend) {
        transform().SetPosition(position);
        return;
    }
    // Only recorded here; a second call before the step replaces the first target.
    m_backend->hasMovePosition = true;
    m_backend->movePosition = position;
}

void Rigidbody::MoveRotation(Quat rotation) {
    if (!m_backend) {
        transform().SetRotation(rotation);
        return;
    }
    m_backend->hasMoveRotation = true;
    // Bullet expects rotations to be unit quaternions.
    m_backend->moveRotation = glm::normalize(rotation);
}

Vec3 Rigidbody::position() const {
    if (Simulated(m_backend)) return FromBt(m_backend->body->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (Simulated(m_backend)) return FromBt(m_backend->body->getWorldTransform().getRotation());
    return transform().rotation();
}

}  // namespace ff
