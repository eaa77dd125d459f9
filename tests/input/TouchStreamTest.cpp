// The touch stream: one phase per finger and frame, Stationary fill-in, held-back ends, deltas, tap count.
#include "platform/input/TouchStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ff {
namespace {

using P = TouchPhase;

// "0:began@(10,20)" per touch, joined with spaces: compact enough to compare whole frames at once.
std::string describe(const std::vector<Touch>& touches) {
    std::string s;
    for (const Touch& t : touches) {
        // The space goes in only before the second and later touches, so a frame with no touches
        // gives "", which the tests compare against directly.
        if (!s.empty()) s += ' ';
        // The casts cut off fractions, so 10.9 prints as 10 and a move smaller than one unit may
        // not show in this text.
        s += std::to_string(t.fingerId) + ":" + std::string(TouchPhaseName(t.phase)) + "@(" +
             std::to_string(int(t.position.x)) + "," + std::to_string(int(t.position.y)) + ")";
    }
    return s;
}

// Pairs the stream with a hand-driven clock. A test pushes events, calls Next() to build one
// frame, and may then read more detail from stream.touches(), which keeps that frame until the
// next one is built.
struct Frames {
    TouchStream stream;
    double now = 0.0;
    std::string Next() {
        now += 1.0 / 60.0;
        stream.BuildFrame(now);
        return describe(stream.touches());
    }
};

TEST(TouchStream, HeldFingerFillsInStationaryBetweenEvents) {
    Frames f;
    EXPECT_EQ(f.Next(), "");
    f.stream.Push(0, P::Began, {10, 20});
    EXPECT_EQ(f.Next(), "0:began@(10,20)");
    EXPECT_EQ(f.Next(), "0:stationary@(10,20)");
    EXPECT_EQ(f.Next(), "0:stationary@(10,20)");
    f.stream.Push(0, P::Moved, {15, 20});
    f.stream.Push(0, P::Moved, {30, 25});  // two moves in a frame: one Moved at the last place
    EXPECT_EQ(f.Next(), "0:moved@(30,25)");
    // The delta runs from frame to frame, not from event to event: (30,25) less the (10,20) of the
    // last frame is (20,5), while the second move alone covers (15,5).
    EXPECT_EQ(f.stream.touches()[0].deltaPosition, Vec2(20, 5));
    EXPECT_EQ(f.Next(), "0:stationary@(30,25)");
    EXPECT_EQ(f.stream.touches()[0].deltaPosition, Vec2(0, 0));
    f.stream.Push(0, P::Ended, {31, 26});
    // Push only queues the lift. The finger counts as down until the frame that delivers the end
    // is built.
    EXPECT_TRUE(f.stream.IsDown(0));
    EXPECT_EQ(f.Next(), "0:ended@(31,26)");
    EXPECT_FALSE(f.stream.IsDown(0));
    EXPECT_EQ(f.Next(), "");
}

TEST(TouchStream, TapInsideOneFrameIsSeenAsBeganThenEnded) {
    Frames f;
    f.stream.Push(0, P::Began, {5, 5});
    f.stream.Push(0, P::Moved, {6, 5});
    f.stream.Push(0, P::Ended, {7, 5});
    f.stream.Push(0, P::Began, {50, 50});  // a second tap, still in the same frame
    f.stream.Push(0, P::Ended, {50, 50});
    // The move folds into the Began, which therefore shows at (6,5), but an end may not share a
    // frame with its Began. The five events thus take four frames, and the second tap waits until
    // the first has ended.
    EXPECT_EQ(f.Next(), "0:began@(6,5)");
    EXPECT_EQ(f.Next(), "0:ended@(7,5)");
    EXPECT_EQ(f.Next(), "0:began@(50,50)");
    EXPECT_EQ(f.Next(), "0:ended@(50,50)");
    EXPECT_EQ(f.Next(), "");
    EXPECT_EQ(f.stream.pendingCount(), 0u);
}

TEST(TouchStream, HeldBackFingerDoesNotDelayOthers) {
    Frames f;
    f.stream.Push(0, P::Began, {0, 0});
    f.stream.Push(0, P::Ended, {0, 0});
    f.stream.Push(1, P::Began, {100, 0});
    EXPECT_EQ(f.Next(), "0:began@(0,0) 1:began@(100,0)");
    f.stream.Push(1, P::Moved, {110, 0});
    // Finger 0's end was queued ahead of finger 1's events, yet it held back neither the Began in
    // the frame before nor this move.
    EXPECT_EQ(f.Next(), "0:ended@(0,0) 1:moved@(110,0)");
    EXPECT_EQ(f.Next(), "1:stationary@(110,0)");
}

TEST(TouchStream, FingersStayInTheOrderTheyWentDown) {
    Frames f;
    f.stream.Push(2, P::Began, {20, 0});
    f.stream.Push(0, P::Began, {0, 0});
    EXPECT_EQ(f.Next(), "2:began@(20,0) 0:began@(0,0)");
    f.stream.Push(2, P::Canceled, {20, 0});
    // A cancelled finger keeps its place in the frame that reports it and is gone in the next.
    EXPECT_EQ(f.Next(), "2:cancelled@(20,0) 0:stationary@(0,0)");
    EXPECT_EQ(f.Next(), "0:stationary@(0,0)");
}

TEST(TouchStream, TouchFirstHeardOfMidwayHasNoDeltaAndRestartsOnBegan) {
    Frames f;
    f.stream.Push(3, P::Moved, {40, 40});
    EXPECT_EQ(f.Next(), "3:moved@(40,40)");
    // With no earlier place to measure from, the delta is zero, not (40,40).
    EXPECT_EQ(f.stream.touches()[0].deltaPosition, Vec2(0, 0));
    // a Began without the lift before it (lost on the way) starts a new touch
    f.stream.Push(3, P::Began, {90, 90});
    EXPECT_EQ(f.Next(), "3:began@(90,90)");
    // Carrying on the old touch would have given (50,50) here.
    EXPECT_EQ(f.stream.touches()[0].deltaPosition, Vec2(0, 0));
}

TEST(TouchStream, FedHoldsOnlyEventDrivenTouches) {
    Frames f;
    f.stream.Push(0, P::Began, {1, 1});
    f.stream.Push(1, P::Began, {2, 2});
    f.Next();
    EXPECT_EQ(describe(f.stream.fed()), "0:began@(1,1) 1:began@(2,2)");
    f.stream.Push(1, P::Moved, {3, 3});
    f.Next();
    // Finger 0 is still held, but it had no event this frame, so its Stationary fill-in stays out
    // of fed().
    EXPECT_EQ(describe(f.stream.fed()), "1:moved@(3,3)");
    f.Next();
    EXPECT_EQ(describe(f.stream.fed()), "");
}

TEST(TouchStream, QuickTapsNearbyCountUp) {
    Frames f;
    // One tap takes three frames: began, ended, empty. The count is read while the Began frame is
    // current, because the later frames replace it, and index 0 is the tap since no other finger
    // is down.
    auto tap = [&](Vec2 p) {
        f.stream.Push(0, P::Began, p);
        f.Next();
        const int count = f.stream.touches()[0].tapCount;
        f.stream.Push(0, P::Ended, p);
        f.Next();
        f.Next();
        return count;
    };
    EXPECT_EQ(tap({100, 100}), 1);
    EXPECT_EQ(tap({105, 100}), 2);
    EXPECT_EQ(tap({300, 100}), 1);  // too far away
    // Taps normally begin 3 frames, or 0.05 s, apart; this makes it 1.05 s. The place stays the
    // same, so only the time can reset the count.
    f.now += 1.0;
    EXPECT_EQ(tap({300, 100}), 1);  // too late
}

TEST(TouchStream, NegativeFingerIsIgnoredAndClearForgetsAll) {
    Frames f;
    f.stream.Push(-1, P::Began, {0, 0});
    f.stream.Push(0, P::Began, {0, 0});
    f.stream.Push(0, P::Ended, {0, 0});
    EXPECT_EQ(f.Next(), "0:began@(0,0)");
    // Finger 0 is down here with its end still queued. Clear drops both, so no late Ended turns up
    // in the next frame.
    f.stream.Clear();
    EXPECT_EQ(f.Next(), "");
    EXPECT_EQ(f.stream.pendingCount(), 0u);
}

}  // namespace
}  // namespace ff
