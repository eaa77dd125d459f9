/*
 * Checks that the seeded generator replays its sequences, keeps its values within their limits and
 * spreads them evenly. Raw 32-bit draws are compared first, then the floats, integers and vectors
 * made from them. Each test seeds its own generators, so a run repeats exactly and the statistical
 * tolerances cannot fail by chance.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Advances the caller's generator, so a second call continues the sequence unless it is seeded
// again.
std::vector<uint32_t> Draw(ff::Random& r, int n) {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(r.NextU32());
    return v;
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    ff::Random a(42), b(42), c(43);
    const auto first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    EXPECT_NE(first, Draw(c, 64));
    a.Seed(42);
    EXPECT_EQ(first, Draw(a, 64));
    EXPECT_EQ(a.seed(), 42u);

    // the mapped values replay too (what the game actually consumes)
    ff::Random x(7), y(7);
    // The calls are interleaved, so both generators must also use up the same number of draws per
    // call to stay in step.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(x.Value(), y.Value());
        EXPECT_EQ(x.Range(-3, 9), y.Range(-3, 9));
        EXPECT_EQ(x.insideUnitSphere(), y.insideUnitSphere());
    }
}

TEST(Random, ValuesStayInTheirRanges) {
    ff::Random r(1);
    bool sawLow = false, sawHigh = false;
    int counts[5] = {};
    double sum = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float f = r.Range(2.5f, -1.5f);  // reversed ends are still a range
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        const int k = r.Range(10, 15);
        ASSERT_GE(k, 10);
        ASSERT_LT(k, 15);
        ++counts[k - 10];
        sawLow |= k == 10;
        sawHigh |= k == 14;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Each of the five values is expected 4000 times, give or take 800.
    for (int c : counts) EXPECT_NEAR(c, n / 5, n / 25);
    EXPECT_NEAR(sum / n, 0.5, 0.02);

    EXPECT_EQ(r.Range(5, 5), 5);
    bool sawTop = false;
    for (int i = 0; i < 200; ++i) {
        const int v = r.Range(5, 2);  // reversed: 3, 4 or 5
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 5);
        sawTop |= v == 5;
    }
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    // The width of this range does not fit in an int, so a plain signed subtraction would
    // overflow.
    const int wide = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, SpheresAndCircles) {
    ff::Random r(9);
    ff::Vec3 meanSphere(0.0f);
    for (int i = 0; i < 5000; ++i) {
        const ff::Vec3 in = r.insideUnitSphere();
        ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
        const ff::Vec3 on = r.onUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        meanSphere += on;
        const ff::Vec2 c = r.insideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
    }
    // Random directions cancel out: the mean of 5000 has a length of about 0.014, while a bias
    // would keep it large.
    EXPECT_LT(glm::length(meanSphere / 5000.0f), 0.05f);  // no preferred direction
}

}  // namespace
