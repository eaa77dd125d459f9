/*
 * Checks what is kept between runs of the game and the two services beside it, the store review
 * and the match analytics. The save tests start a GameRun on a temporary folder, change values
 * through GameSaveData, write them by taking the focus away, and start another GameRun on the same
 * folder to read them back. GameSaveData caches its values, so a change made directly in
 * LocalSaveData shows only after Reset. The review tests step a world frame by frame against a
 * store whose answers the test completes by hand. The analytics test reads back the file that the
 * service wrote.
 */
#include "SaveTestKit.h"

#include "persistence/GameAnalytics.h"
#include "persistence/GameSaveData.h"
#include "persistence/ReviewManager.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/StoreReview.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using KettleLib::LocalSaveData;
using ProjectName::GameSaveData;
using ProjectName::ReviewManager;
using savekit::AppRun;
using savekit::LogCapture;
using savekit::TempFolder;

constexpr float FRAME = 1.0f / 60.0f;

// One run of the app on a folder. The store is set up first, then the save data object, then one
// frame runs. A second GameRun on the same folder stands for the next start of the app, so the
// first has to be saved and out of scope by then.
struct GameRun : AppRun {
    explicit GameRun(const std::string& folder) : AppRun(folder) {
        Store();
        object = GameSaveData::Create(world);
        world.Frame(FRAME);  // first active: the cached values load
    }
    GameSaveData& Data() { return *GameSaveData::Instance(); }
    ff::GameObject* object = nullptr;
};

TEST(GameSaveData, FreshInstallReadsTheDefaults) {
    TempFolder tmp;
    LogCapture log;
    GameRun run(tmp.path());
    ASSERT_NE(run.object, nullptr);
    EXPECT_EQ(run.object->name(), "GameSaveData");
    // Calling Create again hands back the existing object, so there is no second copy with its own
    // cached values.
    EXPECT_EQ(GameSaveData::Create(run.world), run.object);  // only the first call creates
    GameSaveData& d = run.Data();
    EXPECT_EQ(d.ConfigBoardWidth(), 1);
    EXPECT_EQ(d.ConfigDifficulty(), 1);
    EXPECT_EQ(d.ConfigTheme(), 0);
    EXPECT_EQ(d.TotalWonNum(), 0);
    EXPECT_EQ(d.TotalLostNum(), 0);
    EXPECT_FALSE(d.IsReviewed());
}

TEST(GameSaveData, SettersWriteTheirOwnKeysOnly) {
    TempFolder tmp;
    LogCapture log;
    {
        GameRun run(tmp.path());
        GameSaveData& d = run.Data();
        LocalSaveData& store = *LocalSaveData::Instance();
        // Written past GameSaveData on purpose: the cached total does not know of it until the
        // Reset below reads the store again.
        store.SetInt("WONN", 6);
        d.Reset();
        d.SetTotalLostNum(4);
        // Numbers are kept as text, so 4 reads back as "4". Setting the losses must also leave the
        // wins at 6.
        EXPECT_EQ(store.GetString("LOST", ""), "4");
        EXPECT_EQ(store.GetString("WONN", ""), "6");
        EXPECT_EQ(d.TotalWonNum(), 6);

        d.SetConfigBoardWidth(2);
        d.SetConfigDifficulty(3);
        d.SetConfigTheme(1);
        d.SetTotalWonNum(7);
        d.SetIsReviewed(true);
        EXPECT_EQ(store.GetString("REVW", ""), "1");
        EXPECT_TRUE(d.IsReviewed());
        d.SetIsReviewed(false);
        EXPECT_EQ(store.GetString("REVW", ""), "0");
        d.SetIsReviewed(true);

        // Reset before any save gives back what was just set: the store holds it in memory
        d.Reset();
        EXPECT_EQ(d.ConfigBoardWidth(), 2);
        EXPECT_EQ(d.TotalLostNum(), 4);
        // Losing the focus writes the store to its file. Without it the next run would find none
        // of these values.
        run.world.NotifyApplicationFocus(false);
    }
    GameRun next(tmp.path());
    GameSaveData& d = next.Data();
    EXPECT_EQ(d.ConfigBoardWidth(), 2);
    EXPECT_EQ(d.ConfigDifficulty(), 3);
    EXPECT_EQ(d.ConfigTheme(), 1);
    EXPECT_EQ(d.TotalWonNum(), 7);
    EXPECT_EQ(d.TotalLostNum(), 4);
    EXPECT_TRUE(d.IsReviewed());
}

TEST(GameSaveData, TheTipsKeysStayOutOfASaveUntilTheyChangeAndThenComeBack) {
    TempFolder tmp;
    LogCapture log;
    {
        GameRun run(tmp.path());
        GameSaveData& d = run.Data();
        LocalSaveData& store = *LocalSaveData::Instance();
        // a save from before the tips: hints on, nothing seen, and neither key written by reading it
        EXPECT_TRUE(d.ConfigHints());
        EXPECT_EQ(d.TipsSeen(), 0);
        d.Reset();
        EXPECT_FALSE(store.HasKey(GameSaveData::CONFIG_HINTS_KEY));
        EXPECT_FALSE(store.HasKey(GameSaveData::TIPS_SEEN_KEY));

        // The value is a set of bits, here 5, and has to come back whole. All three values set
        // here differ from their defaults, so the next run cannot pass by falling back to them.
        d.SetTipsSeen(0b101);
        d.SetHintDone(true);
        d.SetConfigHints(false);
        run.world.NotifyApplicationFocus(false);
    }
    {
        GameRun next(tmp.path());
        GameSaveData& d = next.Data();
        EXPECT_FALSE(d.ConfigHints());
        EXPECT_EQ(d.TipsSeen(), 0b101);
        // Restarting puts all three back together: hints on, no tip seen, hint not done.
        d.RestartHints();
        EXPECT_TRUE(d.ConfigHints());
        EXPECT_EQ(d.TipsSeen(), 0);
        EXPECT_FALSE(d.HintDone());
        next.world.NotifyApplicationFocus(false);
    }
    // A third run is needed because the file already held the changed values. Going back to a
    // default has to reach the file too, or the old false and 5 would return.
    GameRun last(tmp.path());
    EXPECT_TRUE(last.Data().ConfigHints());
    EXPECT_EQ(last.Data().TipsSeen(), 0);
    EXPECT_FALSE(last.Data().HintDone());
}

// A value has to parse as a whole: "3x" gives the default 0 and not 3, "wide" gives the default
// width 1, and "yes" does not count as true.
TEST(GameSaveData, UnparsableStoredValuesReadAsDefaults) {
    TempFolder tmp;
    LogCapture log;
    GameRun run(tmp.path());
    LocalSaveData& store = *LocalSaveData::Instance();
    store.SetString("CBWD", "wide");
    store.SetString("WONN", "3x");
    store.SetString("REVW", "yes");
    run.Data().Reset();
    EXPECT_EQ(run.Data().ConfigBoardWidth(), 1);
    EXPECT_EQ(run.Data().TotalWonNum(), 0);
    EXPECT_FALSE(run.Data().IsReviewed());
}

TEST(GameSaveData, SurvivesSceneLoads) {
    TempFolder tmp;
    LogCapture log;
    GameRun run(tmp.path());
    run.world.RegisterScene("Other", [](ff::World& w) { w.CreateObject("Thing"); });
    ASSERT_TRUE(run.world.LoadSceneNow("Other"));
    run.world.Frame(FRAME);
    ASSERT_NE(GameSaveData::Instance(), nullptr);
    // Getting the same pointer back shows that the object itself outlived the scene change and was
    // not made anew.
    EXPECT_EQ(GameSaveData::Create(run.world), run.object);
}

// A store that answers when the test says so (there is no app store on this machine).
class ScriptedStore : public ff::StoreReview {
public:
    // Both operations are shared with whoever asked for them, so the test can complete one later
    // and the manager sees the result on the object it already holds.
    std::shared_ptr<ff::StoreReviewOperation> request = std::make_shared<ff::StoreReviewOperation>();
    std::shared_ptr<ff::StoreReviewOperation> launch = std::make_shared<ff::StoreReviewOperation>();
    // Stays empty until a launch is asked for, so an empty string also tells that none was.
    std::string launchedWith;

    std::unique_ptr<ff::StoreReviewClient> CreateClient() override { return std::make_unique<Client>(*this); }

private:
    // The client keeps only a reference and answers from the store's own operations, so each
    // client of one store sees the same request and launch.
    struct Client : ff::StoreReviewClient {
        explicit Client(ScriptedStore& s) : store(s) {}
        std::shared_ptr<ff::StoreReviewOperation> RequestReviewFlow() override { return store.request; }
        std::shared_ptr<ff::StoreReviewOperation> LaunchReviewFlow(const std::string& token) override {
            store.launchedWith = token;
            return store.launch;
        }
        ScriptedStore& store;
    };
};

// Runs once with no review service and once with the plain base service. Both have to end with an
// error in the first frame, so a caller waiting for the end is not held up.
TEST(ReviewManager, OnADesktopItEndsAtOnceWithAnError) {
    for (bool provided : {false, true}) {
        LogCapture log;
        ff::World world;
        ff::StoreReview desktop;
        if (provided) world.Provide<ff::StoreReview>(&desktop);
        ReviewManager& review = world.CreateObject("Master").AddComponent<ReviewManager>();
        EXPECT_FALSE(review.IsEnd());
        world.Frame(FRAME);
        EXPECT_TRUE(review.IsEnd()) << provided;
        EXPECT_TRUE(review.HasError()) << provided;
    }
}

TEST(ReviewManager, RequestTimesOutAfterTwoSeconds) {
    LogCapture log;
    ff::World world;
    ScriptedStore store;
    world.Provide<ff::StoreReview>(&store);
    ReviewManager& review = world.CreateObject("Master").AddComponent<ReviewManager>();
    int frames = 0;
    // The frame limit, nearly 17 seconds of game time, keeps a manager that never ends from
    // hanging the test.
    while (!review.IsEnd() && frames < 1000) {
        world.Frame(FRAME);
        ++frames;
    }
    EXPECT_TRUE(review.HasError());
    // Three frames, 0.05 s, are allowed either way, since the wait is counted in whole frames.
    EXPECT_NEAR(frames * FRAME, ReviewManager::WAIT_TIME, 3 * FRAME);
    EXPECT_EQ(store.launchedWith, "");  // never launched
}

TEST(ReviewManager, LaunchesWithTheTokenAndWaitsForIt) {
    LogCapture log;
    ff::World world;
    ScriptedStore store;
    world.Provide<ff::StoreReview>(&store);
    ReviewManager& review = world.CreateObject("Master").AddComponent<ReviewManager>();
    for (int i = 0; i < 10; ++i) world.Frame(FRAME);
    store.request->Complete(0, "info-token");
    // Five seconds pass here. The manager must still be waiting at the end of them, as the time
    // limit covers the request alone.
    for (int i = 0; i < 300; ++i) world.Frame(FRAME);  // launching has no time limit
    EXPECT_EQ(store.launchedWith, "info-token");
    EXPECT_FALSE(review.IsEnd());
    store.launch->Complete(0);
    // The manager notices a completed operation while a frame runs, not inside Complete, so one
    // more frame is due before the checks.
    world.Frame(FRAME);
    EXPECT_TRUE(review.IsEnd());
    EXPECT_FALSE(review.HasError());
}

TEST(ReviewManager, FailedLaunchEndsWithAnError) {
    LogCapture log;
    ff::World world;
    ScriptedStore store;
    // Both answers are ready before the manager's first frame, so request, launch and failure all
    // pass within that one frame. Code 0 is success, and the 3 given to the launch is an error.
    store.request->Complete(0, "t");
    store.launch->Complete(3);
    world.Provide<ff::StoreReview>(&store);
    ReviewManager& review = world.CreateObject("Master").AddComponent<ReviewManager>();
    world.Frame(FRAME);
    EXPECT_TRUE(review.IsEnd());
    EXPECT_TRUE(review.HasError());
}

TEST(ReviewManager, DelayEndsAfterTheWaitTime) {
    LogCapture log;
    ff::World world;
    ScriptedStore store;  // the review attempt itself never finishes here
    world.Provide<ff::StoreReview>(&store);
    ReviewManager& review = world.CreateObject("Master").AddComponent<ReviewManager>();
    world.Frame(FRAME);
    store.request->Complete(0, "t");  // now launching, forever
    world.Frame(FRAME);
    // The launch never completes in this test, so only this delay can bring about the end. The
    // frames are counted from here, without the two that came before.
    review.StartRoutine(review.CoDelay());
    int frames = 0;
    while (!review.IsEnd() && frames < 1000) {
        world.Frame(FRAME);
        ++frames;
    }
    EXPECT_NEAR(frames * FRAME, ReviewManager::WAIT_TIME, 2 * FRAME);
}

TEST(GameAnalytics, MatchEventsReachTheAnalyticsFile) {
    TempFolder tmp;
    ff::World world;
    ProjectName::GameAnalytics::GameStarted(world);  // no service: dropped quietly
    ff::Analytics analytics{ff::DataFolder(tmp.path())};
    world.Provide<ff::Analytics>(&analytics);
    ProjectName::GameAnalytics::GameStarted(world);
    ProjectName::GameAnalytics::GameFinished(world, false);
    auto r = ff::ReadWholeFile(tmp.path() + "/analytics.jsonl");
    ASSERT_TRUE(r) << r.error();
    std::istringstream in(r.value());
    std::string first, second, third;
    std::getline(in, first);
    std::getline(in, second);
    // Exactly two lines may exist, one JSON object each. A third would mean that the event sent
    // before the service was provided had been kept and written later.
    EXPECT_FALSE(std::getline(in, third));
    EXPECT_EQ(nlohmann::json::parse(first)["event"], "game_started");
    const auto finished = nlohmann::json::parse(second);
    EXPECT_EQ(finished["event"], "game_finished");
    // The false passed to GameFinished comes out as levelComplete, and the score is written as 0.
    EXPECT_EQ(finished["levelComplete"], false);
    EXPECT_EQ(finished["score"], 0);
}

}  // namespace
