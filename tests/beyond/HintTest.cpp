// The first-match hint: on a fresh save the hand loops over the board from the start of play, steps aside
// while a finger is down without taking the touch, and goes for good at the player's first throw; the next
// run of the app never shows it.
#include "GameRun.h"

#include "launch/Catapult.h"
#include "presentation/hud/HintHand.h"
#include "tests/storage/TempFolder.h"

namespace beyond {
namespace {

using Flankfall::HintHand;

HintHand* hint(GameRun& run) { return run.world().FindObjectOfType<HintHand>(); }

TEST(FirstMatchHint, ShowsFromPlayUntilTheFirstThrowAndNeverAgain) {
    TempFolder folder;
    const std::string data = folder / "data";
    {
        GameRun run(data);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.Until([&] { return hint(run) && run.master(); }));
        run.Frames(100);
        EXPECT_FALSE(hint(run)->IsShowing()) << "not before play";

        ASSERT_TRUE(run.StartPlay());
        ASSERT_TRUE(run.Until([&] { return hint(run)->IsShowing(); }, 60));
        // it loops: still there after several turns of the gesture
        run.Frames(int(HintHand::CYCLE * 60.0f * 3.0f));
        const float before = hint(run)->LoopTime();
        ASSERT_TRUE(run.Until([&] { return hint(run)->IsShowing() && hint(run)->LoopTime() != before; }, 60));
        EXPECT_FALSE(hint(run)->IsFinished());

        Flankfall::Catapult* catapult = Flankfall::Catapult::OfTeam(run.world(), ColorId::Blue);
        ASSERT_NE(catapult, nullptr);
        ASSERT_TRUE(run.Until([&] { return catapult->IsReadyToLaunch(); }, 600));
        ASSERT_FALSE(run.save()->HintDone());
        // the drag begins with the hand on screen and is not held up by it: the throw goes
        run.Drag();
        ASSERT_TRUE(run.Until([&] { return hint(run)->IsFinished(); }, 30)) << "the first throw ends the hint";
        EXPECT_FALSE(hint(run)->IsShowing());
        EXPECT_TRUE(run.save()->HintDone());
        run.Frames(int(HintHand::CYCLE * 60.0f));
        EXPECT_FALSE(hint(run)->IsShowing()) << "gone for the rest of the match";
    }
    GameRun again(data);
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(again.StartPlay());
    again.Frames(int(HintHand::CYCLE * 60.0f));
    ASSERT_NE(hint(again), nullptr);
    EXPECT_TRUE(hint(again)->IsFinished());
    EXPECT_FALSE(hint(again)->IsShowing());
}

TEST(FirstMatchHint, StepsAsideWhileAFingerIsDown) {
    TempFolder folder;
    GameRun run(folder / "data");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.StartPlay());
    ASSERT_TRUE(run.Until([&] { return hint(run) && hint(run)->IsShowing(); }, 60));
    run.Press();
    run.Frames(2);
    EXPECT_FALSE(hint(run)->IsShowing()) << "out of the way of the player's own try";
    run.Frames(20);
    EXPECT_FALSE(hint(run)->IsShowing());
    EXPECT_FALSE(hint(run)->IsFinished()) << "a finger down is not yet a throw";
    run.Release();
    EXPECT_TRUE(run.Until([&] { return hint(run)->IsFinished(); }, 30)) << "the lift threw";
}

TEST(FirstMatchHint, TheGestureGoesDownDragsUpAndLetsGo) {
    const HintHand::Pose pressed = HintHand::PoseAt(0.59f);
    const HintHand::Pose dragging = HintHand::PoseAt(1.1f);
    const HintHand::Pose released = HintHand::PoseAt(1.75f);
    EXPECT_EQ(pressed.tip, HintHand::TOUCH_POINT);
    EXPECT_GT(pressed.ringAlpha, 0.9f);
    EXPECT_GT(dragging.tip.y, HintHand::TOUCH_POINT.y) << "up the screen, where the marker goes away from Blue";
    EXPECT_LT(dragging.tip.y, HintHand::RELEASE_POINT.y);
    EXPECT_EQ(released.tip, HintHand::RELEASE_POINT);
    EXPECT_GT(released.ringScale, dragging.ringScale) << "the ring pops at the release";
    EXPECT_EQ(HintHand::PoseAt(2.5f).handAlpha, 0.0f);
    EXPECT_EQ(HintHand::PoseAt(0.59f + HintHand::CYCLE).tip, pressed.tip) << "and loops";
}

}  // namespace
}  // namespace beyond
