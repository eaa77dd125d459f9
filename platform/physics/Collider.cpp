/*
 * Connects collider components to the simulation. Setters store their value, then notify the
 * PhysicsWorld that OnEnable looked up; until one is found, the value is only stored. Size, centre
 * and direction changes share one notification, and bounds() flushes pending work before it
 * measures.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/BulletMath.inl"

namespace ff {

namespace {
// Starting at 1 keeps 0 out of the pair keys built from two ids, where 0 marks a free slot.
uint32_t g_nextColliderId = 1;  // ids only order events; they never need to be reset
}

Collider::Collider(Kind kind) : m_kind(kind), m_id(g_nextColliderId++) {}

Collider::~Collider() {
    // reached without OnDisable only when the whole world goes: leave quietly
    if (m_physics && m_backend) m_physics->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    m_physics = world().Get<PhysicsWorld>();
    if (m_physics) m_physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_physics) m_physics->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    // An unchanged value must stop here, since a change ends the collider's current pairs.
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    if (m_physics) m_physics->ColliderChanged(*this);
}

void Collider::SetExcludeLayers(uint32_t layers) {
    if (m_excludeLayers == layers) return;
    m_excludeLayers = layers;
    // re-placed, its pairs go through the filter again
    if (m_physics) m_physics->ColliderFilterChanged(*this);
}

void Collider::SetCenter(Vec3 center) {
    m_center = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (m_physics) m_physics->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (m_backend && m_backend->body) return m_backend->body->rigidbody;
    return nullptr;
}

Bounds Collider::bounds() const {
    const Vec3 p = transform().position();
    if (!m_backend || !m_backend->shape) return {p, p};
    if (m_physics) m_physics->m_impl->Flush();
    // Checked again because the flush may have replaced the shape.
    if (!m_backend || !m_backend->shape) return {p, p};
    btTransform pose;
    if (m_backend->object) {
        pose = m_backend->object->getWorldTransform();
    } else {
        const Quat q = transform().rotation();
        // A solid on a body has no object of its own, so its pose comes from the Transform: centre
        // (0, 1, 0) at scale 2 lies 2 units along the rotated y axis.
        pose = ToBt(p + q * (m_center * m_backend->scale), q);
    }
    btVector3 lo, hi;
    m_backend->shape->getAabb(pose, lo, hi);
    return {FromBt(lo), FromBt(hi)};
}

void BoxCollider::SetSize(Vec3 size) {
    m_size = size;
    shapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    shapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    shapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    shapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Kept a valid axis index: 5 becomes 2, -1 becomes 0.
    m_direction = std::clamp(axis, 0, 2);
    shapeChanged();
}

}  // namespace ff
