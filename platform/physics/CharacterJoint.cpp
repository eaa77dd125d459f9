#include "platform/physics/CharacterJoint.h"

#include "platform/physics/PhysicsBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.inl"

namespace ff {

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

// The joint frame: x along the twist axis, y along the swing axis made perpendicular to it.
btMatrix3x3 JointBasis(Vec3 axis, Vec3 swing) {
    Vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(1, 0, 0);
    Vec3 y = swing - x * glm::dot(swing, x);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) - x * x.y : Vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const Vec3 z = glm::cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// A limit spring makes the limit soft: past it, the body is pulled back like a spring and damper would
// pull it (the usual mapping of stiffness k and damping c to the solver's error reduction and constraint
// force mixing over a step h: ERP = hk / (hk + c), CFM = 1 / (hk + c)). No spring: a hard limit.
void SoftenLimit(btGeneric6DofSpring2Constraint& c, int axis, SoftJointLimitSpring s) {
    if (s.spring <= 0.0f) return;
    const float hk = PhysicsWorld::STEP * s.spring;
    const float denominator = hk + std::max(s.damper, 0.0f);
    c.setParam(BT_CONSTRAINT_STOP_ERP, std::clamp(hk / denominator, 0.0f, 1.0f), axis);
    c.setParam(BT_CONSTRAINT_STOP_CFM, 1.0f / denominator, axis);
}

}  // namespace

bool CharacterJoint::isBroken() const {
    // the solver switches a joint off when it breaks; DropJoint records it
    return m_broken || (m_backend && m_backend->constraint && !m_backend->constraint->isEnabled());
}

CharacterJoint::~CharacterJoint() {
    if (m_physics && m_backend) m_physics->RemoveJoint(*this);
}

void CharacterJoint::OnEnable() {
    m_physics = world().Get<PhysicsWorld>();
    if (m_physics) m_physics->AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (m_physics) m_physics->RemoveJoint(*this);
}

void CharacterJoint::changed() {
    if (m_physics) m_physics->JointChanged(*this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    m_connectedBody = body;
    changed();
}
void CharacterJoint::SetAnchor(Vec3 a) {
    m_anchor = a;
    changed();
}
void CharacterJoint::SetConnectedAnchor(Vec3 a) {
    m_connectedAnchor = a;
    m_autoConnectedAnchor = false;
    changed();
}
void CharacterJoint::SetAutoConfigureConnectedAnchor(bool on) {
    m_autoConnectedAnchor = on;
    changed();
}
void CharacterJoint::SetAxis(Vec3 a) {
    m_axis = a;
    changed();
}
void CharacterJoint::SetSwingAxis(Vec3 a) {
    m_swingAxis = a;
    changed();
}
void CharacterJoint::SetLowTwistLimit(SoftJointLimit l) {
    m_lowTwist = l;
    changed();
}
void CharacterJoint::SetHighTwistLimit(SoftJointLimit l) {
    m_highTwist = l;
    changed();
}
void CharacterJoint::SetSwing1Limit(SoftJointLimit l) {
    m_swing1 = l;
    changed();
}
void CharacterJoint::SetSwing2Limit(SoftJointLimit l) {
    m_swing2 = l;
    changed();
}
void CharacterJoint::SetTwistLimitSpring(SoftJointLimitSpring s) {
    m_twistSpring = s;
    changed();
}
void CharacterJoint::SetSwingLimitSpring(SoftJointLimitSpring s) {
    m_swingSpring = s;
    changed();
}
void CharacterJoint::SetEnableCollision(bool on) {
    m_enableCollision = on;
    changed();
}
void CharacterJoint::SetBreakForce(float f) {
    m_breakForce = f;
    changed();
}
void CharacterJoint::SetBreakTorque(float t) {
    m_breakTorque = t;
    changed();
}

void PhysicsWorld::Impl::DropJoint(JointBackend& j) {
    if (j.constraint) {
        // a joint Bullet switched off has broken; it is not made again
        if (!j.constraint->isEnabled()) j.joint->m_broken = true;
        dynamics->removeConstraint(j.constraint);
        delete j.constraint;
        j.constraint = nullptr;
    }
    j.a = j.b = nullptr;
    j.dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::BuildJoint(JointBackend& j) {
    CharacterJoint& cj = *j.joint;
    if (cj.m_broken) return;
    Rigidbody* own = cj.gameObject().GetComponent<Rigidbody>();
    if (!own || !own->m_backend || !own->m_backend->inWorld) return;  // waits for its body
    Rigidbody* other = cj.connectedBody();
    if (other && (!other->m_backend || !other->m_backend->inWorld)) return;
    BodyBackend* a = own->m_backend;
    BodyBackend* b = other ? other->m_backend : nullptr;
    if (a == b) return;

    // frame in A: the anchor with the joint axes; in B: the same world frame (or the configured anchor)
    const Transform& ta = own->transform();
    const Vec3 scale = ta.lossyScale();
    btTransform frameA(JointBasis(cj.axis(), cj.swingAxis()), ToBt(cj.anchor() * scale));
    const btTransform poseA = a->body->getWorldTransform();
    const btTransform world = poseA * frameA;
    btTransform frameB = b ? b->body->getWorldTransform().inverse() * world : world;
    if (!cj.autoConfigureConnectedAnchor())
        frameB.setOrigin(ToBt(cj.connectedAnchor()));
    else
        cj.m_connectedAnchor = FromBt(frameB.getOrigin());

    // Always the two-body form, own body first: Bullet's one-body form takes its body as the second one,
    // which would measure the world against the body and mirror the twist range.
    btRigidBody& partner = b ? *b->body : btTypedConstraint::getFixedBody();
    auto* c = new btGeneric6DofSpring2Constraint(*a->body, partner, frameA, frameB, RO_XYZ);
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // x twists between its two limits; y and z swing symmetrically (below 90° as the Euler order needs)
    const float lo = std::min(cj.lowTwistLimit().limit, cj.highTwistLimit().limit);
    const float hi = std::max(cj.lowTwistLimit().limit, cj.highTwistLimit().limit);
    const float s1 = std::clamp(std::abs(cj.swing1Limit().limit), 0.0f, 89.0f);
    const float s2 = std::clamp(std::abs(cj.swing2Limit().limit), 0.0f, 177.0f);
    c->setAngularLowerLimit(btVector3(std::max(lo, -177.0f) * DEG, -s1 * DEG, -s2 * DEG));
    c->setAngularUpperLimit(btVector3(std::min(hi, 177.0f) * DEG, s1 * DEG, s2 * DEG));
    SoftenLimit(*c, 3, cj.twistLimitSpring());
    SoftenLimit(*c, 4, cj.swingLimitSpring());
    SoftenLimit(*c, 5, cj.swingLimitSpring());
    if (cj.breakForce() < 1e29f || cj.breakTorque() < 1e29f) {
        c->setBreakingImpulseThreshold(std::min(cj.breakForce(), cj.breakTorque()) * PhysicsWorld::STEP);
    }
    dynamics->addConstraint(c, !cj.enableCollision());
    j.constraint = c;
    j.a = a;
    j.b = b;
    j.dirty = false;
}

}  // namespace ff
