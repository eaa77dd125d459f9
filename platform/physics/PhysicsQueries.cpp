// Ray casts, sphere casts and sphere overlaps, filtered by layer mask and trigger flag.
#include "platform/physics/PhysicsBackend.h"
#include "platform/scene/GameObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.inl"

namespace ff {

namespace {

// Turns Bullet query callbacks into sorted lists of the engine's own colliders. A query with
// usable arguments first flushes pending changes, then hands Bullet a collector that filters
// twice: MayHit drops whole objects before the costly shape test, and Accept judges the exact
// collider that was hit. Ray and sweep hits go through Keep, which holds one per collider, and
// then ToHits, which orders and converts them. The working lists live in the world's one
// QueryScratch, so a query clears the list it is about to fill and copies its results out.
struct QueryFilter {
    const PhysicsWorld::Impl* impl;
    uint32_t mask;
    bool triggers;

    // broad test on a whole object (a compound body carries the layers of all its colliders)
    bool MayHit(const btCollisionObject* o) const {
        if (o->getUserIndex() == OBJECT_IS_BODY) {
            const auto* b = static_cast<const BodyBackend*>(o->getUserPointer());
            // A pass here is not yet a hit: with colliders on layers 1 and 3 the bits are 0b1010,
            // so mask 0b1000 lets the body through, and Accept later refuses a hit on the layer 1
            // child.
            return !b->solids.empty() && (b->layerBits & mask);
        }
        if (o->getUserIndex() == OBJECT_IS_COLLIDER) {
            const auto* c = static_cast<const ColliderBackend*>(o->getUserPointer());
            return ((1u << c->layer) & mask) && (triggers || !c->trigger);
        }
        return false;
    }
    // exact test on the collider that was hit
    ColliderBackend* Accept(const btCollisionObject* o, int child) const {
        // The child index picks one collider out of a compound body; callers pass -1 when Bullet
        // reports no local shape info.
        ColliderBackend* c = impl->ColliderOf(o, child);
        if (!c || !((1u << c->layer) & mask) || (c->trigger && !triggers)) return nullptr;
        // A destroyed object's collider may still be registered, so it is refused here.
        if (c->collider->gameObject().destroyed()) return nullptr;
        return c;
    }
};

struct RawHit {
    ColliderBackend* collider;
    float fraction;
    btVector3 point;
    btVector3 normal;
};

// keeps the nearest hit per collider
void Keep(std::vector<RawHit>& hits, const RawHit& h) {
    // Bullet can report one collider several times. A later report replaces the kept one only if
    // strictly nearer, so on a tie the first stays.
    for (RawHit& e : hits) {
        if (e.collider == h.collider) {
            if (h.fraction < e.fraction) e = h;
            return;
        }
    }
    hits.push_back(h);
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    btVector3 from, to;
    std::vector<RawHit>& hits;
    RayCollector(QueryFilter f, btVector3 a, btVector3 b, std::vector<RawHit>& out)
        : filter(f), from(a), to(b), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child's index in the field named for triangles.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderBackend* c = filter.Accept(r.m_collisionObject, child)) {
            const btVector3 n = normalInWorldSpace
                                    ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // The point is interpolated along the ray: from x = 0 to x = 40, a fraction of 0.25
            // gives x = 10.
            Keep(hits, {c, float(r.m_hitFraction), from.lerp(to, r.m_hitFraction), n});
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;  // stays 1: every hit along the ray is wanted
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    std::vector<RawHit>& hits;
    SweepCollector(QueryFilter f, std::vector<RawHit>& out) : filter(f), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderBackend* c = filter.Accept(r.m_hitCollisionObject, child)) {
            const btVector3 n = normalInWorldSpace
                                    ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Bullet already gives a sweep's hit point in world space, despite the field's name,
            // so unlike the normal it is never rotated.
            Keep(hits, {c, float(r.m_hitFraction), r.m_hitPointLocal, n});
        }
        return m_closestHitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<ColliderBackend*>& found;
    OverlapCollector(QueryFilter f, const btCollisionObject* p, std::vector<ColliderBackend*>& out)
        : filter(f), probe(p), found(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.MayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points where the shapes are still slightly apart; a positive
        // distance is a gap, and anything above 0.0001 is not counted as touching.
        if (cp.getDistance() > 1e-4f) return 0;
        // Bullet may pass the probe as either object of the pair, so the other side, and the child
        // index that goes with it, must be worked out for each contact.
        const bool otherIs0 = w0->getCollisionObject() != probe;
        const btCollisionObject* o = otherIs0 ? w0->getCollisionObject() : w1->getCollisionObject();
        if (ColliderBackend* c = filter.Accept(o, otherIs0 ? index0 : index1)) {
            // Two shapes can touch at several points, yet each collider is listed once.
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        }
        return 0;
    }
};


bool HitTriggers(QueryTriggers t, bool global) {
    return t == QueryTriggers::UseGlobal ? global : t == QueryTriggers::Collide;
}

void ToHits(std::vector<RawHit>& raw, float length, std::vector<RaycastHit>& out) {
    // Equal fractions fall back to the collider id, so the order does not depend on the order in
    // which Bullet visited the objects.
    std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id < b.collider->id;
    });
    // Clearing keeps the capacity. For a list with none, 5 hits reserve 32 places and 20 hits
    // reserve 40.
    out.clear();
    // a caller's kept list grows with room to spare, so a busier cast than before rarely needs the heap again
    if (out.capacity() < raw.size()) out.reserve(std::max<size_t>(raw.size() * 2, 32));
    for (const RawHit& h : raw) {
        RaycastHit hit;
        hit.collider = h.collider->collider;
        hit.rigidbody = h.collider->body ? h.collider->body->rigidbody : nullptr;
        hit.point = FromBt(h.point);
        const float len = h.normal.length();
        // Normals are brought to unit length; one too short to divide by safely becomes the zero
        // vector, which callers must expect.
        hit.normal = len > 1e-6f ? FromBt(h.normal / len) : Vec3(0.0f);
        // For a sphere cast this is how far the centre travelled, not how far away the contact
        // point is: fraction 0.25 of a 40 long sweep gives 10.
        hit.distance = h.fraction * length;
        out.push_back(hit);
    }
}

}  // namespace

// A query runs no user code, so none is ever inside another and one set of lists serves them all.
struct QueryScratch {
    std::vector<RawHit> raw;
    std::vector<ColliderBackend*> found;
    std::vector<RaycastHit> hits;
};

// Deleting needs the complete type, which is defined in this source file, hence a deleter with its
// body here.
void QueryScratchDelete::operator()(QueryScratch* scratch) const { delete scratch; }

std::unique_ptr<QueryScratch, QueryScratchDelete> MakeQueryScratch() {
    // room for a crowded board's hits from the start (a blast's sphere cast meets a few hundred), so a busy
    // cast in mid-match needs no heap
    constexpr size_t ROOM = 256;
    std::unique_ptr<QueryScratch, QueryScratchDelete> scratch(new QueryScratch);
    scratch->raw.reserve(ROOM);
    scratch->found.reserve(ROOM);
    scratch->hits.reserve(ROOM);
    return scratch;
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& outHits,
                             uint32_t layerMask, QueryTriggers triggers) {
    outHits.clear();
    const float len = glm::length(direction);
    // The negated comparison also turns away a NaN distance, and an infinite one would give the
    // ray no usable end point.
    if (len < 1e-8f || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return 0;
    // Colliders and bodies changed since the last step must be in place before Bullet is asked.
    m_impl->Flush();
    // Direction may have any length: (0, 0, 5) with a maxDistance of 10 still ends 10 units away.
    const Vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    std::vector<RawHit>& raw = m_impl->queryScratch->raw;
    raw.clear();
    RayCollector cb({m_impl.get(), layerMask, HitTriggers(triggers, m_queriesHitTriggers)}, from, to, raw);
    m_impl->dynamics->rayTest(from, to, cb);
    ToHits(raw, maxDistance, outHits);
    return int(outHits.size());
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& outHit, uint32_t layerMask,
                           QueryTriggers triggers) {
    // This must be a different list from raw, which RaycastAll fills and reads while writing its
    // output here.
    std::vector<RaycastHit>& hits = m_impl->queryScratch->hits;
    if (RaycastAll(origin, direction, maxDistance, hits, layerMask, triggers) == 0) return false;
    // ToHits sorted by distance, so the front is the nearest. On a miss outHit is left untouched.
    outHit = hits.front();
    return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

int PhysicsWorld::SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                std::vector<RaycastHit>& outHits, uint32_t layerMask, QueryTriggers triggers) {
    outHits.clear();
    const float len = glm::length(direction);
    // Unlike a ray, a sweep of length zero is allowed and reports just what the sphere touches at
    // its start.
    if (len < 1e-8f || !(radius > 0.0f) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return 0;
    m_impl->Flush();
    const Vec3 dir = direction / len;
    const QueryFilter filter{m_impl.get(), layerMask, HitTriggers(triggers, m_queriesHitTriggers)};

    // what the sphere already touches at its start is hit at distance 0, facing back along the sweep
    btSphereShape sphere(radius);
    // The probe is never added to the world; it lives on the stack for this one contact test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(origin, Quat(1, 0, 0, 0)));
    std::vector<ColliderBackend*>& overlapping = m_impl->queryScratch->found;
    overlapping.clear();
    OverlapCollector oc(filter, &probe, overlapping);
    m_impl->dynamics->contactTest(&probe, oc);

    std::vector<RawHit>& raw = m_impl->queryScratch->raw;
    raw.clear();
    // These go in first at fraction 0, and Keep needs a strictly smaller fraction to replace an
    // entry, so the sweep cannot overwrite them. Their point is the sphere's centre, as no single
    // contact is chosen.
    for (ColliderBackend* c : overlapping) raw.push_back({c, 0.0f, ToBt(origin), ToBt(-dir)});
    if (maxDistance > 0.0f) {
        SweepCollector sc(filter, raw);
        const btTransform from = ToBt(origin, Quat(1, 0, 0, 0));
        const btTransform to = ToBt(origin + dir * maxDistance, Quat(1, 0, 0, 0));
        m_impl->dynamics->convexSweepTest(&sphere, from, to, sc);
    }
    ToHits(raw, maxDistance, outHits);
    return int(outHits.size());
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& outColliders, uint32_t layerMask,
                                QueryTriggers triggers) {
    outColliders.clear();
    // Zero, negative and NaN radii all return an empty list.
    if (!(radius > 0.0f)) return 0;
    m_impl->Flush();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quat(1, 0, 0, 0)));
    std::vector<ColliderBackend*>& found = m_impl->queryScratch->found;
    found.clear();
    OverlapCollector oc({m_impl.get(), layerMask, HitTriggers(triggers, m_queriesHitTriggers)}, &probe, found);
    m_impl->dynamics->contactTest(&probe, oc);
    // Contacts arrive in Bullet's order; sorting by id gives callers a repeatable one, with no
    // meaning of nearness.
    std::sort(found.begin(), found.end(),
              [](const ColliderBackend* a, const ColliderBackend* b) { return a->id < b->id; });
    for (ColliderBackend* c : found) outColliders.push_back(c->collider);
    return int(outColliders.size());
}

}  // namespace ff
