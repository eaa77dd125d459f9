#pragma once
// A uniform random generator: the world's streams (RandomStreams) are made of these. A small PCG
// (permuted congruential generator) with its own mappings to floats and ranges,
// so one seed gives the same game on every compiler and standard library.

#include "platform/math/Types.h"

#include <cstdint>

namespace ff {

class Random {
public:
    /// Seeded with 0; the same as Random(0).
    Random() { Seed(0); }
    explicit Random(uint64_t seed) { Seed(seed); }

    /// Restarts the sequence; the same seed gives the same values from then on.
    void Seed(uint64_t seed);
    uint64_t seed() const { return m_seed; }

    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform in [min, max], both ends included (either order).
    float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); min when both are equal; for a reversed pair (maxExclusive <
    /// min) in (maxExclusive, min], so the first argument is always a possible result.
    int Range(int min, int maxExclusive);

    /// A point inside (or on) the sphere of radius 1.
    Vec3 insideUnitSphere();
    /// A point on the sphere of radius 1 (a unit vector).
    Vec3 onUnitSphere();
    /// A point inside (or on) the circle of radius 1.
    Vec2 insideUnitCircle();

    /// The next raw 32 bits.
    uint32_t NextU32();
    /// Uniform in [0, bound) without bias; 0 for a bound of 0.
    uint32_t Below(uint32_t bound);

private:
    uint64_t m_state = 0;
    uint64_t m_seed = 0;
};

}  // namespace ff
