// The whole application, driven as the command line drives it: start-up, the logo handing over to the
// match scene, the dump, the screenshot, quitting, and refusing bad files before anything starts.
#include "framework/InputManager.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/app/Session.h"
#include "scenes/GameContent.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ff {
namespace {

namespace fs = std::filesystem;

// Gives every test a folder of its own, named after the test and the process id, and keeps
// whatever the run writes below it: save data, dumps, scripts and pictures. The usual course of a
// test is Options, a few fields changed, Start, Run or Step, then Finish, and only then a look at
// the files.
struct EngineFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // one folder per process: the same tests may be running in other checkouts on this machine
        dir = fs::temp_directory_path() /
              ("ff-engine-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
        // A crashed run skips TearDown, and process ids come round again, so an old folder of the
        // same name may still hold a save or a picture. Removing a folder that does not exist is
        // no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The save data goes one level down, in "data", apart from the files the tests name
    // themselves. The fixture does not create that folder.
    LaunchOptions Options(VideoMode video) const {
        return HeadlessLaunch((dir / "data").string(), video);
    }
    // Reads one JSON value per line. A file that cannot be opened gives an empty list, so callers
    // check the size before using front() or back(); a blank or cut-off line makes parse throw,
    // which fails the test.
    std::vector<nlohmann::json> DumpLines(const fs::path& file) const {
        std::ifstream in(file);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(EngineFixture, LogoHandsOverToTheMatchSceneAndQuitSaves) {
    LaunchOptions o = Options(VideoMode::None);
    // At 60 frames to the second this is 7 s, which leaves about 2 s for the match scene after the
    // logo.
    o.frames = 420;
    o.dumpFile = (dir / "d.jsonl").string();
    o.dumpEvery = 60;
    Engine engine(Flankfall::MakeGameContent());
    const ff::Result<void> started = engine.Start(o);
    ASSERT_TRUE(started) << started.error();
    // Start alone must bring up the first scene: no frame has been run yet.
    EXPECT_EQ(engine.world().sceneName(), "Logo");
    engine.Run();
    const ff::Result<void> finished = engine.Finish();
    ASSERT_TRUE(finished) << finished.error();

    const auto lines = DumpLines(o.dumpFile);
    // 420 / 60 gives 7 regular lines, and the one at exit makes 8.
    ASSERT_EQ(lines.size(), 8u);  // every 60 frames, and one at exit
    EXPECT_EQ(lines.front()["scene"], "Logo");
    EXPECT_EQ(lines.back()["scene"], "Flankfall");  // fade in 1 s, hold 3 s, fade out 1 s: about 5 s
    EXPECT_EQ(lines.back()["frame"], 420);
    // Only the presence of the match's own fields is asked for; their values depend on the play.
    for (const char* field : {"mode", "board", "tileScore", "winner"}) EXPECT_TRUE(lines.back().contains(field));
    // quitting is an ordinary quit: the save store writes its file
    EXPECT_TRUE(fs::exists(dir / "data" / "where.bytes"));
}

TEST_F(EngineFixture, OffscreenScreenshotOfTheRequestedFrame) {
    LaunchOptions o = Options(VideoMode::Offscreen);
    o.screenWidth = 270;
    o.screenHeight = 480;
    o.skipLogo = true;
    o.frames = 12;
    o.screenshotFile = (dir / "s.png").string();
    // Must not be above the frame count: frame 10 of 12 is reached, while the next test asks for
    // frame 10 of 5.
    o.screenshotFrame = 10;
    Engine engine(Flankfall::MakeGameContent());
    const ff::Result<void> started = engine.Start(o);
    ASSERT_TRUE(started) << started.error();
    engine.Run();
    const ff::Result<void> finished = engine.Finish();
    ASSERT_TRUE(finished) << finished.error();
    std::ifstream png(o.screenshotFile, std::ios::binary);
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and name (4 bytes each),
    // so the width starts at byte 16 and the height at byte 20. 24 bytes cover both, and a shorter
    // file fails the read.
    std::vector<unsigned char> head(24);
    ASSERT_TRUE(png.read(reinterpret_cast<char*>(head.data()), 24));
    EXPECT_EQ(head[1], 'P');
    // PNG integers are big-endian. A width of 270 is stored as 0, 0, 1, 14, and 1 * 256 + 14 =
    // 270.
    const auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), 270);
    EXPECT_EQ(be32(20), 480);
}

TEST_F(EngineFixture, AScreenshotThatWasNeverTakenFailsTheRun) {
    // a run that stops before the asked-for frame, or has no renderer, must not end as a success
    struct Case {
        const char* what;
        VideoMode video;
        // A piece of the error Finish must give, so that each case fails for its own reason and
        // not for the other's.
        const char* mentions;
    };
    for (const Case& c : {Case{"ends too early", VideoMode::Offscreen, "before frame 10"},
                          Case{"no rendering", VideoMode::None, "nothing was rendered"}}) {
        SCOPED_TRACE(c.what);
        LaunchOptions o = Options(c.video);
        o.screenWidth = 90;
        o.screenHeight = 160;
        o.skipLogo = true;
        // Too few frames in both cases, yet the run without a renderer must name the missing
        // rendering as its reason.
        o.frames = 5;
        o.screenshotFile = (dir / "s.png").string();
        o.screenshotFrame = 10;
        Engine engine(Flankfall::MakeGameContent());
        // Starting succeeds here; the missing picture is reported by Finish.
        const ff::Result<void> started = engine.Start(o);
        ASSERT_TRUE(started) << started.error();
        engine.Run();
        const ff::Result<void> finished = engine.Finish();
        EXPECT_FALSE(finished);
        EXPECT_NE(finished.error().find(c.mentions), std::string::npos) << finished.error();
        // Not even an empty file may stay behind. Both cases share this path, so a leftover from
        // the first would also fail the second.
        EXPECT_FALSE(fs::exists(o.screenshotFile));
    }
}

// A scripted tap reaches the input manager whichever pass runs: the mouse pass of a desktop, or the
// touch pass with --touch.
TEST_F(EngineFixture, ScriptedTapDrivesEitherInputPass) {
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before Start reads it.
    std::ofstream(dir / "tap.json") << R"({"touches":[
        {"frame":30,"finger":0,"phase":"began","x":100,"y":900},
        {"frame":32,"finger":0,"phase":"ended","x":100,"y":900}]})";
    for (bool touchPass : {false, true}) {
        SCOPED_TRACE(touchPass ? "touch pass" : "mouse pass");
        LaunchOptions o = Options(VideoMode::None);
        o.inputFile = (dir / "tap.json").string();
        o.touch = touchPass;
        Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(o);
        ASSERT_TRUE(started) << started.error();
        std::vector<std::string> seen;
        // Goes two frames past the release at 32, so a touch that lingered would add entries to
        // the list.
        for (int frame = 1; frame <= 34; ++frame) {
            engine.Step();
            const BaseSystem::InputManager* input = BaseSystem::InputManager::instance();
            ASSERT_NE(input, nullptr);
            if (const BaseSystem::TouchInfo* t = input->GetTouchInfo(0)) {
                seen.push_back(std::to_string(frame) + (t->IsBegan() ? ":began" : t->IsEnded() ? ":ended" : ":held"));
                if (t->IsBegan()) {
                    EXPECT_EQ(t->position(), Vec2(100, 900));       // touch space: top-left, as scripted
                    // The same point seen from the other edge: 900 down from the top and 60 up
                    // from the bottom make a height of 960.
                    EXPECT_EQ(t->nativePosition(), Vec2(100, 60));  // the platform's bottom-left pixels
                }
            }
        }
        // Frame 31 has no line in the script: the finger counts as held until its "ended".
        // Comparing the whole list also catches a phase that is reported twice or a frame late.
        EXPECT_EQ(seen, (std::vector<std::string>{"30:began", "31:held", "32:ended"}));
        const ff::Result<void> finished = engine.Finish();
        ASSERT_TRUE(finished) << finished.error();
    }
}

// Each block has one fault and an engine of its own, which is destroyed after the refused Start
// without Run or Finish.
TEST_F(EngineFixture, BadFilesStopTheStartWithAReason) {
    {
        std::ofstream(dir / "bad.json") << "{\"touches\": [ {\"frame\": 1 ";
        LaunchOptions o = Options(VideoMode::None);
        o.inputFile = (dir / "bad.json").string();
        Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(o);
        EXPECT_FALSE(started);
        EXPECT_NE(started.error().find("bad.json"), std::string::npos) << started.error();
    }
    {
        LaunchOptions o = Options(VideoMode::None);
        // The parent folder is missing, so the dump cannot be opened, and Start must say so before
        // any frame is run.
        o.dumpFile = (dir / "no-such-folder" / "d.jsonl").string();
        Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(o);
        EXPECT_FALSE(started);
        EXPECT_NE(started.error().find("dump"), std::string::npos) << started.error();
    }
    {
        // An ordinary file stands where the data folder should be. Any non-empty reason will do
        // here.
        std::ofstream(dir / "plain-file") << "x";
        LaunchOptions o = Options(VideoMode::None);
        o.dataDir = (dir / "plain-file").string();
        Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(o);
        EXPECT_FALSE(started);
        EXPECT_FALSE(started.error().empty());
    }
    {
        LaunchOptions o = Options(VideoMode::Offscreen);
        o.screenshotFile = (dir / "no-such-folder" / "s.png").string();
        o.screenshotFrame = 1;
        Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(o);
        EXPECT_FALSE(started);
        EXPECT_NE(started.error().find("screenshot"), std::string::npos) << started.error();
    }
    // One never ends and the other reads as empty, so the refusal has to come from the kind of
    // file and not from its content.
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        // a device is refused at once rather than read for ever
        LaunchOptions o = Options(VideoMode::None);
        o.inputFile = device;
        Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(o);
        EXPECT_FALSE(started);
        EXPECT_NE(started.error().find("not a regular file"), std::string::npos) << started.error();
    }
    {
        LaunchOptions o = Options(VideoMode::None);
        o.language = "Klingon";
        Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(o);
        EXPECT_FALSE(started);
        EXPECT_NE(started.error().find("Klingon"), std::string::npos) << started.error();
    }
}

TEST_F(EngineFixture, MatchesLimitCountsReportedResults) {
    LaunchOptions o = Options(VideoMode::None);
    o.matches = 2;
    // Only a backstop: if the match limit did not work, the loop would still end, with a step
    // count that fails the check below.
    o.frames = 1000;
    o.dumpFile = (dir / "d.jsonl").string();
    Engine engine(Flankfall::MakeGameContent());
    const ff::Result<void> started = engine.Start(o);
    ASSERT_TRUE(started) << started.error();
    int steps = 0;
    // The Step that returns false is not counted. Results are reported after steps 10 and 20, the
    // next Step ends the loop, and steps stays at 20.
    while (engine.Step()) {
        if (++steps % 10 == 0) engine.session().ReportMatchResult();  // stands in for the match's own report
    }
    EXPECT_EQ(steps, 20);  // the run ends in the frame after the second result
    const ff::Result<void> finished = engine.Finish();
    ASSERT_TRUE(finished) << finished.error();
    EXPECT_EQ(DumpLines(o.dumpFile).size(), 3u);  // one per result, one at exit
}

}  // namespace
}  // namespace ff
