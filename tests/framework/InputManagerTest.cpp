// The input manager's touch pass (injected touches and real SDL finger events), its mouse pass on real
// SDL mouse events, pinch, the accelerometer filter and the gesture queries.
#include "FrameworkWorld.h"

#include "framework/InputManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace BaseSystem;
using ff::TouchPhase;
using ff::Vec2;

namespace {

// Feeds touches, SDL finger events and SDL mouse events into a world, steps a frame and checks
// what the input manager reports. Injected touches count y from the bottom of the screen, while
// the records count it from the top, so on the 1920-high screen an injected y of 1820 reads as
// 100. Results belong to the frame just stepped: begins, lifts and flicks have to be checked
// before the next one. The SDL tests initialise SDL before building the world and destroy the
// world before quitting SDL.
class TouchPass : public ::testing::Test {
protected:
    void SetUp() override {
        fw.StartFramework();
        im = InputManager::instance();
        ASSERT_TRUE(im->useTouch());
    }
    /// Feeds the given fingers for one frame (bottom-left pixels).
    void frame(std::initializer_list<std::tuple<int, TouchPhase, Vec2>> touches = {}) {
        // A finger left out of the list is not lifted; it stays down until an Ended is injected.
        // Calling this with no touches therefore just moves on to the next frame.
        for (const auto& [finger, phase, position] : touches) fw.input->InjectTouch(finger, phase, position);
        fw.world.Frame();
    }
    fftest::FrameworkWorld fw{1080, 1920, /*touch=*/true};
    InputManager* im = nullptr;
};

}  // namespace

TEST_F(TouchPass, NothingTouchingListsNothing) {
    frame();
    EXPECT_EQ(im->touchCount(), 0);
    // Runs one step past both ends of the index range, since an index outside it must give null
    // too.
    for (int i = -1; i <= InputManager::FINGER_COUNT; ++i) EXPECT_EQ(im->GetTouchInfo(i), nullptr) << i;
    EXPECT_FALSE(im->isPinch());
    EXPECT_EQ(im->pinchRatio(), 1.0f);
    EXPECT_EQ(im->pinchDelta(), 0.0f);
    EXPECT_EQ(im->GetFirstTouchInfoRecord(), nullptr);
    EXPECT_EQ(im->GetTouchInfoRecord(4), nullptr);
    EXPECT_EQ(im->GetCurrentTouchInfo(4), nullptr);
}

TEST_F(TouchPass, ListIsOrderedByFingerNumberAndIgnoresHighFingers) {
    frame({{5, TouchPhase::Began, Vec2(10, 10)}});
    EXPECT_EQ(im->touchCount(), 0);
    frame({{2, TouchPhase::Began, Vec2(300, 300)}});
    frame({{0, TouchPhase::Began, Vec2(100, 100)}});
    ASSERT_EQ(im->touchCount(), 2);
    // The index is a place in the list and not a finger number: with finger 1 absent, finger 2 is
    // found at index 1.
    EXPECT_EQ(im->GetTouchInfo(0)->id(), 0);
    EXPECT_EQ(im->GetTouchInfo(1)->id(), 2);
    EXPECT_TRUE(im->GetTouchInfo(0)->IsBegan());
    EXPECT_TRUE(im->GetTouchInfo(1)->IsMoved());  // finger 2 held still
    EXPECT_EQ(im->GetTouchInfo(2), nullptr);
    // finger 2 went down first but finger 0 has the lower began id
    EXPECT_EQ(im->GetFirstTouchInfoRecord()->id(), 0);
}

TEST_F(TouchPass, ALiftedFingerIsListedOnceAsEndedAndItsKeptSampleTurnsIllegal) {
    frame({{0, TouchPhase::Began, Vec2(100, 1820)}});
    const TouchInfo* kept = im->GetTouchInfo(0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->position(), Vec2(100, 100));
    frame({{0, TouchPhase::Moved, Vec2(150, 1820)}});
    // The record is updated in place, so a pointer kept across frames shows the current sample and
    // not the one it was taken from.
    EXPECT_EQ(im->GetTouchInfo(0), kept);
    EXPECT_TRUE(kept->IsMoved());
    EXPECT_EQ(kept->x(), 150.0f);
    frame({{0, TouchPhase::Ended, Vec2(160, 1820)}});
    ASSERT_EQ(im->GetTouchInfo(0), kept);
    EXPECT_TRUE(kept->IsEnded());
    frame();
    EXPECT_EQ(im->GetTouchInfo(0), nullptr);
    // Once the lift frame has passed, the kept pointer can still be read, but its record has been
    // cleared. Holders must check IsIllegal before using the position.
    EXPECT_TRUE(kept->IsIllegal());
    EXPECT_EQ(kept->position(), Vec2(0));
}

TEST_F(TouchPass, PinchRatioDeltaAndLength) {
    frame({{0, TouchPhase::Began, Vec2(400, 1000)}, {1, TouchPhase::Began, Vec2(600, 1000)}});
    EXPECT_TRUE(im->isPinch());
    EXPECT_FLOAT_EQ(im->pinchRatio(), 1.0f);
    EXPECT_FLOAT_EQ(im->pinchStartLength(), 200.0f);
    // The distance grows from 200 to 300, so the ratio is 300 / 200 = 1.5 and the delta is 1.5 -
    // 1.0 = 0.5. The length is 200 - 300 = -100, negative when the fingers spread.
    frame({{0, TouchPhase::Moved, Vec2(350, 1000)}, {1, TouchPhase::Moved, Vec2(650, 1000)}});
    EXPECT_FLOAT_EQ(im->pinchRatio(), 1.5f);
    EXPECT_FLOAT_EQ(im->pinchDelta(), 0.5f);
    EXPECT_FLOAT_EQ(im->pinchLength(), -100.0f);
    frame({{1, TouchPhase::Ended, Vec2(650, 1000)}});
    EXPECT_TRUE(im->isPinch());  // both are still listed in the lift frame
    frame();
    EXPECT_FALSE(im->isPinch());
    EXPECT_EQ(im->pinchRatio(), 1.0f);
    EXPECT_EQ(im->pinchDelta(), 0.0f);
}

TEST_F(TouchPass, TwoFingersOnOnePixelDoNotMakeTheRatioInfinite) {
    frame({{0, TouchPhase::Began, Vec2(400, 1000)}, {1, TouchPhase::Began, Vec2(400, 1000)}});
    // The starting distance is 0, so 100 / 0 would be infinite; the ratio has to stay at 1
    // instead.
    frame({{1, TouchPhase::Moved, Vec2(500, 1000)}});
    EXPECT_TRUE(std::isfinite(im->pinchRatio()));
    EXPECT_EQ(im->pinchRatio(), 1.0f);
}

TEST_F(TouchPass, FlickOnlyInTheLiftFrameOfTheFirstRecord) {
    frame({{0, TouchPhase::Began, Vec2(200, 1000)}});
    for (int i = 1; i <= 3; ++i) {
        frame({{0, TouchPhase::Moved, Vec2(200 + float(i) * 60, 1000)}});
        // The finger has covered up to 180 pixels by now, but a flick is not reported while it is
        // still down.
        EXPECT_FALSE(im->IsFlick());
        EXPECT_EQ(im->GetFlickAngleType(4), -1);
    }
    frame({{0, TouchPhase::Ended, Vec2(440, 1000)}});
    EXPECT_TRUE(im->IsFlick());
    EXPECT_EQ(im->GetFlickAngleType(4), 0);
    Vec2 start(-1), end(-1);
    ASSERT_TRUE(im->GetFlickPosition(start, end));
    EXPECT_EQ(start, Vec2(200, 920));  // four updates back: the began sample
    EXPECT_EQ(end, Vec2(440, 920));
    frame();
    EXPECT_FALSE(im->IsFlick());
    // Outside the lift frame the call fails and also overwrites both outputs with zero, so
    // positions from an earlier success don't survive in them.
    EXPECT_FALSE(im->GetFlickPosition(start, end));
    EXPECT_EQ(start, Vec2(0));
    EXPECT_EQ(end, Vec2(0));
}

TEST_F(TouchPass, FlickInsideAUiRectangle) {
    // The layout needs the same 1080 x 1920 size as the touch screen, or the rectangle and the
    // touches would not share one coordinate space.
    ff::UiSystem::Install(fw.world).SetScreenSizeOverride(Vec2(1080, 1920));
    ff::GameObject& canvas = fw.world.CreateObject("Canvas");
    canvas.AddComponent<ff::Canvas>();
    ff::GameObject& panel = fw.world.CreateObject("Panel", &canvas.transform());
    ff::RectTransform& rect = ff::RectTransform::Of(panel);
    rect.SetAnchors(Vec2(0), Vec2(0));
    // With the pivot at the top-left corner, the anchored position is that corner measured from
    // the bottom left, so the top edge in touch space is 1920 - 1020 = 900.
    rect.SetPivot(Vec2(0, 1));
    rect.SetAnchoredPosition(Vec2(100, 1020));  // top-left corner 100, 900 in touch space
    rect.SetSizeDelta(Vec2(200, 100));
    const ff::Rect r = InputManager::UiRectToScreenSpace(rect);
    EXPECT_FLOAT_EQ(r.x, 100.0f);
    EXPECT_FLOAT_EQ(r.y, 900.0f);
    EXPECT_FLOAT_EQ(r.width, 200.0f);
    EXPECT_FLOAT_EQ(r.height, 100.0f);

    frame({{0, TouchPhase::Began, Vec2(150, 970)}});  // touch space (150, 950)
    for (int i = 1; i <= 3; ++i) frame({{0, TouchPhase::Moved, Vec2(150 + float(i) * 100, 970)}});
    frame({{0, TouchPhase::Ended, Vec2(600, 970)}});
    // The swipe starts at x = 150, inside the 100 to 300 span, and ends at 600, outside it.
    // Leaving the rectangle does not cancel the flick.
    EXPECT_TRUE(im->IsFlick(rect));
    EXPECT_EQ(im->GetFlickAngleType(rect, 4), 0);
    // The rectangle now spans 300 to 500. The swipe crossed it at 350 and 450 but started outside,
    // so it no longer counts. The query uses the rectangle as it is at the call, with no new frame
    // needed.
    rect.SetAnchoredPosition(Vec2(300, 1020));
    EXPECT_FALSE(im->IsFlick(rect));
    EXPECT_EQ(im->GetFlickAngleType(rect, 4), -1);
}

TEST_F(TouchPass, AccelerometerStartsFromTheCurrentReading) {
    frame();
    // After a single frame the filtered value already equals the reading; a filter starting from
    // zero would still be on its way there.
    EXPECT_EQ(im->GetLowPassAcceleration(), ff::Input::RESTING_ACCELERATION);
    EXPECT_EQ(im->GetTrueAcceleration(), ff::Input::RESTING_ACCELERATION);
}

TEST(TouchPassOnSdl, FingerEventsReachTheRecords) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Drops whatever initialisation queued, so the frame sees only the event pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    {
        // The inner scope destroys the world before SDL_Quit runs.
        fftest::FrameworkWorld fw(1080, 1920, true);
        fw.StartFramework();
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 77;
        // SDL gives finger positions as fractions of the window: 0.25 x 1080 = 270 and 0.5 x 1920
        // = 960.
        e.tfinger.x = 0.25f;
        e.tfinger.y = 0.5f;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        fw.world.Frame();
        const TouchInfo* t = InputManager::instance()->GetTouchInfo(0);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsBegan());
        EXPECT_EQ(t->id(), 0);  // the platform hands out small finger numbers
        EXPECT_NEAR(t->x(), 270.0f, 1.0f);
        EXPECT_NEAR(t->y(), 960.0f, 1.0f);
    }
    SDL_Quit();
}

namespace {

// Mouse counterpart of the touch fixture, on a 540 x 960 screen with touch turned off. Events go
// through SDL's own queue, so they take the same path as real ones.
class MousePass : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        fw = std::make_unique<fftest::FrameworkWorld>(540, 960, false);
        fw->StartFramework();
        im = InputManager::instance();
        ASSERT_FALSE(im->useTouch());
    }
    void TearDown() override {
        // Must come before SDL_Quit. GoogleTest calls TearDown even when an assertion in SetUp
        // failed, in which case the pointer may still be null and the reset does nothing.
        fw.reset();
        SDL_Quit();
    }
    // Takes window pixels with y counted from the top. The event waits in the queue until the next
    // frame, and a failed assertion here leaves only this helper, not the calling test.
    static void button(Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void wheel(float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = int(y);
        // The whole-number field drops fractions, so a turn of 0.5 would be 0 there and survive
        // only in preciseY.
        e.wheel.preciseY = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Held by pointer because the world may only be built once SetUp has initialised SDL.
    std::unique_ptr<fftest::FrameworkWorld> fw;
    InputManager* im = nullptr;
};

}  // namespace

TEST_F(MousePass, PressHoldReleaseReadsBeganMovedEnded) {
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60);
    fw->world.Frame();
    ASSERT_EQ(im->touchCount(), 1);
    const TouchInfo* kept = im->GetTouchInfo(0);
    EXPECT_TRUE(kept->IsBegan());
    EXPECT_EQ(kept->position(), Vec2(100, 60));
    // The native position counts y from the bottom: 960 - 60 = 900.
    EXPECT_EQ(kept->nativePosition(), Vec2(100, 900));
    for (int i = 0; i < 3; ++i) {
        fw->world.Frame();
        ASSERT_EQ(im->GetTouchInfo(0), kept);
        // No motion event was sent; a held button reads as moved even when the pointer stays
        // still.
        EXPECT_TRUE(kept->IsMoved());
    }
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 70);
    fw->world.Frame();
    ASSERT_EQ(im->GetTouchInfo(0), kept);
    EXPECT_TRUE(kept->IsEnded());
    // The release carries its own coordinates, and the ended sample uses them instead of the last
    // held position.
    EXPECT_EQ(kept->position(), Vec2(120, 70));
    fw->world.Frame();
    EXPECT_EQ(im->touchCount(), 0);
    EXPECT_EQ(im->GetTouchInfo(0), nullptr);
    EXPECT_TRUE(kept->IsIllegal());
}

TEST_F(MousePass, WheelWhileHeldPinches) {
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    wheel(1.0f);  // one notch: 0.1
    fw->world.Frame();
    wheel(1.0f);
    fw->world.Frame();
    EXPECT_TRUE(im->isPinch());
    // Both notches count, including the one that arrived in the same frame as the press: 1 - 0.1 -
    // 0.1 = 0.8. The delta covers only the latest frame, hence -0.1.
    EXPECT_NEAR(im->pinchRatio(), 0.8f, 1e-6f);
    EXPECT_NEAR(im->pinchDelta(), -0.1f, 1e-6f);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    fw->world.Frame();
    // Unlike a two-finger pinch, which lasts through its lift frame, this one is over in the frame
    // of the release.
    EXPECT_FALSE(im->isPinch());
    EXPECT_EQ(im->pinchRatio(), 1.0f);
    // the right button alone pinches too, from 1 again
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10);
    // The opposite wheel direction raises the ratio, to 1 + 0.1 = 1.1; the 0.8 from the earlier
    // hold is not carried over.
    wheel(-1.0f);
    fw->world.Frame();
    EXPECT_TRUE(im->isPinch());
    EXPECT_NEAR(im->pinchRatio(), 1.1f, 1e-6f);
    // The right button produces a pinch without adding a touch to the list, so a pinch does not
    // imply that GetTouchInfo(0) is non-null.
    EXPECT_EQ(im->touchCount(), 0);
}
