// The input service on real SDL (dummy video driver): finger and mouse events through Poll, the y flip
// to bottom-left pixels, quit / focus / resize, scripted touches, injection and recording.
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace ff {
namespace {

// Drives an Input through a World's frames and checks what a game would read back after each one.
// The first fixture starts SDL, queues hand-built events and lets world.Frame() turn them into
// touches, mouse state and world callbacks; the second leaves SDL off and feeds the same service
// from scripts and injected touches. Both keep a 540x960 Screen beside the world, so expected y
// values come from 960 minus the distance from the top. Events and injected touches must be queued
// before the Frame call that is meant to show them. Input holds on to the world and screen, so
// both fixtures destroy it first.
struct AppEvents : Component {
    int quits = 0;
    std::vector<bool> focus;
    void OnApplicationQuit() override { ++quits; }
    void OnApplicationFocus(bool f) override { focus.push_back(f); }
};

class InputOnSdl : public ::testing::Test {
protected:
    // The driver variable is set before SDL_Init because SDL picks its video driver there. The
    // last setenv argument of 0 keeps a driver that the environment already names.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR), 0) << SDL_GetError();
        // Starting the subsystems can queue events of its own. Dropping them means the first frame
        // sees only what the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        world.time().SetFixedStep(true);
        screen.SetSize(540, 960);
    }
    void TearDown() override {
        // Must come before SDL_Quit, so that the service is destroyed while SDL is still running.
        // Leaving it to the member destructors would be too late, as they run after TearDown.
        input.reset();
        SDL_Quit();
    }
    // Kept out of SetUp so that a test can prepare SDL first, as the real window test does.
    void start() { input = std::make_unique<Input>(world, screen); }

    // nx and ny are SDL's normalized finger coordinates, 0 to 1 from the top left corner. A failed
    // ASSERT returns from this helper only, so the calling test runs on, already marked as failed.
    static void pushFinger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // x and y are counted from the top left. windowID stays 0, so these events belong to no window
    // and the tests expect their coordinates to be taken as pixels unscaled.
    static void pushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // d1 and d2 carry the new width and height for a size change and are left at 0 for focus
    // events.
    static void pushWindow(Uint8 event, int d1 = 0, int d2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = d1;
        e.window.data2 = d2;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    World world;
    Screen screen;
    std::unique_ptr<Input> input;
};

// The world hands out the service without owning it: the fixture's pointer is the owner, and the
// lookup has to turn null as soon as that pointer is reset.
TEST_F(InputOnSdl, ProvidesItselfAndWithdrawsOnDestruction) {
    start();
    EXPECT_EQ(world.Get<Input>(), input.get());
    input.reset();
    EXPECT_EQ(world.Get<Input>(), nullptr);
    world.Frame();  // the hook is still registered but must not touch the gone service
}

TEST_F(InputOnSdl, FingerEventsBecomeTouchesInBottomLeftPixels) {
    start();
    pushFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    world.Frame();
    ASSERT_EQ(input->touchCount(), 1);
    const Touch& t = input->GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);  // SDL's big finger ids become small numbers
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // 0.25 * 540 = 135.
    EXPECT_FLOAT_EQ(t.position.x, 135.0f);
    EXPECT_FLOAT_EQ(t.position.y, 720.0f);  // 960 - 0.25 * 960

    world.Frame();
    ASSERT_EQ(input->touchCount(), 1);
    // A finger that is down but had no event in this frame stays in the list as Stationary.
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);

    pushFinger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 77, 0.1f, 0.9f);
    world.Frame();
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from (135, 720) to (270, 480), so the delta is (135, -240). Moving down the
    // screen makes y smaller.
    EXPECT_FLOAT_EQ(input->GetTouch(0).deltaPosition.x, 135.0f);
    EXPECT_FLOAT_EQ(input->GetTouch(0).deltaPosition.y, -240.0f);
    // Number 0 is still held by SDL finger 9001, so finger 77 gets the next one.
    EXPECT_EQ(input->GetTouch(1).fingerId, 1);
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);

    pushFinger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
    world.Frame();
    // A lifted finger is still listed for the frame in which it ends and drops out on the next.
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Stationary);

    // finger 0 is free again: the next new finger takes it
    pushFinger(SDL_FINGERDOWN, 5, 0.0f, 0.0f);
    world.Frame();
    ASSERT_EQ(input->touchCount(), 2);
    // The list keeps the order in which fingers went down, not the order of their numbers. Finger
    // 1 moves up to index 0 and the new finger 0 is appended, so an index must not be used as a
    // finger id.
    EXPECT_EQ(input->GetTouch(0).fingerId, 1);
    EXPECT_EQ(input->GetTouch(1).fingerId, 0);
    EXPECT_FLOAT_EQ(input->GetTouch(1).position.y, 960.0f);

    // motion of a finger never seen going down is dropped
    pushFinger(SDL_FINGERMOTION, 4242, 0.3f, 0.3f);
    world.Frame();
    EXPECT_EQ(input->touchCount(), 2);
}

TEST_F(InputOnSdl, MouseButtonsPositionAndWheel) {
    start();
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60);
    world.Frame();
    EXPECT_TRUE(input->GetMouseButtonDown(0));
    EXPECT_TRUE(input->GetMouseButton(0));
    EXPECT_FALSE(input->GetMouseButtonUp(0));
    EXPECT_FALSE(input->GetMouseButton(1));
    // 960 - 60 = 900.
    EXPECT_EQ(input->mousePosition(), Vec2(100, 900));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // SDL reports a wheel step both as a whole number and as a precise float, so both fields are
    // filled alike.
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1.0f;
    SDL_PushEvent(&wheel);
    SDL_PushEvent(&wheel);
    world.Frame();
    EXPECT_FALSE(input->GetMouseButtonDown(0));
    EXPECT_TRUE(input->GetMouseButton(0));
    // Each step counts 0.1 and steps within one frame add up, so two give 0.2. The next frame
    // starts again from 0.
    EXPECT_FLOAT_EQ(input->mouseScrollDelta(), 0.2f);
    world.Frame();
    EXPECT_FLOAT_EQ(input->mouseScrollDelta(), 0.0f);

    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 70);
    // SDL numbers the left button 1 and the right one 3, while the service calls them 0 and 1, so
    // the number cannot be had by subtracting one. Changes to two different buttons both show in
    // the same frame.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 70);
    world.Frame();
    EXPECT_TRUE(input->GetMouseButtonUp(0));
    EXPECT_FALSE(input->GetMouseButton(0));
    EXPECT_TRUE(input->GetMouseButtonDown(1));
    EXPECT_EQ(input->mousePosition(), Vec2(120, 890));

    // Button numbers such as -1 and 3 must read as not pressed.
    EXPECT_FALSE(input->GetMouseButton(-1));
    EXPECT_FALSE(input->GetMouseButtonDown(3));
}

// Press and release arrive before a single Frame call. The release is held back one frame, or code
// that looks once per frame would miss the click. The pointer position waits with it: x is 10 in
// the press frame and 12 in the release frame.
TEST_F(InputOnSdl, ClickInsideOneFrameShowsPressThenRelease) {
    start();
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 10);
    world.Frame();
    EXPECT_TRUE(input->GetMouseButtonDown(0));
    EXPECT_FALSE(input->GetMouseButtonUp(0));
    EXPECT_EQ(input->mousePosition(), Vec2(10, 950));
    world.Frame();
    EXPECT_FALSE(input->GetMouseButtonDown(0));
    EXPECT_TRUE(input->GetMouseButtonUp(0));
    EXPECT_EQ(input->mousePosition(), Vec2(12, 950));
    world.Frame();
    EXPECT_FALSE(input->GetMouseButtonUp(0));
    EXPECT_FALSE(input->GetMouseButton(0));
}

TEST_F(InputOnSdl, QuitFocusAndResizeReachTheWorld) {
    start();
    AppEvents& events = world.CreateObject("listener").AddComponent<AppEvents>();

    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);  // already focused: no callback
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    world.Frame();
    // Three focus events give one callback, because only a change of state is passed on and the
    // service starts out focused.
    EXPECT_EQ(events.focus, std::vector<bool>{false});
    EXPECT_FALSE(input->focused());

    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 960, 540);
    world.Frame();
    EXPECT_EQ(events.focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(screen.size(), Vec2(960, 540));
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Landscape);

    EXPECT_FALSE(world.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A repeated quit must not repeat the callback, so quits stays at 1.
    SDL_PushEvent(&quit);
    world.Frame();
    EXPECT_TRUE(world.quitRequested());
    EXPECT_TRUE(input->quitNotified());
    EXPECT_EQ(events.quits, 1);
}

// Once focus is gone the matching lifts may never arrive, so a held finger is cancelled and a held
// button is released in the frame that sees the loss.
TEST_F(InputOnSdl, FocusLossEndsWhatIsHeld) {
    start();
    pushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    world.Frame();
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    world.Frame();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input->GetMouseButtonUp(0));
    // the lift that arrives late belongs to a finger we no longer track
    pushFinger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    world.Frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputOnSdl, RealWindowScalesMouseToPixelsAndResizesTheScreen) {
    // a window of half the drawable size, as on a 2x display
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    start();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The event names its window, so the position can be scaled from window units to screen
    // pixels: 540 / 270 = 2, which makes x 200 and y 960 - 2 * 60 = 840.
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = 100;
    e.motion.y = 60;
    SDL_PushEvent(&e);
    world.Frame();
    EXPECT_EQ(input->mousePosition(), Vec2(200, 840));

    // SDL queues the size change itself here, so no event is pushed by hand.
    SDL_SetWindowSize(window, 300, 500);
    world.Frame();
    EXPECT_EQ(screen.size(), Vec2(300, 500));
    SDL_DestroyWindow(window);
}

TEST_F(InputOnSdl, WithoutAccelerometerReadsResting) {
    start();
    world.Frame();
    EXPECT_EQ(input->acceleration(), Input::RESTING_ACCELERATION);
}

class InputScripted : public ::testing::Test {
protected:
    // The SDL_WasInit check fails if an earlier test in the same process left SDL running, which
    // would let this fixture pass for the wrong reason.
    void SetUp() override {
        // no SDL at all: the scripted and injected paths work on their own (--video none)
        ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
        world.time().SetFixedStep(true);
        screen.SetSize(540, 960);
        input = std::make_unique<Input>(world, screen);
        // mkdtemp writes the unique name into this buffer, so it has to be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/ff-input-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The service writes a running recording as it is destroyed, so it has to go while the
        // folder still exists.
        input.reset();
        std::filesystem::remove_all(dir);
    }
    // Runs frames until `frame`, collecting "frame:finger:phase" for every touch seen.
    std::vector<std::string> runTo(uint64_t frame) {
        std::vector<std::string> seen;
        // The target is an absolute frame count, not a number of frames to run. If it has already
        // been reached, nothing runs and the list is empty.
        while (world.time().frameCount() < frame) {
            world.Frame();
            for (const Touch& t : input->touches()) {
                seen.push_back(std::to_string(world.time().frameCount()) + ":" + std::to_string(t.fingerId) + ":" +
                               std::string(TouchPhaseName(t.phase)));
            }
        }
        return seen;
    }

    World world;
    Screen screen;
    std::unique_ptr<Input> input;
    std::filesystem::path dir;
};

TEST_F(InputScripted, ScriptFeedsItsFramesWithStationaryBetween) {
    input->SetScript({
        {3, 0, TouchPhase::Began, {270, 800}},
        {5, 0, TouchPhase::Moved, {280, 700}},
        {7, 0, TouchPhase::Ended, {280, 700}},
    });
    EXPECT_EQ(runTo(2), std::vector<std::string>{});
    world.Frame();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).position, Vec2(270, 160));  // top-left file space, flipped
    // Frames 4 and 6 have no script entry and are filled with stationary touches. Nothing is
    // listed for 8 and 9, because the finger ended in 7.
    EXPECT_EQ(runTo(9), (std::vector<std::string>{"4:0:stationary", "5:0:moved", "6:0:stationary", "7:0:ended"}));
    EXPECT_EQ(input->scriptRemaining(), 0u);
}

TEST_F(InputScripted, FirstScriptedFingerAlsoWorksTheMouse) {
    // as a touch screen's first finger does, so a desktop's mouse pass is driven by scripts too
    input->SetScript({
        {2, 0, TouchPhase::Began, {100, 900}},
        {2, 1, TouchPhase::Began, {400, 900}},  // a second finger leaves the mouse alone
        {3, 0, TouchPhase::Moved, {120, 880}},
        {4, 0, TouchPhase::Ended, {120, 880}},
    });
    struct Seen {
        bool down, held, up;
        Vec2 at;
    };
    // The first Frame call is frame 1, so seen[i] holds the state of frame i + 1.
    std::vector<Seen> seen;
    for (int i = 0; i < 5; ++i) {
        world.Frame();
        seen.push_back({input->GetMouseButtonDown(0), input->GetMouseButton(0), input->GetMouseButtonUp(0),
                        input->mousePosition()});
    }
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[1].down && seen[1].held);
    // Finger 1 began at x 400 in this same frame, so x 100 shows that finger 0 leads the mouse.
    // Its y is 960 - 900 = 60.
    EXPECT_EQ(seen[1].at, Vec2(100, 60));
    EXPECT_TRUE(!seen[2].down && seen[2].held);
    EXPECT_EQ(seen[2].at, Vec2(120, 80));
    EXPECT_TRUE(seen[3].up && !seen[3].held);
    EXPECT_FALSE(seen[4].held || seen[4].up);
}

TEST_F(InputScripted, RecordingRoundTripsThroughAFile) {
    const std::string file = (dir / "rec.json").string();
    // Recording starts before the script is set, so scripted touches are captured as well as
    // injected ones.
    ASSERT_EQ(input->StartRecording(file).error(), "");
    input->SetScript({
        {2, 1, TouchPhase::Began, {100, 100}},
        {2, 1, TouchPhase::Ended, {100, 100}},  // same frame: the end comes one frame later
        {4, 0, TouchPhase::Began, {10.5f, 20.25f}},
    });
    std::vector<std::string> live = runTo(4);
    // Injected after frame 4 has run, so it shows up in frame 5.
    input->InjectTouch(0, TouchPhase::Moved, {30, 900});  // bottom-left: y 60 from the top
    for (const std::string& s : runTo(6)) live.push_back(s);
    input->InjectTouch(0, TouchPhase::Canceled, {30, 900});
    for (const std::string& s : runTo(10)) live.push_back(s);
    EXPECT_EQ(live, (std::vector<std::string>{"2:1:began", "3:1:ended", "4:0:began", "5:0:moved", "6:0:stationary",
                                              "7:0:cancelled"}));
    ASSERT_EQ(input->StopRecording().error(), "");

    // The file holds what happened, not what was asked for: the end scripted for frame 2 is stored
    // at frame 3. Stationary frames are left out, so frame 6 has no entry.
    const std::vector<ScriptedTouch> expected = {
        {2, 1, TouchPhase::Began, {100, 100}},      {3, 1, TouchPhase::Ended, {100, 100}},
        {4, 0, TouchPhase::Began, {10.5f, 20.25f}}, {5, 0, TouchPhase::Moved, {30, 60}},
        {7, 0, TouchPhase::Canceled, {30, 60}},
    };
    const TouchScript back = LoadTouchScript(file);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.touches, expected);

    // replaying the recording gives the same frames as the live run
    World replayWorld;
    replayWorld.time().SetFixedStep(true);
    Input replay(replayWorld, screen);
    replay.SetScript(back.touches);
    std::vector<std::string> replayed;
    for (int i = 0; i < 10; ++i) {
        replayWorld.Frame();
        for (const Touch& t : replay.touches()) {
            replayed.push_back(std::to_string(replayWorld.time().frameCount()) + ":" + std::to_string(t.fingerId) +
                               ":" + std::string(TouchPhaseName(t.phase)));
        }
    }
    EXPECT_EQ(replayed, live);
}

TEST_F(InputScripted, RecordingNeedsAnExistingFolderAndIsWrittenAtTheEnd) {
    // A path that cannot work is refused at the start, not when the file is written, and leaves
    // recording off.
    EXPECT_NE(input->StartRecording((dir / "missing" / "rec.json").string()).error(), "");
    EXPECT_NE(input->StartRecording("").error(), "");
    EXPECT_FALSE(input->recording());
    EXPECT_EQ(input->StopRecording().error(), "");  // not recording: nothing to do

    const std::string file = (dir / "atexit.json").string();
    ASSERT_EQ(input->StartRecording(file).error(), "");
    // y 959 from the bottom is stored as 960 - 959 = 1 from the top. Injected finger numbers are
    // kept as given, so 2 does not become 0.
    input->InjectTouch(2, TouchPhase::Began, {1, 959});
    world.Frame();
    input.reset();  // going away writes what was recorded
    const TouchScript back = LoadTouchScript(file);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.touches, (std::vector<ScriptedTouch>{{1, 2, TouchPhase::Began, {1, 1}}}));
}

}  // namespace
}  // namespace ff
