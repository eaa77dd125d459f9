// Whole matches on the real engine, headless, at a fixed step and seed: the autoplayer against the
// computer opponent, and --autoplay --matches through the exit touch and the reload.
#include "launch/AutoPlayer.h"
#include "launch/EnemyAI.h"
#include "match/FlankfallMaster.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/app/Session.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"
#include "tools/balance/HeadlessMatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace Flankfall {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        // the process id keeps runs from other checkouts on this machine out of each other's way
        path = fs::temp_directory_path() /
               ("ff-opponent-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(AutoplayMatch, SeededMatchReachesItsResultWithBothTeamsThrowing) {
    TempDir dir;
    Balance::MatchSetup setup;
    setup.opponentIndex = 3;
    setup.seed = 12;
    setup.dataDir = dir.path.string();
    const Balance::MatchOutcome first = Balance::PlayHeadlessMatch(setup);
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_TRUE(first.finished) << "no result after " << setup.frameLimit << " frames";
    EXPECT_NE(first.endReason, FlankfallMaster::EndReason::None);
    EXPECT_GT(first.blueThrows, 0);
    EXPECT_EQ(first.blueAimMisses, 0) << "the autoplayer's drag brings Blue's marker to the cell it chose";
    EXPECT_GT(first.redThrows, 0);
    EXPECT_GT(first.blueTiles + first.redTiles, 4) << "the throws claimed tiles";
    EXPECT_LE(first.playSeconds, FlankfallMaster::GAME_PLAY_TIME);

    // the same seed plays the same match
    const Balance::MatchOutcome again = Balance::PlayHeadlessMatch(setup);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.blueTiles, first.blueTiles);
    EXPECT_EQ(again.redTiles, first.redTiles);
    EXPECT_EQ(again.winner, first.winner);
}

TEST(AutoplayMatch, MatchesBackToBackGoThroughTheExitTouchAndTheReload) {
    TempDir dir;
    ff::LaunchOptions o = ff::HeadlessLaunch(dir.path.string());
    o.seed = 5;
    o.skipLogo = true;
    o.autoplay = true;
    o.matches = 2;
    o.frames = 60 * 200;
    ff::Engine engine(MakeGameContent());
    const ff::Result<void> started = engine.Start(o);
    ASSERT_TRUE(started) << started.error();
    int results = 0;
    bool replayed = false;  // a match in play after the first result: the scene was loaded again
    bool inResult = false;
    while (engine.Step()) {
        const FlankfallMaster* master = FlankfallMaster::Instance();
        if (!master) continue;
        const bool nowResult = master->GetPlayingMode() == FlankfallMaster::PlayingMode::Result;
        if (nowResult && !inResult) ++results;
        if (results == 1 && master->IsGamePlaying()) replayed = true;
        inResult = nowResult;
    }
    const ff::Result<void> finished = engine.Finish();
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_EQ(engine.session().matchesFinished(), 2u);
    EXPECT_EQ(results, 2);
    EXPECT_TRUE(replayed);
}

}  // namespace
}  // namespace Flankfall
