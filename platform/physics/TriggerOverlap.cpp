// Closed-form overlap of spheres, capsules and boxes (see TriggerOverlap.h).
#include <btBulletDynamicsCommon.h>

#include "platform/physics/TriggerOverlap.h"

#include <algorithm>

namespace ff::trigger {

namespace {

constexpr btScalar EPS = btScalar(1e-12);

// Squared distance between segments p0-p1 and q0-q1 (either may be a point).
btScalar SegmentSegment2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= EPS && e <= EPS) return r.length2();
    if (a <= EPS) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= EPS) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > EPS ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Squared distance from the point a + t·d to the box of half extents h at the origin.
btScalar PointBox2(const btVector3& a, const btVector3& d, btScalar t, const btVector3& h) {
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar x = btFabs(a[i] + t * d[i]) - h[i];
        if (x > 0) sum += x * x;
    }
    return sum;
}

// Squared distance from the segment a + t·d, t in [0, 1], to the box of half extents h at the origin. The
// distance is convex in t and a quadratic between the points where the segment crosses a face plane, so the
// minimum lies at one of those points, an end, or a quadratic's vertex.
btScalar SegmentBox2(const btVector3& a, const btVector3& d, const btVector3& h) {
    btScalar ts[8] = {0, 1};
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) <= EPS) continue;
        for (btScalar side : {-h[i], h[i]}) {
            const btScalar t = (side - a[i]) / d[i];
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i) {  // at most eight: an insertion sort
        for (int k = i; k > 0 && ts[k] < ts[k - 1]; --k) std::swap(ts[k], ts[k - 1]);
    }
    btScalar best = PointBox2(a, d, 0, h);
    for (int k = 1; k < n; ++k) {
        best = std::min(best, PointBox2(a, d, ts[k], h));
        const btScalar t0 = ts[k - 1], t1 = ts[k], mid = (t0 + t1) / 2;
        btScalar qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar x = a[i] + mid * d[i];
            if (x > h[i]) {
                qa += d[i] * d[i];
                qb += 2 * d[i] * (a[i] - h[i]);
            } else if (x < -h[i]) {
                qa += d[i] * d[i];
                qb += 2 * d[i] * (a[i] + h[i]);
            }
        }
        if (qa > EPS) {
            const btScalar t = -qb / (2 * qa);
            if (t > t0 && t < t1) best = std::min(best, PointBox2(a, d, t, h));
        }
    }
    return best;
}

// Separating axes of two boxes; touching faces count as overlapping.
bool BoxBox(const Solid& x, const Solid& y) {
    const btMatrix3x3& ra = x.pose.getBasis();
    const btMatrix3x3& rb = y.pose.getBasis();
    const btVector3 ha = x.half, hb = y.half;
    // y's axes and centre in x's frame
    btScalar r[3][3], ar[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            ar[i][j] = btFabs(r[i][j]) + btScalar(1e-6);  // parallel edges give a zero cross product
        }
    }
    const btVector3 dw = y.pose.getOrigin() - x.pose.getOrigin();
    const btScalar t[3] = {dw.dot(ra.getColumn(0)), dw.dot(ra.getColumn(1)), dw.dot(ra.getColumn(2))};
    for (int i = 0; i < 3; ++i) {
        if (btFabs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar proj = btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
        if (proj > hb[j] + ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar proj = btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            const btScalar rA = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            const btScalar rB = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            if (proj > rA + rB) return false;
        }
    }
    return true;
}

// A round solid (point or segment core) against a box.
bool RoundBox(const Solid& round, const Solid& box) {
    const btTransform inv = box.pose.inverse();
    const btVector3 a = inv * round.a;
    const btVector3 d = round.core == Solid::Core::Segment ? inv * round.b - a : btVector3(0, 0, 0);
    return SegmentBox2(a, d, box.half) <= round.radius * round.radius;
}

}  // namespace

bool Describe(const btCollisionShape& shape, const btTransform& pose, Solid& out) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.core = Solid::Core::Point;
            out.a = out.b = pose.getOrigin();
            out.radius = static_cast<const btSphereShape&>(shape).getRadius();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            out.core = Solid::Core::Segment;
            out.a = pose.getOrigin() - axis;
            out.b = pose.getOrigin() + axis;
            out.radius = capsule.getRadius();
            return true;
        }
        case BOX_SHAPE_PROXYTYPE:
            out.core = Solid::Core::Box;
            out.pose = pose;
            out.half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            out.radius = 0;
            return true;
        default:
            return false;
    }
}

bool Overlap(const Solid& x, const Solid& y) {
    const bool xBox = x.core == Solid::Core::Box, yBox = y.core == Solid::Core::Box;
    if (xBox && yBox) return BoxBox(x, y);
    if (xBox) return RoundBox(y, x);
    if (yBox) return RoundBox(x, y);
    const btScalar reach = x.radius + y.radius;
    return SegmentSegment2(x.a, x.b, y.a, y.b) <= reach * reach;
}

}  // namespace ff::trigger
