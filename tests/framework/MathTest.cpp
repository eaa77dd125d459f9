// The maths helpers: angle sectors, wrapping, nearest distances, the percentage roll.
#include "framework/Math.h"

#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <cmath>

using BaseSystem::Math;
using ff::Vec2;
using ff::Vec3;

TEST(CalcAngleType, FourSectorsRunClockwiseOnScreenFromTheRight) {
    struct Case {
        Vec2 end;
        int divCount;
        bool halfOffset;
        int expected;
    };
    // For example, (10, -1) lies at about 354.3 degrees. With four sectors of 90 degrees that is
    // sector 3; the half offset adds 45 and wraps to 39.3, which is sector 0. With eight sectors
    // (7, 7) is at 45 degrees, and (45 + 22.5) / 45 = 1.5 gives sector 1.
    const Case cases[] = {
        {{10, 0}, 4, true, 0},  {{0, 10}, 4, true, 1},   {{-10, 0}, 4, true, 2}, {{0, -10}, 4, true, 3},
        {{10, 0}, 0, true, -1},                                                   // no sectors
        {{10, -1}, 4, false, 3},                                                  // just above +x without the half offset
        {{10, 1}, 4, false, 0},  {{10, -1}, 4, true, 0},                          // the half offset centres sector 0 on +x
        {{-10, -0.001f}, 8, true, 4}, {{7, 7}, 8, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math::CalcAngleType(c.divCount, Vec2(0), c.end, c.halfOffset), c.expected)
            << "to (" << c.end.x << ", " << c.end.y << ") in " << c.divCount;
    }
    EXPECT_NEAR(Math::CalcDegree(Vec2(0), Vec2(0, 10)), 90.0f, 1e-4f);
}

// Both ends count, so 0 to 9 has a period of 10: 12 becomes 2, and -11 needs two steps, by -1, to
// reach 9. Equal ends give a period of 1, and the value stays on them.
TEST(Repeat, WrapsIntegersWithBothEndsIncluded) {
    EXPECT_EQ(Math::Repeat(12, 0, 9), 2);
    EXPECT_EQ(Math::Repeat(-1, 0, 9), 9);
    EXPECT_EQ(Math::Repeat(-11, 0, 9), 9);
    EXPECT_EQ(Math::Repeat(5, 0, 9), 5);
    EXPECT_EQ(Math::Repeat(9, 0, 9), 9);
    EXPECT_EQ(Math::Repeat(3, 3, 3), 3);
}

// For floats the period is max - min, and max itself is kept: 360 stays 360 and does not become 0.
// Several turns are taken out at once, as -730 + 3 * 360 = 350.
TEST(Repeat, FloatsKeepMaxAndVectorsWrapOnlyOnce) {
    EXPECT_FLOAT_EQ(Math::Repeat(370.0f, 0.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Math::Repeat(360.0f, 0.0f, 360.0f), 360.0f);
    EXPECT_FLOAT_EQ(Math::Repeat(-730.0f, 0.0f, 360.0f), 350.0f);
    // Each component moves by one period at most, so 25 becomes 15, still outside 0 to 10. Callers
    // must pass vectors less than one period out of range.
    EXPECT_EQ(Math::Repeat(Vec2(25, 5), Vec2(0, 0), Vec2(10, 10)), Vec2(15, 5));
    EXPECT_EQ(Math::Repeat(Vec3(-2, 12, 3), Vec3(0), Vec3(10)), Vec3(8, 2, 3));
    const ff::Color c = Math::Repeat(ff::Color(1.5f, -0.25f, 0.5f, 1.0f), ff::Color(0, 0, 0, 0), ff::Color(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.75f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(NearDistance, PointToSegmentBeforeAlongAndBeyond) {
    struct Case {
        Vec3 point;
        float distance;
        float rate;
    };
    // The rate is the place of the nearest point along the segment, 0 at its start and 1 at its
    // end. On this segment of length 2, x = 1.5 gives 0.75, while x = 3 is clamped to 1 and the
    // distance is measured from the end, giving the root of 2.
    const Case cases[] = {
        {{0, 1, 0}, 1.0f, 0.0f},
        {{1, 1, 0}, 1.0f, 0.5f},
        {{3, 1, 0}, std::sqrt(2.0f), 1.0f},
        {{-1, 0, 0}, 1.0f, 0.0f},
        {{1.5f, 0, 2}, 2.0f, 0.75f},
    };
    for (const Case& c : cases) {
        // The start value lies outside 0 to 1, so a call that left the rate unset would fail the
        // check.
        float rate = -5.0f;
        EXPECT_NEAR(Math::CalcNearDistancePointToLine(c.point, Vec3(0), Vec3(2, 0, 0), rate), c.distance, 1e-5f);
        EXPECT_NEAR(rate, c.rate, 1e-6f);
    }
}

TEST(NearDistance, SegmentToSegment) {
    float r1 = -1, r2 = -1;
    // parallel, two units apart: the special case must agree with the plain geometry
    EXPECT_NEAR(Math::CalcNearDistanceLineToLine(Vec3(0), Vec3(1, 0, 0), Vec3(0, 2, 0), Vec3(1, 2, 0), r1, r2), 2.0f, 1e-6f);
    // On parallel segments many pairs of points are equally near; only the first rate is pinned
    // down here, to the start of its segment.
    EXPECT_FLOAT_EQ(r1, 0.0f);
    // crossing at right angles one unit apart in z
    EXPECT_NEAR(Math::CalcNearDistanceLineToLine(Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(0, -1, 1), Vec3(0, 1, 1), r1, r2), 1.0f, 1e-6f);
    EXPECT_NEAR(r1, 0.5f, 1e-6f);
    EXPECT_NEAR(r2, 0.5f, 1e-6f);
    // the second segment is a single point
    EXPECT_NEAR(Math::CalcNearDistanceLineToLine(Vec3(0), Vec3(4, 0, 0), Vec3(3, 3, 0), Vec3(3, 3, 0), r1, r2), std::sqrt(18.0f), 1e-5f);
    EXPECT_EQ(r1, 0.0f);
    EXPECT_EQ(r2, 0.0f);
    // skew segments whose nearest points are clamped to the ends
    EXPECT_NEAR(Math::CalcNearDistanceLineToLine(Vec3(0), Vec3(1, 0, 0), Vec3(3, 0, 1), Vec3(3, 0, 5), r1, r2), std::sqrt(5.0f), 1e-5f);
    // The first segment ends at x = 1 and the second starts at (3, 0, 1), so the distance is the
    // root of 2 * 2 + 1 * 1.
    EXPECT_FLOAT_EQ(r1, 1.0f);
    EXPECT_FLOAT_EQ(r2, 0.0f);
}

// The lambda replaces the random draw, and a draw equal to the rate still counts as a hit. The
// rate -3 is clamped to 0, so a draw of exactly 0 succeeds, which it would not against -3.
TEST(Random100, ClampsTheRateAndComparesWithTheDraw) {
    EXPECT_TRUE(Math::Random100(100.0f, [] { return 100.0f; }));
    EXPECT_TRUE(Math::Random100(250.0f, [] { return 100.0f; }));
    EXPECT_FALSE(Math::Random100(0.0f, [] { return 0.001f; }));
    EXPECT_TRUE(Math::Random100(-3.0f, [] { return 0.0f; }));
    EXPECT_TRUE(Math::Random100(50.0f, [] { return 50.0f; }));
    EXPECT_FALSE(Math::Random100(50.0f, [] { return 50.01f; }));
}

TEST(Random100, DrawsFromTheGamesGenerator) {
    ff::Random random(7);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_TRUE(Math::Random100(100.0f, random));
        if (Math::Random100(25.0f, random)) ++hits;
    }
    // One in four of 2000 draws is 500. The standard deviation is about 19, so the margin of 80 is
    // roughly four of them, and the fixed seed repeats the same sequence in each run.
    EXPECT_NEAR(hits, 500, 80);
}
