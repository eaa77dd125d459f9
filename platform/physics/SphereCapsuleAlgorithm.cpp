// Sphere against capsule in closed form. Bullet would run GJK for this pair, and it is the commonest pair
// of a crowd: every soldier's round sensor against the capsules of the soldiers around it.
#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/ClosedFormPair.h"
#include "platform/physics/PhysicsDispatcher.h"

namespace ff {

namespace {

class SphereCapsuleAlgorithm : public ClosedFormPair<SphereCapsuleAlgorithm> {
public:
    using ClosedFormPair::ClosedFormPair;

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!m_manifold) return;
        out->setPersistentManifold(m_manifold);
        const btCollisionObjectWrapper* sw = m_swapped ? w1 : w0;
        const btCollisionObjectWrapper* cw = m_swapped ? w0 : w1;
        const auto* sphere = static_cast<const btSphereShape*>(sw->getCollisionShape());
        const auto* capsule = static_cast<const btCapsuleShape*>(cw->getCollisionShape());
        const btVector3 c = sw->getWorldTransform().getOrigin();
        const btTransform& ct = cw->getWorldTransform();
        const btVector3 axis = ct.getBasis().getColumn(capsule->getUpAxis());
        const btScalar half = capsule->getHalfHeight();
        // nearest point of the capsule's inner segment to the sphere's centre
        const btVector3 p0 = ct.getOrigin() - axis * half;
        const btVector3 seg = axis * (2 * half);
        const btScalar len2 = seg.length2();
        btScalar t = len2 > SIMD_EPSILON ? (c - p0).dot(seg) / len2 : btScalar(0);
        t = btClamped(t, btScalar(0), btScalar(1));
        const btVector3 q = p0 + seg * t;
        const btVector3 diff = c - q;
        const btScalar dist = diff.length();
        const btScalar rs = sphere->getRadius(), rc = capsule->getRadius();
        if (dist > rs + rc + out->m_closestPointDistanceThreshold) {
            out->refreshContactPoints();
            return;
        }
        const btVector3 n = dist > SIMD_EPSILON ? diff / dist : btVector3(0, 1, 0);  // capsule towards sphere
        const btScalar depth = dist - (rs + rc);
        // the point and normal are given on body 1, the normal pointing at body 0
        if (m_swapped) {
            out->addContactPoint(-n, c - n * rs, depth);
        } else {
            out->addContactPoint(n, q + n * rc, depth);
        }
        out->refreshContactPoints();
    }
};

}  // namespace

void PhysicsWorld::Impl::RegisterAlgorithms() {
    RegisterClosedFormPair<SphereCapsuleAlgorithm>(*dispatcher, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                                   createFuncs);
    RegisterCapsuleBox();
    RegisterSingleChildCompounds();
}

}  // namespace ff
