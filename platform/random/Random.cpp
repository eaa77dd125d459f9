/*
 * Turns a seed into a repeatable run of 32-bit draws and maps those onto bounded integers, floats
 * and points. Below builds on NextU32, and the ranges and shapes build on Below. Rejection loops
 * make the number of draws vary, so an added or reordered call shifts the later values of that
 * generator.
 */
#include "platform/random/Random.h"

#include <cmath>

namespace ff {
namespace {
constexpr uint64_t MULTIPLIER = 6364136223846793005ull;
constexpr uint64_t INCREMENT = 1442695040888963407ull;
constexpr uint32_t UNIT_STEPS = 1u << 24;  // a float has 24 bits of mantissa: i / 2^24 is exact
}  // namespace

void Random::Seed(uint64_t seed) {
    m_seed = seed;
    m_state = 0;
    NextU32();
    m_state += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = m_state;
    m_state = old * MULTIPLIER + INCREMENT;
    const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = uint32_t(old >> 59u);
    // For rot 0 the mask turns a shift by 32, which C++ leaves undefined, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: unbiased, usually one draw
    uint64_t m = uint64_t(NextU32()) * bound;
    uint32_t low = uint32_t(m);
    if (low < bound) {
        // This is 2^32 mod bound: for bound 6 it is 4, so low words 0 to 3 are redrawn. It is
        // always below bound, so the outer test can skip the division.
        const uint32_t threshold = uint32_t(-bound) % bound;
        while (low < threshold) {
            m = uint64_t(NextU32()) * bound;
            low = uint32_t(m);
        }
    }
    return uint32_t(m >> 32);
}

float Random::Value() {
    return float(Below(UNIT_STEPS + 1)) / float(UNIT_STEPS);
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // rounding may step a hair past an end; the promise is [min, max]
    const float lo = std::fmin(min, max), hi = std::fmax(min, max);
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive == min) return min;
    // Range(5, 2) takes Below(3), 0 to 2, off 5 and gives 5, 4 or 3.
    if (maxExclusive < min) return int(int64_t(min) - int64_t(Below(uint32_t(int64_t(min) - int64_t(maxExclusive)))));
    const uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(min));
    return int(int64_t(min) + int64_t(Below(span)));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        const Vec3 p = insideUnitSphere();
        const float len2 = glm::dot(p, p);
        // Near-zero vectors are redrawn, since their length is no sound divisor.
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace ff
