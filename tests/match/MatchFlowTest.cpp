// One match and a run of matches through the master's lifecycle, touched through the real input path: the
// starting tiles, the start gate, the clock, team pause, the result, the ladder and the review prompt.

#include "FlowWorld.h"

namespace fftest {
namespace {

using Mode = FlankfallMaster::PlayingMode;
using Reason = FlankfallMaster::EndReason;

// Each cell is one letter of its row, so the sum over the rows is the number of cells of that
// colour.
int count(const std::vector<std::string>& board, char c) {
    int n = 0;
    for (const std::string& row : board) n += int(std::count(row.begin(), row.end(), c));
    return n;
}

std::vector<std::string> boardOf(const FlankfallMaster& m) { return m.BoardRows(); }

TEST(MatchFlow, FourStartingTilesThenTheFirstTouchStartsTheClock) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        FlowWorld f;
        // Seeded before Start, so that what the scene draws while it sets up the board follows
        // from this seed. Each seed gets a world of its own.
        f.world.randomStreams().Seed(seed);
        f.Start();
        EXPECT_EQ(f.master().GetPlayingMode(), Mode::Setup);
        ASSERT_TRUE(f.Until([&] { return f.master().GetPlayingMode() == Mode::Game; }, 10));
        // Tiles are scored when their turn ends, not when it begins, so the turns of the starting
        // tiles must be over before the score below can read 2 : 2.
        f.Seconds(1.1f);
        const auto board = boardOf(f.master());
        EXPECT_EQ(count(board, 'B'), 2) << "seed " << seed;
        EXPECT_EQ(count(board, 'R'), 2) << "seed " << seed;
        EXPECT_EQ(f.master().endReason(), Reason::None) << "Red had no tile after the first one";
        // COUNT means that no winner is decided yet. A draw is reported as Neutral instead.
        EXPECT_EQ(f.master().winner(), ColorId::COUNT);
        EXPECT_EQ(f.master().tileScore(), (std::array<int, 2>{2, 2}));

        f.Seconds(5.0f);  // nobody touches: the gate stays shut
        EXPECT_FALSE(f.master().IsGamePlaying());
        EXPECT_FLOAT_EQ(f.master().timeLeft(), 60.0f);
        // Tap steps two frames, about 0.03 s, so the gate is still inside its 0.2 s delay. The 12
        // frames that follow carry it past.
        f.Tap();
        EXPECT_FALSE(f.master().IsGamePlaying()) << "play begins 0.2 s after the touch";
        f.Seconds(0.2f);
        EXPECT_TRUE(f.master().IsGamePlaying());
        ASSERT_FALSE(f.Events().empty());
        EXPECT_EQ(f.Events().back()["event"], "game_started");
        int released = 0;
        for (auto& column : f.master().GetTileCell()) {
            for (auto& cell : column) {
                for (int n : cell.m_tile->ReleaseCounts()) released += n;
            }
        }
        EXPECT_EQ(released, 0) << "starting tiles release nothing";
    }
}

TEST(MatchFlow, TheStartingTilesTurnSilentlyAndTurnsInPlayAreHeard) {
    FlowWorld f;
    ASSERT_TRUE(f.WithSound());
    f.Start();
    ASSERT_TRUE(f.Until([&] { return f.master().GetPlayingMode() == Mode::Game; }, 10));
    f.Seconds(2.0f);
    // Heard also returns 0 when there is no controller, so without this check the silence below
    // would prove nothing.
    ASSERT_NE(ProjectName::SoundController::Instance(), nullptr);
    EXPECT_EQ(FlowWorld::Heard(ProjectName::SEID::ReverseTile), 0);
    ASSERT_TRUE(f.StartPlay());
    EXPECT_EQ(FlowWorld::Heard(ProjectName::SEID::GameStart), 1);
    const int x = f.master().GetTileCell()[2][3].m_colorId == ColorId::Blue ? 1 : 2;  // a cell Blue lacks
    f.master().ClaimCell(ColorId::Blue, {x, 3}, nullptr);
    f.Frames(1);
    // Only the claimed tile can have sounded after one frame: cells flanked by the landing start
    // to turn half a second later.
    EXPECT_EQ(FlowWorld::Heard(ProjectName::SEID::ReverseTile), 1);
}

TEST(MatchFlow, EqualTilesWhenTheClockRunsOutIsADrawAndTheClockIgnoresTeamPause) {
    FlowWorld f;
    f.Start();
    ASSERT_TRUE(f.StartPlay());
    // Paused twice but released once below: the pause is a state, not a count, so a single release
    // sets Red's time running again.
    f.master().SetTeamColorPause(ColorId::Red, true);
    f.master().SetTeamColorPause(ColorId::Red, true);
    f.Frames(1);
    EXPECT_EQ(f.master().DeltaTime(ColorId::Red), 0.0f);
    EXPECT_FLOAT_EQ(f.master().DeltaTime(ColorId::Blue), 1.0f / 60.0f);
    f.Seconds(10.0f);
    f.master().SetTeamColorPause(ColorId::Red, false);
    f.Frames(1);
    EXPECT_FLOAT_EQ(f.master().DeltaTime(ColorId::Red), 1.0f / 60.0f);

    // 3600 frames are the full 60 s of a match, enough to reach the end from any point of the
    // clock. Less than 0.1 s is then left, about 6 frames, so 20 more must bring the result.
    EXPECT_TRUE(f.Until([&] { return f.master().timeLeft() < 0.1f; }, 60 * 60));
    EXPECT_EQ(f.master().GetPlayingMode(), Mode::Game);
    ASSERT_TRUE(f.Until([&] { return f.master().GetPlayingMode() == Mode::Result; }, 20));
    EXPECT_EQ(f.master().endReason(), Reason::TimeUp);
    EXPECT_EQ(f.master().winner(), ColorId::Neutral);
    EXPECT_FALSE(f.master().IsGamePlaying());
    f.Seconds(0.6f);
    EXPECT_EQ(FlankfallMaster::WinningCount(), 0);
    EXPECT_EQ(f.Events().back()["event"], "game_finished");
    EXPECT_EQ(f.Events().back()["levelComplete"], false);
    EXPECT_EQ(f.session->matchesFinished(), 1u);
}

TEST(MatchFlow, WinsClimbTheLadderAndOnlyTheThirdAsksForAReviewEvenWithoutACamera) {
    FlowWorld f;  // no GameCamera anywhere in this scene
    f.Start();
    f.Frames(3);  // setup has picked the opponent
    std::vector<std::string> opponents;
    std::vector<int> reviews;
    for (int win = 1; win <= 4; ++win) {
        // Read before the win is played, because PlayABlueWin ends with the scene loaded again and
        // a new master in place.
        opponents.push_back(f.master().opponentsParam().nameText);
        ASSERT_TRUE(f.PlayABlueWin()) << "win " << win;
        reviews.push_back(FlankfallMaster::ReviewRequests());
        EXPECT_EQ(FlankfallMaster::WinningCount(), win);
    }
    // The list holds two opponents, so the third win's match starts over at the first. The win
    // count and the review count are static and outlive each reload.
    EXPECT_EQ(opponents, (std::vector<std::string>{"First", "Second", "First", "Second"}));
    EXPECT_EQ(reviews, (std::vector<int>{0, 0, 1, 1}));
    int finishedWon = 0;
    for (const auto& e : f.Events()) finishedWon += e["event"] == "game_finished" && e["levelComplete"] == true;
    EXPECT_EQ(finishedWon, 4);

    // a lost match keeps the same opponent
    const std::string before = f.master().opponentsParam().nameText;
    ASSERT_TRUE(f.StartPlay());
    // The mirror of ConquerForBlue: Blue is left without tiles, which ends the match once the
    // turns are counted.
    for (int x = 0; x < 5; ++x) {
        for (int z = 0; z < 7; ++z) {
            if (f.master().GetTileCell()[size_t(x)][size_t(z)].m_colorId == ColorId::Blue)
                f.master().ReverseTileOne(ColorId::Red, x, z, {1, 0, 0});
        }
    }
    // Until gives up after 3000 frames, 50 s, so the 60 s clock cannot be what brings this result.
    ASSERT_TRUE(f.Until([&] { return f.master().GetPlayingMode() == Mode::Result; }));
    EXPECT_EQ(f.master().winner(), ColorId::Red);
    f.Seconds(0.6f);
    ASSERT_TRUE(f.LeaveResult());
    EXPECT_EQ(f.master().opponentsParam().nameText, before);
    EXPECT_EQ(FlankfallMaster::WinningCount(), 4);
}

// A store that takes the request and then never finishes showing its dialogue.
class SilentStore : public ff::StoreReview {
    struct Client : ff::StoreReviewClient {
        std::shared_ptr<ff::StoreReviewOperation> RequestReviewFlow() override {
            auto op = std::make_shared<ff::StoreReviewOperation>();
            // Completed before it is handed back, so the request step succeeds at once and only
            // the launch step can stall.
            op->Complete(0, "token");
            return op;
        }
        std::shared_ptr<ff::StoreReviewOperation> LaunchReviewFlow(const std::string&) override {
            // Nothing ever completes this operation, so whoever waits on it needs a time limit of
            // its own.
            return std::make_shared<ff::StoreReviewOperation>();
        }
    };

public:
    std::unique_ptr<ff::StoreReviewClient> CreateClient() override { return std::make_unique<Client>(); }
};

TEST(MatchFlow, AStoreThatNeverAnswersDoesNotHoldTheReload) {
    FlowWorld f;
    SilentStore silent;
    f.world.Provide<ff::StoreReview>(&silent);
    f.Start();
    ASSERT_TRUE(f.PlayABlueWin());
    ASSERT_TRUE(f.PlayABlueWin());
    // The third win is played step by step, since PlayABlueWin would keep tapping until the scene
    // had reloaded and hide the wait.
    ASSERT_TRUE(f.StartPlay());
    f.ConquerForBlue();
    ASSERT_TRUE(f.Until([&] { return f.master().GetPlayingMode() == Mode::Result; }));
    f.Seconds(0.6f);
    // The handle turns false when the reload destroys this master, which is how the checks below
    // see whether the scene has moved on.
    const ff::Ref<FlankfallMaster> third(&f.master());
    f.Tap();
    EXPECT_EQ(FlankfallMaster::ReviewRequests(), 1);
    // the review card takes the focus: however long it stays open, the scene waits behind it
    f.world.NotifyApplicationFocus(false);
    f.Seconds(3.0f * FlankfallMaster::REVIEW_WAIT_LIMIT);
    EXPECT_TRUE(third) << "went on while the card was open";
    f.world.NotifyApplicationFocus(true);
    // Time without focus did not use up the limit: 0.5 s short of it the master still stands, and
    // 2 s later, 1.5 s past it, the master must be gone.
    f.Seconds(FlankfallMaster::REVIEW_WAIT_LIMIT - 0.5f);
    EXPECT_TRUE(third) << "waits for the store a while";
    f.Seconds(2.0f);
    EXPECT_FALSE(third) << "then goes on without it";
}

TEST(MatchFlow, AnEmptyOpponentListKeepsTheDefaultOpponent) {
    FlowWorld f;
    // Runs for each new master before it wakes, so the list is empty again after the reload that
    // follows the win.
    f.prepare = [](FlankfallMaster& m) { m.m_opponentsData.data.clear(); };
    f.Start();
    ASSERT_TRUE(f.PlayABlueWin());
    EXPECT_EQ(f.master().opponentsParam().nameText, "");
    EXPECT_FLOAT_EQ(f.master().opponentsParam().wise, 0.0f);
}

}  // namespace
}  // namespace fftest
