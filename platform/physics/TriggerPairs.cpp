// Trigger pairs decided in the dispatcher's pass over the broadphase pairs: a closed-form yes/no test per
// pair, no collision algorithm and no manifold. Pairs of shapes the test does not know go on to Bullet's
// narrowphase as before.
#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsDispatcher.h"
#include "platform/physics/TriggerOverlap.h"

namespace ff {

namespace {

// The commonest trigger pair of a crowd, a round sensor against a body's capsule or sphere, without building
// solids: the squared distance from the centre to the other's core against the summed radii. False when the
// other shape is not round (the general test takes it).
bool SphereAgainstRound(const btVector3& centre, btScalar radius, const btCollisionShape& shape,
                        const btTransform& pose, bool& outTouches) {
    const int type = shape.getShapeType();
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
        outTouches = (centre - pose.getOrigin()).length2() <= reach * reach;
        return true;
    }
    if (type != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis());
    const btVector3 d = centre - pose.getOrigin();
    const btScalar half = capsule.getHalfHeight();
    const btScalar along = btClamped(d.dot(axis), -half, half);
    const btScalar reach = radius + capsule.getRadius();
    outTouches = (d - axis * along).length2() <= reach * reach;
    return true;
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger0 = o0->getUserIndex3() == OBJECT_IS_TRIGGER;
    if ((trigger0 || o1->getUserIndex3() == OBJECT_IS_TRIGGER) && !pair.m_algorithm) {
        PhysicsWorld::Impl& im = *static_cast<PhysicsDispatcher&>(dispatcher).impl;
        if (im.exactTriggers) {
            const btCollisionObject* t = trigger0 ? o0 : o1;
            const btCollisionObject* other = trigger0 ? o1 : o0;
            const int rt = t->getUserIndex2(), ro = other->getUserIndex2();
            if (rt >= 0 && ro >= 0 && im.rounds[size_t(rt)].axis < 0) {
                // a round sensor against a round collider: everything is in the two objects and the table
                const RoundShape& s = im.rounds[size_t(rt)];
                const RoundShape& r = im.rounds[size_t(ro)];
                const btVector3& centre = t->getWorldTransform().getOrigin();
                const btTransform& pose = other->getWorldTransform();
                btVector3 d = centre - pose.getOrigin();
                if (r.axis >= 0) {
                    const btVector3 axis = pose.getBasis().getColumn(r.axis);
                    d -= axis * btClamped(d.dot(axis), btScalar(-r.half), btScalar(r.half));
                }
                const btScalar reach = s.radius + r.radius;
                if (d.length2() <= reach * reach) {
                    if (r.id < s.id) {
                        im.triggerHits.push_back({PairKey(s.id, r.id), r.collider, s.collider});
                    } else if (r.id != s.id) {
                        im.triggerHits.push_back({PairKey(s.id, r.id), s.collider, r.collider});
                    }
                }
                return;
            }
            if (im.TestTriggerPair(*static_cast<ColliderBackend*>(t->getUserPointer()), *other)) return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* owner)
    : btCollisionDispatcher(config), impl(owner) {
    setNearCallback(&NearCallback);
    // the list of live manifolds grows to the busiest step's count; a crowd with its ragdolls has ~1500
    m_manifoldsPtr.reserve(4096);
}

void PhysicsWorld::Impl::UpdateRound(ColliderBackend& c) {
    const int type = c.shape ? c.shape->getShapeType() : -1;
    if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) {
        ReleaseRound(c);
        return;
    }
    if (c.round < 0) {
        if (freeRounds.empty()) {
            c.round = int(rounds.size());
            rounds.emplace_back();
        } else {
            c.round = freeRounds.back();
            freeRounds.pop_back();
        }
    }
    RoundShape& r = rounds[size_t(c.round)];
    r.collider = &c;
    r.id = c.id;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        r.radius = static_cast<const btSphereShape*>(c.shape)->getRadius();
        r.half = 0;
        r.axis = -1;
    } else {
        const auto* capsule = static_cast<const btCapsuleShape*>(c.shape);
        r.radius = capsule->getRadius();
        r.half = capsule->getHalfHeight();
        r.axis = capsule->getUpAxis();
    }
}

void PhysicsWorld::Impl::ReleaseRound(ColliderBackend& c) {
    if (c.round < 0) return;
    rounds[size_t(c.round)] = RoundShape{};
    freeRounds.push_back(c.round);
    c.round = -1;
}

bool PhysicsWorld::Impl::TestTriggerPair(ColliderBackend& t, const btCollisionObject& other) {
    if (t.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btVector3& centre = t.object->getWorldTransform().getOrigin();
        const btScalar radius = static_cast<const btSphereShape*>(t.shape)->getRadius();
        bool touches = false;
        if (other.getUserIndex() == OBJECT_IS_BODY) {
            const auto* b = static_cast<const BodyBackend*>(other.getUserPointer());
            if (!b->compound && b->solids.size() == 1 &&
                SphereAgainstRound(centre, radius, *other.getCollisionShape(), other.getWorldTransform(), touches)) {
                if (touches) AddTriggerHit(t, *b->solids[0]);
                return true;
            }
        } else if (other.getUserIndex() == OBJECT_IS_COLLIDER) {
            auto* c = static_cast<ColliderBackend*>(other.getUserPointer());
            if (SphereAgainstRound(centre, radius, *c->shape, other.getWorldTransform(), touches)) {
                if (touches) AddTriggerHit(t, *c);
                return true;
            }
        }
    }
    trigger::Solid ts, os;
    if (!trigger::Describe(*t.shape, t.object->getWorldTransform(), ts)) return false;
    if (other.getUserIndex() == OBJECT_IS_COLLIDER) {
        auto* c = static_cast<ColliderBackend*>(other.getUserPointer());
        if (!trigger::Describe(*c->shape, other.getWorldTransform(), os)) return false;
        if (trigger::Overlap(ts, os)) AddTriggerHit(t, *c);
        return true;
    }
    if (other.getUserIndex() != OBJECT_IS_BODY) return false;
    const auto* b = static_cast<const BodyBackend*>(other.getUserPointer());
    if (!b->compound) {
        if (b->solids.size() != 1) return false;
        if (!trigger::Describe(*other.getCollisionShape(), other.getWorldTransform(), os)) return false;
        if (trigger::Overlap(ts, os)) AddTriggerHit(t, *b->solids[0]);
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
        if (trigger::Overlap(ts, os)) AddTriggerHit(t, *child);
    }
    return true;
}

}  // namespace ff
