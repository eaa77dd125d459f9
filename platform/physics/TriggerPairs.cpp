// Trigger pairs decided in the dispatcher's pass over the broadphase pairs: a closed-form yes/no test per
// pair, no collision algorithm and no manifold. Pairs of shapes the test does not know go on to Bullet's
// narrowphase as before.
#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsDispatcher.h"
#include "platform/physics/TriggerOverlap.h"

namespace ff {

namespace {

ColliderBackend* TriggerOf(const btCollisionObject* o) {
    if (o->getUserIndex() != OBJECT_IS_COLLIDER) return nullptr;
    auto* c = static_cast<ColliderBackend*>(o->getUserPointer());
    return c->trigger ? c : nullptr;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto& d = static_cast<PhysicsDispatcher&>(dispatcher);
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (d.impl->exactTriggers && !pair.m_algorithm) {
        ColliderBackend* t = TriggerOf(o0);
        const btCollisionObject* other = o1;
        if (!t) {
            t = TriggerOf(o1);
            other = o0;
        }
        if (t && d.impl->TestTriggerPair(*t, *other)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* owner)
    : btCollisionDispatcher(config), impl(owner) {
    setNearCallback(&NearCallback);
}

bool PhysicsWorld::Impl::TestTriggerPair(ColliderBackend& t, const btCollisionObject& other) {
    trigger::Solid ts, os;
    if (!trigger::Describe(*t.shape, t.object->getWorldTransform(), ts)) return false;
    if (other.getUserIndex() == OBJECT_IS_COLLIDER) {
        auto* c = static_cast<ColliderBackend*>(other.getUserPointer());
        if (!trigger::Describe(*c->shape, other.getWorldTransform(), os)) return false;
        if (trigger::Overlap(ts, os)) triggerHits.push_back({&t, c});
        return true;
    }
    if (other.getUserIndex() != OBJECT_IS_BODY) return false;
    const auto* b = static_cast<const BodyBackend*>(other.getUserPointer());
    if (!b->compound) {
        if (b->solids.size() != 1) return false;
        if (!trigger::Describe(*other.getCollisionShape(), other.getWorldTransform(), os)) return false;
        if (trigger::Overlap(ts, os)) triggerHits.push_back({&t, b->solids[0]});
        return true;
    }
    // every child is tested on its own, as Bullet's compound algorithm would pair them; all children must be
    // shapes we know before anything is recorded, or the whole pair goes to Bullet
    const int n = b->compound->getNumChildShapes();
    if (size_t(n) != b->solids.size()) return false;
    for (int i = 0; i < n; ++i) {
        const int type = b->compound->getChildShape(i)->getShapeType();
        if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE)
            return false;
    }
    const btTransform& pose = other.getWorldTransform();
    for (int i = 0; i < n; ++i) {
        ColliderBackend* child = b->solids[size_t(i)];
        if (!CollidersMayTouch(t, *child)) continue;
        trigger::Describe(*b->compound->getChildShape(i), pose * b->compound->getChildTransform(i), os);
        if (trigger::Overlap(ts, os)) triggerHits.push_back({&t, child});
    }
    return true;
}

}  // namespace ff
