// What a recording keeps so that its replay feeds the game the same values: exact positions, the real
// mouse, the screen, the seed and the frame times; and what a replay does with a header that does not fit.
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/TouchRecording.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/FileIO.h"
#include "scenes/GameContent.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ff {
namespace {

namespace fs = std::filesystem;

// The tests feed a World and its Input by hand, keep what the game could read after each frame,
// then load the written file into a fresh World and Input and compare the two. Touches are
// injected directly, or real mouse and window events go through SDL's queue, which the
// RecordingOnSdl fixture sets up. The last tests hand a recording to a whole Engine, or header
// text to the parser alone. A recording starts before the first frame and is stopped before its
// file is loaded. Each test works in a temporary folder that goes away with its TempDir.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal; the path is then taken from the same buffer.
        char pattern[] = "/tmp/ff-recording-XXXXXX";
        path = ::mkdtemp(pattern) ? fs::path(pattern) : fs::temp_directory_path();
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// What the game can read of one frame's pointer input.
struct Read {
    // The phase as an int, then the position, in the order Input lists the touches. Finger numbers
    // are not kept, so a comparison of two Reads does not see them.
    std::vector<std::pair<int, Vec2>> touches;
    bool down, held, up;
    Vec2 mouse;
    friend bool operator==(const Read&, const Read&) = default;
};

Read read(const Input& input) {
    // The braces fill Read in its declaration order. Three bools stand side by side there, so
    // reordering the fields would swap them here without a compile error.
    Read r{{}, input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0), input.mousePosition()};
    for (const Touch& t : input.touches()) r.touches.emplace_back(int(t.phase), t.position);
    return r;
}

// Plays the file into a fresh world and input, frame by frame.
std::vector<Read> replay(const std::string& file, Screen& screen, size_t frames) {
    const TouchScript script = LoadTouchScript(file);
    // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_TRUE(script.ok()) << script.error;
    World world;
    world.time().SetFixedStep(true);
    // Input holds to the World and the Screen it is given, so it is declared after the World and
    // destroyed before it.
    Input input(world, screen);
    input.SetScript(script.touches);
    std::vector<Read> out;
    // One read after each frame, as the live side does it, so again[i] and live[i] are the same
    // frame. The caller passes the live count, which makes both lists equally long.
    for (size_t i = 0; i < frames; ++i) {
        world.Frame();
        out.push_back(read(input));
    }
    return out;
}

TEST(Recording, PositionsOffThePixelGridComeBackAsTheVeryFloatsTheGameRead) {
    TempDir dir;
    World world;
    world.time().SetFixedStep(true);
    Screen screen;
    screen.SetSize(540, 960);
    Input input(world, screen);
    const std::string file = dir / "drag.json";
    ASSERT_EQ(input.StartRecording(file).error(), "");

    // a drag that ends a tenth of a pixel above the bottom edge: 960 - 0.1 is not exact in a float
    const Vec2 points[] = {{270.3f, 288.7f}, {101.01f, 37.3f}, {3.3f, 0.1f}, {539.93f, 959.97f}, {0.001f, 480.4f}};
    std::vector<Read> live;
    // The touch waits until the next Frame(), so it is injected first and read afterwards. Began
    // gives live[0], the four moves live[1] to live[4], and the release live[5].
    input.InjectTouch(0, TouchPhase::Began, points[0]);
    world.Frame();
    live.push_back(read(input));
    for (size_t i = 1; i < std::size(points); ++i) {
        input.InjectTouch(0, TouchPhase::Moved, points[i]);
        world.Frame();
        live.push_back(read(input));
    }
    // The release is at points[2], away from the last move at points[4], so the recording has to
    // carry a position of its own for it.
    input.InjectTouch(0, TouchPhase::Ended, points[2]);
    world.Frame();
    live.push_back(read(input));
    ASSERT_EQ(input.StopRecording().error(), "");

    const std::vector<Read> again = replay(file, screen, live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        // Equality here is exact, with no tolerance: the replay must give back the value the game
        // read, even where that value is not quite the one injected. The messages count frames
        // from 1, as the World does.
        ASSERT_EQ(again[i].touches, live[i].touches) << "frame " << i + 1;
        EXPECT_EQ(again[i].mouse, live[i].mouse) << "frame " << i + 1;
    }
    // and what was read is within a grid step of what was touched
    EXPECT_NEAR(live[2].touches[0].second.y, 0.1f, 1.0f / Input::GRID_STEPS);
}

class RecordingOnSdl : public ::testing::Test {
protected:
    // The 0 passed to setenv leaves a driver already chosen in the environment alone. The variable
    // must be set before SDL_Init, which reads it to pick the driver.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops whatever starting SDL has queued, so that a test's first frame sees only the
        // events the test pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        screen.SetSize(540, 960);
    }
    void TearDown() override { SDL_Quit(); }
    // SDL_Event is a union, so the type decides which member to fill; any type but motion is
    // written as a left button event. A failed ASSERT in here returns from push only, and the test
    // itself runs on.
    static void push(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    Screen screen;
};

TEST_F(RecordingOnSdl, TheRealMouseIsRecordedAsTheFirstFingerAndReplaysAsTheSameButton) {
    TempDir dir;
    const std::string file = dir / "mouse.json";
    std::vector<Read> live;
    {
        // This scope ends the live World and Input before the replay builds its own pair.
        World world;
        world.time().SetFixedStep(true);
        Input input(world, screen);
        ASSERT_EQ(input.StartRecording(file).error(), "");
        // Each call adds one entry to live. In order they are: 0 hover, 1 press, 2 move, 3 still,
        // 4 release, 5 second press, 6 second release, 7 idle.
        auto frame = [&] {
            world.Frame();
            live.push_back(read(input));
        };
        push(SDL_MOUSEMOTION, 10, 10);  // hovering: nothing the game reads
        frame();
        push(SDL_MOUSEBUTTONDOWN, 100, 60);
        push(SDL_MOUSEMOTION, 110, 70);  // same frame: the press is read at the last position
        frame();
        push(SDL_MOUSEMOTION, 140, 90);
        frame();
        frame();  // held still
        push(SDL_MOUSEBUTTONDOWN, 400, 400, SDL_TOUCH_MOUSEID);  // made from a finger: not the mouse's
        push(SDL_MOUSEBUTTONUP, 150, 95);
        // The release and this press come before the same frame, but one frame shows only the
        // release: live[4] is up and live[5] is down.
        push(SDL_MOUSEBUTTONDOWN, 150, 95);  // a second click waits for the next frame
        frame();
        // Pushed before the frame that reads the waiting press, so this release is itself put off
        // by one frame and shows in live[6].
        push(SDL_MOUSEBUTTONUP, 150, 95);
        frame();
        frame();
        frame();
        ASSERT_EQ(input.StopRecording().error(), "");
    }
    // The replay must get its input from the file alone, so nothing pushed above may still be
    // waiting in the queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const TouchScript script = LoadTouchScript(file);
    ASSERT_TRUE(script.ok()) << script.error;
    for (const ScriptedTouch& t : script.touches) EXPECT_EQ(t.finger, 0);
    const std::vector<Read> again = replay(file, screen, live.size());
    ASSERT_EQ(again.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(again[i].down, live[i].down) << "frame " << i + 1;
        EXPECT_EQ(again[i].held, live[i].held) << "frame " << i + 1;
        EXPECT_EQ(again[i].up, live[i].up) << "frame " << i + 1;
        // The mouse position is compared only while the button is held or released. A hover, such
        // as the one at 10,10, is not required to come back.
        if (live[i].held || live[i].up) {
            EXPECT_EQ(again[i].mouse, live[i].mouse) << "frame " << i + 1;
        }
    }
    // Without this the comparisons above would also pass if neither run had seen a click, all
    // flags being false on both sides.
    EXPECT_TRUE(live[1].down && live[4].up && live[5].down && live[6].up) << "the clicks were seen live";
}

struct FocusSeen : Component {
    std::vector<std::pair<uint64_t, bool>> seen;
    // Notes the World's frame count at the moment of the call, so the test checks when a change
    // arrives as well as its direction.
    void OnApplicationFocus(bool focused) override { seen.emplace_back(time().frameCount(), focused); }
};

TEST_F(RecordingOnSdl, FocusChangesAreRecordedAndAReplayDeliversThemInTheirFrames) {
    TempDir dir;
    const std::string file = dir / "focus.json";
    std::vector<std::pair<uint64_t, bool>> live;
    {
        World world;
        world.time().SetFixedStep(true);
        auto& seen = world.CreateObject("seen").AddComponent<FocusSeen>();
        Input input(world, screen);
        ASSERT_EQ(input.StartRecording(file).error(), "");
        world.Frame();
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        // Pushed after frame 1 has run, so it is delivered in frame 2. SDL copies the event into
        // its queue, which is why the same variable can be changed and pushed again below.
        SDL_PushEvent(&e);
        world.Frame();  // frame 2: the game pauses
        world.Frame();
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&e);
        world.Frame();  // frame 4: back
        ASSERT_EQ(input.StopRecording().error(), "");
        // seen refers to a component inside the World, which ends with this block, so its list is
        // copied out first.
        live = seen.seen;
    }
    ASSERT_EQ(live, (std::vector<std::pair<uint64_t, bool>>{{2, false}, {4, true}}));
    const Result<RecordingHeader> header = LoadRecordingHeader(file);
    ASSERT_TRUE(header.ok()) << header.error();
    EXPECT_EQ(header.value().focus, live);

    World world;
    world.time().SetFixedStep(true);
    auto& seen = world.CreateObject("seen").AddComponent<FocusSeen>();
    Input input(world, screen);
    // Focus changes are kept in the header, apart from the touches, and are given to Input by a
    // call of their own.
    input.SetFocusScript(header.value().focus);
    // One frame more than the last change needs, so a change delivered twice or too late would
    // show in the list.
    for (int i = 0; i < 5; ++i) world.Frame();
    EXPECT_EQ(seen.seen, live);
    EXPECT_TRUE(input.focused());
}

TEST(Recording, TheHeaderKeepsScreenSeedAndFrameTimesAndAReplayRunsWithThem) {
    TempDir dir;
    const std::string file = dir / "window.json";
    const std::vector<float> deltas = {0.0171f, 0.0158f, 0.0334f, 0.0166f};
    {
        World world;  // a window's variable step
        Screen screen;
        screen.SetSize(540, 960);
        world.randomStreams().Seed(77);
        Input input(world, screen);
        ASSERT_EQ(input.StartRecording(file).error(), "");
        input.InjectTouch(0, TouchPhase::Began, {200, 300});
        // Four frames of different lengths, given to the World by hand.
        for (float d : deltas) world.Frame(d);
        ASSERT_EQ(input.StopRecording().error(), "");
    }
    const Result<RecordingHeader> header = LoadRecordingHeader(file);
    ASSERT_TRUE(header.ok()) << header.error();
    EXPECT_EQ(header.value().screenWidth, 540);
    EXPECT_EQ(header.value().screenHeight, 960);
    EXPECT_EQ(header.value().seed, 77u);
    EXPECT_EQ(header.value().fixedStep, false);
    // steps[0] belongs to frame 1, so the four deltas cover frames 1 to 4.
    EXPECT_EQ(header.value().stepsFrom, 1u);
    // The floats must survive being written as text and read back without losing a bit.
    EXPECT_EQ(header.value().steps, deltas);
    ASSERT_TRUE(LoadTouchScript(file).ok()) << "a recording is still a touch script";

    // headless, unseeded: the recording's seed and its frame times, then the fixed step
    LaunchOptions o = HeadlessLaunch(dir / "data");
    o.inputFile = file;
    o.playOn = true;  // on past the recording's end, where the fixed step takes over
    fs::create_directories(o.dataDir);
    Engine engine(Flankfall::MakeGameContent());
    const ff::Result<void> started = engine.Start(o);
    ASSERT_TRUE(started) << started.error();
    // No seed was set in the options, so 77 can only have come from the file.
    EXPECT_EQ(engine.session().options().seed, 77u);
    for (float d : deltas) {
        ASSERT_TRUE(engine.Step());
        EXPECT_EQ(engine.world().time().unscaledDeltaTime(), d);
    }
    // The fifth step is past the four recorded times, so the frame length changes from 0.0166 to
    // the fixed one.
    ASSERT_TRUE(engine.Step());
    EXPECT_EQ(engine.world().time().unscaledDeltaTime(), Time::FIXED_DELTA);
    const ff::Result<void> finished = engine.Finish();
    EXPECT_TRUE(finished) << finished.error();
}

TEST(Recording, AReplayOnAnotherScreenIsRefusedWithTheSizeToUse) {
    TempDir dir;
    const std::string file = dir / "phone.json";
    ASSERT_TRUE(WriteFileAtomic(file, R"({"screen":[1080,2340],"seed":3,"fixedStep":true,"touches":[
        {"frame":4,"finger":0,"phase":"began","x":540,"y":1600}]})"));
    LaunchOptions o = HeadlessLaunch(dir / "data");
    o.inputFile = file;
    fs::create_directories(o.dataDir);
    {
        // The refused engine is gone before the second one starts on the same data folder.
        Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(o);
        EXPECT_FALSE(started);
        EXPECT_NE(started.error().find("1080x2340"), std::string::npos) << started.error();
        EXPECT_NE(started.error().find("--screen 1080x2340"), std::string::npos) << started.error();
    }
    o.screenWidth = 1080;
    o.screenHeight = 2340;
    o.seed = 4;  // another seed is allowed, with a warning
    // The capture has to exist before Start, which is where the warning is logged.
    ScopedLogCapture log;
    Engine engine(Flankfall::MakeGameContent());
    const ff::Result<void> started = engine.Start(o);
    EXPECT_TRUE(started) << started.error();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "--seed 3")) << "the warning names the recorded seed";
    // The seed given in the options wins over the file's 3.
    EXPECT_EQ(engine.session().options().seed, 4u);
    const ff::Result<void> finished = engine.Finish();
    EXPECT_TRUE(finished) << finished.error();
}

TEST(Recording, HeaderMembersOfTheWrongKindAreNamedAndAPlainScriptHasNone) {
    const Result<RecordingHeader> plain = ParseRecordingHeader(R"({"touches":[]})", "plain.json");
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_FALSE(plain.value().hasScreen() || plain.value().seed || plain.value().fixedStep);
    EXPECT_TRUE(plain.value().steps.empty());

    struct Bad {
        const char* text;
        const char* member;
    };
    // Each text breaks one member only, so the error can be held to that name. By these cases a
    // hash in checks needs sixteen hex digits ("00ff" is too short, a final g is no digit), and
    // the frames in focus and checks may not run backwards, as 9 then 5 does.
    const Bad cases[] = {
        {R"({"screen":[0,960],"touches":[]})", "screen"},
        {R"({"screen":[540],"touches":[]})", "screen"},
        {R"({"screen":"540x960","touches":[]})", "screen"},
        {R"({"screen":[540.5,960],"touches":[]})", "screen"},
        {R"({"seed":-1,"touches":[]})", "seed"},
        {R"({"seed":1.5,"touches":[]})", "seed"},
        {R"({"fixedStep":1,"touches":[]})", "fixedStep"},
        {R"({"stepsFrom":0,"steps":[0.016],"touches":[]})", "stepsFrom"},
        {R"({"steps":[0.016,-0.01],"touches":[]})", "steps"},
        {R"({"steps":[0.016,5.0],"touches":[]})", "steps"},
        {R"({"steps":[0.016,null],"touches":[]})", "steps"},
        {R"({"steps":0.016,"touches":[]})", "steps"},
        {R"({"focus":[[5,"no"]],"touches":[]})", "focus"},
        {R"({"focus":[[9,false],[5,true]],"touches":[]})", "focus"},
        {R"({"focus":{"5":false},"touches":[]})", "focus"},
        {R"({"checks":[[60,"00ff"]],"touches":[]})", "checks"},
        {R"({"checks":[[60,"00000000000000fg"]],"touches":[]})", "checks"},
        {R"({"checks":[[120,"0000000000000001"],[60,"0000000000000002"]],"touches":[]})", "checks"},
    };
    for (const Bad& c : cases) {
        const Result<RecordingHeader> r = ParseRecordingHeader(c.text, "rec.json");
        EXPECT_FALSE(r.ok()) << c.text;
        // The name is looked for with its quotes, so an error about "stepsFrom" cannot pass for
        // one about "steps".
        EXPECT_NE(r.error().find(std::string("\"") + c.member + "\""), std::string::npos) << r.error();
        // rfind with position 0 tests only the start of the text, so the message must begin with
        // the file's name.
        EXPECT_EQ(r.error().rfind("rec.json", 0), 0u) << r.error();
    }
    // Valid JSON that is not an object is refused, and so is text cut off in the middle.
    EXPECT_FALSE(ParseRecordingHeader("[1,2]", "rec.json").ok());
    EXPECT_FALSE(ParseRecordingHeader("{\"touches\":", "rec.json").ok());
}

}  // namespace
}  // namespace ff
