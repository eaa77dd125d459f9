// Capsule against box in closed form: every soldier stands on a tile and every fallen limb lies on one, and
// Bullet runs GJK for the pair. The capsule's inner segment is taken into the box's frame, the point of it
// nearest the box is found (piece by piece between the face planes it crosses), and one contact is made
// there, as GJK would: reported while the gap is under the manifold's breaking threshold, so resting
// bodies keep their contact. A segment that has reached inside the box is pushed out through the nearest
// face.
#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/ClosedFormPair.h"
#include "platform/physics/PhysicsDispatcher.h"

namespace ff {

namespace {

btVector3 ClampToBox(const btVector3& p, const btVector3& h) {
    return {btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z())};
}

// The t in 0..1 where a + ab t comes nearest the box of half extents h. The squared distance is one
// quadratic between the places the segment crosses a face's plane (which coordinates lie outside, and on
// which side, stays the same there), so each such piece is minimised exactly and the least is kept.
btScalar NearestOnSegment(const btVector3& a, const btVector3& ab, const btVector3& h) {
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(ab[i]) < SIMD_EPSILON) continue;
        for (const btScalar side : {-h[i], h[i]}) {
            const btScalar t = (side - a[i]) / ab[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i) {  // a handful: insertion
        const btScalar v = cuts[i];
        int j = i;
        for (; j > 0 && cuts[j - 1] > v; --j) cuts[j] = cuts[j - 1];
        cuts[j] = v;
    }
    btScalar bestT = 0, best = BT_LARGE_FLOAT;
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = cuts[k], t1 = cuts[k + 1];
        const btVector3 mid = a + ab * ((t0 + t1) / 2);
        // on this piece: f(t) = sum over outside axes of (a_i - face_i + ab_i t)^2
        btScalar num = 0, den = 0;
        btVector3 face(0, 0, 0);
        bool outside[3];
        for (int i = 0; i < 3; ++i) {
            outside[i] = mid[i] > h[i] || mid[i] < -h[i];
            if (!outside[i]) continue;
            face[i] = mid[i] > 0 ? h[i] : -h[i];
            num += (a[i] - face[i]) * ab[i];
            den += ab[i] * ab[i];
        }
        const btScalar t = den > SIMD_EPSILON ? btClamped(-num / den, t0, t1) : t0;
        btScalar f = 0;
        for (int i = 0; i < 3; ++i) {
            if (!outside[i]) continue;
            const btScalar d = a[i] + ab[i] * t - face[i];
            f += d * d;
        }
        if (f < best) {
            best = f;
            bestT = t;
        }
    }
    return bestT;
}

class CapsuleBoxAlgorithm : public ClosedFormPair<CapsuleBoxAlgorithm> {
public:
    using ClosedFormPair::ClosedFormPair;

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

        const btVector3 p = a + ab * NearestOnSegment(a, ab, h);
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
};

}  // namespace

void PhysicsWorld::Impl::RegisterCapsuleBox() {
    RegisterClosedFormPair<CapsuleBoxAlgorithm>(*dispatcher, CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, createFuncs);
}

}  // namespace ff
