// The result card on the real match scene: a match that runs out of time shows "Time Up!" alone before the
// banner, and the card by the time the result takes a touch; a conquest or an annihilation shows the banner
// at once. The card names the next opponent and its place on the ladder, at its first, a middle and its
// last step.
#include "GameRun.h"

#include "launch/OpponentsLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/hud/MatchHud.h"
#include "presentation/hud/ResultUI.h"
#include "tests/storage/TempFolder.h"

namespace beyond {
namespace {

using Flankfall::ResultUI;
using EndReason = FlankfallMaster::EndReason;

ResultUI* result(GameRun& run) {
    Flankfall::MatchHud* hud = run.world().FindObjectOfType<Flankfall::MatchHud>();
    return hud ? hud->m_resultUI.get() : nullptr;
}

bool bannerShown(GameRun& run) {
    const ff::Image* banner = result(run)->m_winnerImage.get();
    return banner && banner->gameObject().activeInHierarchy();
}

bool timeUpShown(GameRun& run) {
    const ff::GameObject* words = result(run)->m_timeUpGroup.get();
    return words && words->activeInHierarchy();
}

TEST(ResultCard, TimeUpHoldsTheBoardBeforeTheBannerOnATimeOutOnly) {
    TempFolder folder;
    GameRun run(folder / "data");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.StartPlay());
    run.master()->SetTeamColorPause(ColorId::Red, true);  // Red stands still: nobody conquers, the clock runs out
    ASSERT_TRUE(
        run.Until([&] { return run.master()->GetPlayingMode() == FlankfallMaster::PlayingMode::Result; }, 60 * 62));
    ASSERT_EQ(run.master()->endReason(), EndReason::TimeUp);
    EXPECT_TRUE(timeUpShown(run));
    EXPECT_FALSE(bannerShown(run)) << "the banner waits for the time-up moment";
    // the result takes a touch half a second in: the card is there by then, the words on their way out
    const int holdFrames = int(ResultUI::TIME_UP_HOLD * 60.0f);
    run.Frames(holdFrames - 3);
    EXPECT_TRUE(timeUpShown(run));
    EXPECT_FALSE(bannerShown(run));
    run.Frames(4);
    EXPECT_TRUE(bannerShown(run));
    run.Frames(int(ResultUI::CARD_POP * 60.0f) + 2);
    EXPECT_FALSE(timeUpShown(run)) << "gone once the card has popped";
    EXPECT_TRUE(bannerShown(run));
    EXPECT_GT(result(run)->m_dimImage->color().a, 0.5f) << "the board is dimmed behind the card";
}

TEST(ResultCard, OtherEndsShowTheBannerAtOnce) {
    TempFolder folder;
    GameRun run(folder / "data");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.StartPlay());
    ASSERT_TRUE(run.Conquer(ColorId::Blue));
    EXPECT_TRUE(bannerShown(run)) << "a conquest";
    EXPECT_FALSE(timeUpShown(run));
    // the same panel told of an annihilation, and of a time-out, in the result of the real scene
    const std::array<int, 2> score{12, 9};
    const struct {
        EndReason reason;
        bool timeUp;
    } cases[] = {{EndReason::NoSoldier, false}, {EndReason::NoTiles, false}, {EndReason::TimeUp, true}};
    for (const auto& c : cases) {
        result(run)->SetResult(ColorId::Red, c.reason, score);
        EXPECT_EQ(timeUpShown(run), c.timeUp) << int(c.reason);
        EXPECT_EQ(bannerShown(run), !c.timeUp) << int(c.reason);
        EXPECT_EQ(result(run)->TimeUpShowing(), c.timeUp);
        run.Frames(int((ResultUI::TIME_UP_HOLD + ResultUI::CARD_POP) * 60.0f) + 2);
        EXPECT_TRUE(bannerShown(run));
        EXPECT_FALSE(timeUpShown(run));
    }
}

TEST(ResultCard, NamesTheNextOpponentAndItsPlaceOnTheLadder) {
    TempFolder folder;
    GameRun run(folder / "data");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.StartPlay());
    ASSERT_TRUE(run.Conquer(ColorId::Blue));
    const Flankfall::OpponentsData& ladder = run.master()->m_opponentsData;
    ASSERT_GE(ladder.data.size(), 3u);
    const int n = int(ladder.data.size());
    const std::string count = " of " + std::to_string(n);
    EXPECT_EQ(result(run)->m_ladderText->text(), "Next: " + ladder.data[1].nameText + " \u00B7 2" + count)
        << "a first win goes on to the second";

    const struct {
        int current;
        bool won;
        int next;
    } cases[] = {
        {0, false, 0},             // lost to the first: the first again
        {n / 2, true, n / 2 + 1},  // a middle step
        {n / 2, false, n / 2},
        {n - 1, false, n - 1},  // lost to the last
        {n - 1, true, 0},       // beat the last: the ladder starts again
    };
    for (const auto& c : cases) {
        result(run)->SetLadder(ladder, c.current, c.won);
        EXPECT_EQ(result(run)->m_ladderText->text(),
                  "Next: " + ladder.data[size_t(c.next)].nameText + " \u00B7 " + std::to_string(c.next + 1) + count)
            << c.current << (c.won ? " won" : " lost");
    }
}

TEST(ResultCard, TheLadderLineFollowsTheTablesPatterns) {
    std::string line;
    line.reserve(160);
    ResultUI::LadderText("Baron Bramble", 3, 7, line);
    EXPECT_EQ(line, "Next: Baron Bramble \u00B7 3 of 7") << "the English built in, without a table";
    ResultUI::LadderText("", 10, 12, line);
    EXPECT_EQ(line, "Next:  \u00B7 10 of 12");
}

}  // namespace
}  // namespace beyond
