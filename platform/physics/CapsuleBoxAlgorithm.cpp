// Capsule against box in closed form: every soldier stands on a tile and every fallen limb lies on one, and
// Bullet runs GJK for the pair. The capsule's inner segment is taken into the box's frame, the point of it
// nearest the box is found (the squared distance is convex along the segment), and one contact is made
// there, as GJK would: reported while the gap is under the manifold's breaking threshold, so resting
// bodies keep their contact. A segment that has reached inside the box is pushed out through the nearest
// face.
#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsDispatcher.h"

namespace ff {

namespace {

btVector3 ClampToBox(const btVector3& p, const btVector3& h) {
    return {btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z())};
}

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                        const btCollisionObjectWrapper* w1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, w0, w1), m_swapped(swapped) {
        m_manifold = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    }
    ~CapsuleBoxAlgorithm() override {
        if (m_manifold) m_dispatcher->releaseManifold(m_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!m_manifold) return;
        out->setPersistentManifold(m_manifold);
        const btCollisionObjectWrapper* cw = m_swapped ? w1 : w0;
        const btCollisionObjectWrapper* bw = m_swapped ? w0 : w1;
        const auto* capsule = static_cast<const btCapsuleShape*>(cw->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(bw->getCollisionShape());
        const btTransform& boxPose = bw->getWorldTransform();
        const btTransform& capPose = cw->getWorldTransform();
        const btVector3 axis = capPose.getBasis().getColumn(capsule->getUpAxis());
        const btScalar half = capsule->getHalfHeight(), radius = capsule->getRadius();
        const btTransform toBox = boxPose.inverse();
        const btVector3 a = toBox * (capPose.getOrigin() - axis * half);
        const btVector3 ab = toBox * (capPose.getOrigin() + axis * half) - a;
        const btVector3 h = box->getHalfExtentsWithMargin();

        // the distance to a box is convex, so along the segment it has one valley: narrow it down
        auto gap2 = [&](btScalar t) {
            const btVector3 p = a + ab * t;
            return (p - ClampToBox(p, h)).length2();
        };
        btScalar lo = 0, hi = 1;
        for (int i = 0; i < 28 && hi - lo > btScalar(1e-5); ++i) {
            const btScalar m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (gap2(m1) <= gap2(m2)) {
                hi = m2;
            } else {
                lo = m1;
            }
        }
        const btVector3 p = a + ab * ((lo + hi) / 2);
        btVector3 q = ClampToBox(p, h);
        btVector3 n = p - q;  // box towards the capsule, in the box's frame
        const btScalar gap = n.length();
        btScalar depth;
        if (gap > SIMD_EPSILON) {
            n /= gap;
            depth = gap - radius;
        } else {
            // the segment is inside: out through the face nearest the point
            int face = 0;
            btScalar least = h.x() - btFabs(p.x());
            for (int i = 1; i < 3; ++i) {
                const btScalar room = h[i] - btFabs(p[i]);
                if (room < least) {
                    least = room;
                    face = i;
                }
            }
            n.setZero();
            n[face] = p[face] < 0 ? btScalar(-1) : btScalar(1);
            q[face] = n[face] * h[face];
            depth = -least - radius;
        }
        if (depth < m_manifold->getContactBreakingThreshold()) {
            const btVector3 normal = boxPose.getBasis() * n;
            const btVector3 onBox = boxPose * q;
            // the point and normal are given on body 1, the normal pointing at body 0
            if (m_swapped) {
                out->addContactPoint(-normal, boxPose * p - normal * radius, depth);
            } else {
                out->addContactPoint(normal, onBox, depth);
            }
        }
        out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (m_manifold) manifolds.push_back(m_manifold);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
            return new (mem) CapsuleBoxAlgorithm(ci, w0, w1, m_swapped);
        }
    };

private:
    btPersistentManifold* m_manifold = nullptr;
    bool m_swapped;
};

}  // namespace

void PhysicsWorld::Impl::RegisterCapsuleBox() {
    auto straight = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    auto swapped = std::make_unique<CapsuleBoxAlgorithm::CreateFunc>();
    swapped->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, straight.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, swapped.get());
    createFuncs.push_back(std::move(straight));
    createFuncs.push_back(std::move(swapped));
}

}  // namespace ff
