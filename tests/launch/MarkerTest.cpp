// The landing marker: where it appears, how drags are clamped, the per-frame smoothing and pulse, the
// pause, the after-throw reaction, and the arc that follows it from the catapult's spoon.
#include "LaunchWorld.h"

#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

using ff::Vec2;
using ff::Vec3;
using namespace fftest;

namespace {

// Each test gets a fresh world with one catapult and one hidden marker per team. A test calls
// Activate, Move, SetGamePause or ReportLaunched on a marker, steps frames, then compares two
// positions: commandedPosition, which Move changes at once, and GetTargetPosition, which the
// frames bring towards it. The members initialise in declaration order, so the world must come
// first and each catapult before the marker that takes its address.
struct Marker : ::testing::Test {
    LaunchWorld w;
    Catapult& blueCatapult = w.MakeCatapult(ColorId::Blue);
    Catapult& redCatapult = w.MakeCatapult(ColorId::Red);
    JumpTarget& blue = w.MakeMarker(ColorId::Blue, &blueCatapult);
    JumpTarget& red = w.MakeMarker(ColorId::Red, &redCatapult);

    static float Alpha(const JumpTarget& t) {
        return t.gameObject().GetComponentInChildren<ff::MeshRenderer>()->sharedMaterial()->color().a;
    }
    // Null while the marker has no arc object, so a test that does not check the result relies on
    // the arc existing by then.
    static ff::LineRenderer* Line(const JumpTarget& t) {
        return t.jumpLocus() ? t.jumpLocus()->gameObject().GetComponent<ff::LineRenderer>() : nullptr;
    }
};

}  // namespace

TEST_F(Marker, StartsHiddenAndAppearsAtItsOwnEdgeAtOnce) {
    w.Frames(2);
    EXPECT_FALSE(blue.IsActive());
    EXPECT_FALSE(blue.gameObject().activeSelf());
    blue.Activate();
    red.Activate();
    EXPECT_TRUE(blue.IsActive());
    // Read before another frame runs, so the edge position has to be set by Activate itself.
    EXPECT_EQ(blue.GetTargetPosition(), Vec3(0.0f, JumpTarget::BASE_POSITION_Y, -7.0f));
    EXPECT_EQ(red.GetTargetPosition(), Vec3(0.0f, JumpTarget::BASE_POSITION_Y, 7.0f));
    w.Frames(1);
    // The range ends at z = -6 while the marker waits at -7: the starting edge lies one unit
    // outside it and is not clamped until the first move.
    EXPECT_EQ(blue.rangeMin(), Vec3(-4.0f, 0.0f, -6.0f));
    EXPECT_EQ(blue.rangeMax(), Vec3(4.0f, 0.0f, 6.0f));
    // tinted in the team's colour, pulsing below full opacity
    const ff::Color c = blue.gameObject().GetComponentInChildren<ff::MeshRenderer>()->sharedMaterial()->color();
    EXPECT_NEAR(c.b, blue.m_colors[0].b, 1e-5f);
    EXPECT_NEAR(c.r, blue.m_colors[0].r, 1e-5f);
    // The pulse peaks at 0.65, so this bound holds at whatever phase the frame falls.
    EXPECT_LT(c.a, 0.7f);
}

TEST_F(Marker, MovesAreClampedPerAxisToTheOutermostCellCentres) {
    blue.Activate();
    w.Frames(1);
    struct Step {
        Vec2 diff;
        Vec3 commanded;
    };
    // from (0, -7): the first move lands inside the range even without any movement along z
    const Step steps[] = {
        {{0.0f, 0.0f}, {0.0f, 0.03f, -6.0f}},   {{1.5f, 3.0f}, {1.5f, 0.03f, -3.0f}},
        {{10.0f, 0.0f}, {4.0f, 0.03f, -3.0f}},  {{-20.0f, 50.0f}, {-4.0f, 0.03f, 6.0f}},
        {{0.5f, -0.25f}, {-3.5f, 0.03f, 5.75f}}, {{0.0f, -99.0f}, {-3.5f, 0.03f, -6.0f}},
    };
    // Each move starts from the clamped result of the one before, and the overshoot is not
    // remembered: x goes 1.5 + 10 = 11.5, held at 4, then 4 - 20 = -16, held at -4, and the next
    // 0.5 gives -3.5. No frame runs in between, so smoothing plays no part.
    for (const Step& s : steps) {
        blue.Move(s.diff);
        EXPECT_NEAR(glm::length(blue.commandedPosition() - s.commanded), 0.0f, 1e-5f)
            << s.diff.x << "," << s.diff.y;
    }
}

TEST_F(Marker, TheShownMarkerClosesHalfTheGapEachFrame) {
    blue.Activate();
    blue.Move({4.0f, 12.0f});  // commanded (4, 0.03, 5) from the edge (0, 0.03, -7)
    w.Frames(1);
    // Halfway from 0 to 4 in x and from -7 to 5 in z; the next frame halves what is left, giving 3
    // and 2.
    EXPECT_NEAR(blue.GetTargetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(blue.GetTargetPosition().z, -1.0f, 1e-4f);
    w.Frames(1);
    EXPECT_NEAR(blue.GetTargetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(blue.GetTargetPosition().z, 2.0f, 1e-4f);
    // Halving never quite closes the gap, but 30 more frames shrink the remaining 3 units in z to
    // a few billionths, far below the tolerance.
    w.Frames(30);
    EXPECT_NEAR(glm::length(blue.GetTargetPosition() - Vec3(4.0f, 0.03f, 5.0f)), 0.0f, 1e-3f);
}

TEST_F(Marker, BothMarkersPulseInStepBetweenTheirBounds) {
    blue.Activate();
    red.Activate();
    float low = 1.0f, high = 0.0f;
    // The 0.6 s period is 36 frames at 1/60 s, so 72 frames cover two full pulses and are sure to
    // pass near both extremes.
    for (int i = 0; i < 72; ++i) {
        w.Frames(1);
        EXPECT_FLOAT_EQ(Alpha(blue), Alpha(red));
        const double t = w.world.time().time();
        // The phase comes from world time and not from the moment of activation, which is what
        // keeps separate markers in step.
        EXPECT_NEAR(Alpha(blue), 0.5f + 0.15f * std::sin(float(t) * 2.0f * 3.14159265f / 0.6f), 1e-3f);
        low = std::min(low, Alpha(blue));
        high = std::max(high, Alpha(blue));
    }
    EXPECT_NEAR(low, 0.35f, 0.01f);
    EXPECT_NEAR(high, 0.65f, 0.01f);
}

TEST_F(Marker, PauseFreezesPulseAndPositionAndIgnoresMovesButTheArcKeepsRunning) {
    blue.Activate();
    blue.Move({2.0f, 6.0f});
    // A single frame leaves the marker at (1, -4), halfway to its commanded (2, -1), so there is
    // still a gap to close when the pause ends.
    w.Frames(1);
    blue.SetGamePause(true);
    const Vec3 frozenAt = blue.GetTargetPosition();
    const float frozenAlpha = Alpha(blue);
    const Vec2 scroll = blue.jumpLocus()->materialScroll();
    blue.Move({-3.0f, -3.0f});
    w.Frames(10);
    EXPECT_EQ(blue.GetTargetPosition(), frozenAt);
    EXPECT_EQ(Alpha(blue), frozenAlpha);
    // Still 2 and not -1: a move made during the pause is dropped, not stored for later.
    EXPECT_NEAR(blue.commandedPosition().x, 2.0f, 1e-5f);
    // Ten frames at 3.6 units a second scroll the material by -0.6, although the marker itself is
    // paused.
    EXPECT_NEAR(blue.jumpLocus()->materialScroll().x, scroll.x - 10.0f / 60.0f * 3.6f, 1e-3f);
    EXPECT_EQ(Line(blue)->positions().back(), frozenAt);
    blue.SetGamePause(false);
    w.Frames(1);
    EXPECT_NE(blue.GetTargetPosition(), frozenAt);
}

TEST_F(Marker, TheArcRunsFromTheSpoonToTheShownMarkerAndFollowsIt) {
    blue.Activate();
    w.Frames(1);
    ff::LineRenderer* line = Line(blue);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(blue.jumpLocus()->colorId(), ColorId::Blue);
    for (int i = 0; i < 8; ++i) {
        blue.Move({0.6f, 1.5f});
        w.Frames(1);
        // Fatal on a mismatch, because front() and back() below must not be called on an empty
        // list.
        ASSERT_EQ(line->positionCount(), JumpLocus::LINE_POSITION_COUNT);
        EXPECT_TRUE(line->enabled());
        // the marker and the line step in no fixed order: the end is the shown marker of this frame or the last
        const Vec3 spoon = blueCatapult.GetSpoonCenterTr()->position();
        EXPECT_NEAR(glm::length(line->positions().front() - spoon), 0.0f, 1e-4f);
        EXPECT_LT(glm::length(line->positions().back() - blue.GetTargetPosition()), 1.5f);
    }
    // Without further moves the marker settles, so its position in this frame and the last agree
    // and the tolerance can be tight whichever of the two steps first.
    w.Frames(30);
    EXPECT_NEAR(glm::length(line->positions().back() - blue.GetTargetPosition()), 0.0f, 1e-3f);
    EXPECT_EQ(line->sharedMaterial()->color().b, blue.m_colors[0].b);
}

TEST_F(Marker, AfterAThrowTheArcGoesAtHalfASecondAndTheMarkerAtTwo) {
    blue.Activate();
    // Commands (3, 2), well away from the edge, so the return to the edge checked at the end
    // cannot pass by accident.
    blue.Move({3.0f, 9.0f});
    w.Frames(5);
    blue.ReportLaunched();
    // The waits add up to 0.45, 0.55, 1.95 and 2.05 s after the launch, one check 0.05 s either
    // side of each deadline.
    w.Seconds(0.45f);
    EXPECT_TRUE(blue.jumpLocus()->gameObject().activeSelf());
    w.Seconds(0.1f);
    EXPECT_FALSE(blue.jumpLocus()->gameObject().activeSelf());
    EXPECT_TRUE(blue.IsActive());
    w.Seconds(1.4f);
    EXPECT_TRUE(blue.IsActive());
    w.Seconds(0.1f);
    EXPECT_FALSE(blue.IsActive());
    EXPECT_FALSE(blue.gameObject().activeSelf());

    // shown again: back at the edge, the arc redrawn at once rather than showing the old one
    blue.Activate();
    EXPECT_EQ(blue.GetTargetPosition(), Vec3(0.0f, 0.03f, -7.0f));
    EXPECT_TRUE(blue.jumpLocus()->gameObject().activeSelf());
    // No frame has run since Activate, so the arc's points must be recomputed inside that call.
    EXPECT_EQ(Line(blue)->positions().back(), Vec3(0.0f, 0.03f, -7.0f));
}
