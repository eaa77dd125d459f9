// Nothing the game is given makes it hang: a fifo where a file should be, a replay that runs out.
#include "GameProcess.h"

#include <sys/stat.h>

#include <filesystem>

namespace faults {
namespace {

namespace fs = std::filesystem;

// A fifo blocks whoever opens it for reading until a writer comes; none ever does here.
TEST(Hangs, AFifoForTheTouchScriptOrAnAssetDoesNotStopTheStart) {
    TempFolder tmp;
    const std::string fifo = tmp / "touches.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        GameProcess game(Headless(tmp / "data", {"--input", fifo, "--frames", "10"}), tmp / "input.txt");
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.Wait(20), 2);
        const std::string said = game.Output();
        EXPECT_EQ(LineCount(said), 1u) << said;
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    }
    // an assets folder with a fifo in place of a scene file: the game warns and starts without it
    const std::string assets = tmp / "assets";
    fs::copy(FF_ASSETS_DIR, assets, fs::copy_options::recursive);
    fs::remove(assets + "/Scenes/Opponents.json");
    ASSERT_EQ(::mkfifo((assets + "/Scenes/Opponents.json").c_str(), 0600), 0);
    GameProcess game(Headless(tmp / "data", {"--frames", "30"}), tmp / "assets.txt",
                     [&] { ::setenv("FLANKFALL_ASSETS", assets.c_str(), 1); });
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.Wait(20), 0) << game.Output();
    EXPECT_NE(game.Output().find("Opponents.json"), std::string::npos) << game.Output();
}

// A recording holds one match; a replay asked for more meets a result that waits for a touch that will
// never come. It stops at the recording's end, says so, and fails the run (exit 1) for the matches it
// could not play; --play-on goes on, here into a match that ends on its own clock.
TEST(Hangs, AReplayStopsWhereItsRecordingEndsUnlessToldToPlayOn) {
    TempFolder tmp;
    const std::string recording = tmp / "r.json";
    {
        GameProcess record(Headless(tmp / "rec", {"--autoplay", "--seed", "4", "--matches", "1", "--record", recording}),
                           tmp / "record.txt");
        ASSERT_EQ(record.Wait(180), 0) << record.Output();
    }
    {
        GameProcess replay(Headless(tmp / "replay", {"--input", recording, "--matches", "2"}), tmp / "replay.txt");
        EXPECT_EQ(replay.Wait(180), 1) << (replay.Wait(0) == STILL_RUNNING ? "still playing at the deadline" : "");
        const std::string said = replay.Output();
        EXPECT_NE(said.find("the recording ends at frame"), std::string::npos) << said;
        EXPECT_NE(said.find("with 1 of the 2 matches asked for played"), std::string::npos) << said;
        // what it could play, it saved
        EXPECT_EQ(Count(ReadSave(tmp / "replay/where.bytes"), "WONN") + Count(ReadSave(tmp / "replay/where.bytes"), "LOST"),
                  Count(ReadSave(tmp / "rec/where.bytes"), "WONN") + Count(ReadSave(tmp / "rec/where.bytes"), "LOST"));
    }
    // a hand-written script: taps that start the match, then nothing
    std::string script = R"({"touches":[)";
    for (int frame = 60; frame <= 400; frame += 20) {
        script += (frame == 60 ? "" : ",") + std::string(R"({"frame":)") + std::to_string(frame) +
                  R"(,"finger":0,"phase":"began","x":270,"y":480},{"frame":)" + std::to_string(frame + 2) +
                  R"(,"finger":0,"phase":"ended","x":270,"y":480})";
    }
    script += "]}";
    ASSERT_TRUE(ff::WriteFileAtomic(tmp / "taps.json", script));
    GameProcess on(Headless(tmp / "on", {"--input", tmp / "taps.json", "--seed", "1", "--matches", "1", "--play-on",
                                         "--dump", tmp / "on.jsonl"}),
                   tmp / "on.txt");
    EXPECT_EQ(on.Wait(180), 0) << on.Output();
    EXPECT_NE(on.Output().find("the recording ends at frame 402; playing on"), std::string::npos) << on.Output();
    const std::vector<std::string> dump = WholeLines(tmp / "on.jsonl");
    ASSERT_FALSE(dump.empty());
    EXPECT_GT(nlohmann::json::parse(dump.front()).value("frame", 0), 402);
    EXPECT_EQ(nlohmann::json::parse(dump.front()).value("mode", ""), "Result");
}

}  // namespace
}  // namespace faults
