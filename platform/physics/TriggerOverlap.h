#pragma once
// Internal to platform/physics: the yes/no overlap test of a trigger pair, in closed form. A trigger needs no
// contact points, so its pairs skip Bullet's narrowphase (algorithms, manifolds) and are decided here, inside
// the dispatcher's pass over the broadphase pairs. Included only by .cpp files of this folder, after Bullet.

namespace ff::trigger {

/// A box, sphere or capsule reduced to a core (a point, a segment, or a box) and a radius around it.
struct Solid {
    enum class Core { Point, Segment, Box } core = Core::Point;
    btVector3 a{0, 0, 0};  ///< the point, or the segment's first end (world)
    btVector3 b{0, 0, 0};  ///< the segment's other end (world)
    btTransform pose;      ///< a box's pose (world)
    btVector3 half{0, 0, 0};
    btScalar radius = 0;
};

/// The solid of a Bullet shape at a world pose; false for a shape this test does not know.
bool Describe(const btCollisionShape& shape, const btTransform& pose, Solid& out);
/// Whether the two solids touch or overlap (touching counts).
bool Overlap(const Solid& x, const Solid& y);

}  // namespace ff::trigger
