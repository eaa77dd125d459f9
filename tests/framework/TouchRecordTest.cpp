// Touch records: the three coordinate forms, the history, flicks and swipes.
#include "FrameworkWorld.h"

#include "framework/TouchInfoRecord.h"

#include <gtest/gtest.h>

using namespace BaseSystem;
using ff::TouchPhase;
using ff::Vec2;

namespace {

// Each test gets a started framework on a 1080 x 1920 screen and a record for touch id 2. The
// record is given the address of the world's time, so fw must stay declared before it.
class Record : public ::testing::Test {
protected:
    void SetUp() override {
        fw.StartFramework();
        fw.Frames(1);  // the render manager takes its mapping
    }
    // The cleared state is id -1, illegal, and zero for the time and all three positions. Zero is
    // also a valid position, so callers have to test IsIllegal() and not the coordinates.
    static void expectCleared(const TouchInfo& info) {
        EXPECT_EQ(info.id(), -1);
        EXPECT_TRUE(info.IsIllegal());
        EXPECT_EQ(info.time(), 0.0f);
        EXPECT_EQ(info.position(), Vec2(0));
        EXPECT_EQ(info.appPosition(), Vec2(0));
        EXPECT_EQ(info.nativePosition(), Vec2(0));
    }
    fftest::FrameworkWorld fw{1080, 1920};
    TouchInfoRecord record{2, 5, &fw.world.time()};
};

}  // namespace

TEST_F(Record, BeganFillsAllThreeFormsAndTheBeganSample) {
    record.Update(TouchPhase::Began, Vec2(100, 200));
    const TouchInfo& now = record.currentInfo();
    EXPECT_EQ(now.id(), 2);
    EXPECT_TRUE(now.IsBegan());
    // The incoming y counts up from the bottom and position() counts down from the top: 1920 - 200
    // = 1720. nativePosition() keeps the incoming value.
    EXPECT_EQ(now.position(), Vec2(100, 1720));
    EXPECT_EQ(now.nativePosition(), Vec2(100, 200));
    // The app form scales the flipped position, not the native one: x is about 109.63, and y is
    // 1885.63 - 655.13, about 1230.50.
    EXPECT_NEAR(now.appPosition().x, 100.0f * 1.0962963f, 1e-3f);
    EXPECT_NEAR(now.appPosition().y, 1720.0f * 1.0962963f - 655.129f, 0.01f);
    EXPECT_FLOAT_EQ(now.time(), float(fw.world.time().time()));
    EXPECT_EQ(record.beganInfo().position(), now.position());
    EXPECT_EQ(record.beganInfo().state(), now.state());
    EXPECT_EQ(record.FindRecentInfo(0).position(), now.position());
    EXPECT_TRUE(record.endedInfo().IsIllegal());
}

TEST_F(Record, HistoryShiftsTowardTheOldestAndTheReleaseClearsEverything) {
    // A native y of 1920 becomes 0 after the flip, so the travel in this test is along x only.
    record.Update(TouchPhase::Began, Vec2(0, 1920));
    for (int i = 1; i <= 3; ++i) record.Update(TouchPhase::Moved, Vec2(float(i * 10), 1920));
    record.Update(TouchPhase::Ended, Vec2(40, 1920));
    EXPECT_TRUE(record.FindRecentInfo(0).IsEnded());
    // Index 0 is the newest sample. The five updates leave x at 40, 30, 20, 10 and 0 for indices 0
    // to 4, with the began sample last.
    EXPECT_EQ(record.FindRecentInfo(0).x(), 40.0f);
    EXPECT_EQ(record.FindRecentInfo(1).x(), 30.0f);
    EXPECT_TRUE(record.FindRecentInfo(4).IsBegan());
    // An index past the history is clamped to the oldest sample, which is stored at the front of
    // recentInfos().
    EXPECT_EQ(&record.FindRecentInfo(100), &record.recentInfos()[0]);
    EXPECT_EQ(record.endedInfo().x(), 40.0f);
    EXPECT_TRUE(record.beganInfo().IsBegan());  // the lift keeps where it began
    EXPECT_FLOAT_EQ(record.GetRecentDeltaDistance(4), 40.0f);

    // Samples move between slots by value, so a kept pointer follows the slot and not the touch:
    // after the release it shows the cleared sample.
    const TouchInfo* kept = &record.FindRecentInfo(0);
    record.UpdateReleased();
    EXPECT_EQ(kept, &record.FindRecentInfo(0));
    expectCleared(*kept);
    expectCleared(record.beganInfo());
    expectCleared(record.endedInfo());
    // With a cleared newest sample the distance is 0, although older slots still hold real
    // positions.
    EXPECT_EQ(record.GetRecentDeltaDistance(3), 0.0f);
    // One percent of the diagonal is about 22 pixels, less than the 40 just travelled, so it is
    // the release that rules out the flick.
    EXPECT_FALSE(record.IsFlick(5, 0.01f));
    EXPECT_EQ(record.FindRecentInfo(1).x(), 40.0f);  // the lift frame moved one slot back
}

TEST_F(Record, ATouchFirstSeenMovingKeepsNoBeganAndDoesNotWipeTheHistory) {
    record.Update(TouchPhase::Began, Vec2(5, 5));
    record.Update(TouchPhase::Ended, Vec2(5, 5));
    record.UpdateReleased();
    record.Update(TouchPhase::Moved, Vec2(300, 300));
    // Only a Began update fills the began sample; a Moved one does not stand in for it.
    EXPECT_TRUE(record.beganInfo().IsIllegal());
    EXPECT_EQ(record.GetSwipeAngleType(4), -1);
    // An angle of 0 is also what a move to the right gives, so only the -1 from the angle type
    // tells that there was no swipe.
    EXPECT_EQ(record.GetSwipeRadian(), 0.0f);
    // Counting back, slot 0 is the move, slot 1 the cleared release and slot 2 the earlier lift.
    EXPECT_TRUE(record.FindRecentInfo(2).IsEnded());
}

TEST_F(Record, AnUnknownPhaseChangesNothing) {
    record.Update(TouchPhase::Began, Vec2(5, 5));
    record.Update(static_cast<TouchPhase>(42), Vec2(500, 500));
    EXPECT_TRUE(record.currentInfo().IsBegan());
    EXPECT_TRUE(record.FindRecentInfo(0).IsBegan());
    // The slot behind the newest is still empty, so the unknown phase did not even shift the
    // history.
    EXPECT_TRUE(record.FindRecentInfo(1).IsIllegal());
    record.Update(TouchPhase::Canceled, Vec2(6, 5));
    // A cancelled touch is recorded as ended, so code that waits for the end sees both.
    EXPECT_TRUE(record.currentInfo().IsEnded());
}

TEST_F(Record, FlickNeedsFivePercentOfTheDiagonalOverFourUpdates) {
    // 5 % of the 1080 x 1920 diagonal is 110.15 pixels
    const float diagonal = glm::length(Vec2(1080, 1920));
    EXPECT_NEAR(diagonal * 0.05f, 110.15f, 0.01f);
    record.Update(TouchPhase::Began, Vec2(100, 1000));
    // The resting moves make five samples in all, with the whole 120 pixels of travel, from x 100
    // to 220, in the last one.
    for (int i = 0; i < 3; ++i) record.Update(TouchPhase::Moved, Vec2(100, 1000));
    record.Update(TouchPhase::Ended, Vec2(220, 1000));
    EXPECT_TRUE(record.IsFlick(5, 0.05f));
    EXPECT_TRUE(record.IsFlick(5, 120.0f / diagonal)) << "a travel of exactly the rate counts";
    EXPECT_FALSE(record.IsFlick(5, 120.5f / diagonal));
    // The first argument is the number of directions; with four of them, 0 is to the right.
    EXPECT_EQ(record.GetFlickAngleType(4, 5, 0.05f), 0);
    EXPECT_NEAR(record.GetFlickDegree(5, 0.05f), 0.0f, 1e-4f);
    // one update back is too short a travel for it
    EXPECT_FALSE(record.IsFlick(0, 0.05f));

    // started inside the rectangle (top-left space: y 920), the end point does not matter
    EXPECT_TRUE(record.IsFlick(ff::Rect{0, 900, 100, 20}, 5, 0.05f));
    // The touch began at (100, 920), the far corner of the previous rectangle, so the edges count
    // as inside. This rectangle starts one pixel further right and misses it.
    EXPECT_FALSE(record.IsFlick(ff::Rect{101, 900, 100, 20}, 5, 0.05f));
    EXPECT_EQ(record.GetFlickAngleType(ff::Rect{0, 900, 100, 20}, 4, 5, 0.05f), 0);
    EXPECT_EQ(record.GetFlickAngleType(ff::Rect{0, 0, 10, 10}, 4, 5, 0.05f), -1);
}

TEST_F(Record, SwipeAndFlickDirectionsInScreenSpace) {
    record.Update(TouchPhase::Began, Vec2(500, 1000));
    for (int i = 1; i <= 4; ++i) record.Update(TouchPhase::Moved, Vec2(500, 1000 - float(i) * 60));  // finger going down
    // Position y grows from 920 to 1160 as the finger goes down, so down is a positive quarter
    // turn: type 1 of four, 90 degrees.
    EXPECT_EQ(record.GetSwipeAngleType(4), 1);
    EXPECT_NEAR(record.GetSwipeDegree(), 90.0f, 1e-3f);
    EXPECT_EQ(record.GetFlickAngleType(4, 5, 0.05f), 1);
    EXPECT_NEAR(record.GetFlickRadian(5, 0.05f), 1.5707964f, 1e-5f);
    // Half the diagonal is about 1101 pixels, far above the 240 travelled. The type reports -1,
    // while the radian falls back to 0, which alone looks like a flick to the right.
    EXPECT_EQ(record.GetFlickAngleType(4, 5, 0.5f), -1);
    EXPECT_EQ(record.GetFlickRadian(5, 0.5f), 0.0f);
}
