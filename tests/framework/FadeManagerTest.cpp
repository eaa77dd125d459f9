// Screen fades on the system canvas: real-time timing, restarts, colour, visibility.
#include "FrameworkWorld.h"

#include "framework/FadeManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace BaseSystem;

namespace {

// Starts the framework in a fresh world for each test, then drives the fade manager by stepping
// frames and reads the result from the colour and enabled state of its overlay image. Each step is
// 1/60 s, so a fade length converts directly to a number of frames. The framework has to be
// started before the manager and its image are fetched, and both pointers are borrowed.
class Fade : public ::testing::Test {
protected:
    void SetUp() override {
        fw.StartFramework();
        fade = FadeManager::instance();
        image = fade->fadeImage();
        ASSERT_NE(image, nullptr);
    }
    float alpha() const { return image->color().a; }
    fftest::FrameworkWorld fw;
    FadeManager* fade = nullptr;
    ff::Image* image = nullptr;
};

}  // namespace

TEST_F(Fade, StartsHiddenAndStretchedOverTheCanvas) {
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(fade->IsDisp());
    EXPECT_FALSE(fade->IsFading());
    EXPECT_EQ(image->color(), ff::Color(0, 0, 0, 0));
    const ff::RectTransform& rect = image->rectTransform();
    // Anchors at opposite corners with no extra size or offset make the overlay match its parent's
    // rectangle whatever the size of the canvas.
    EXPECT_EQ(rect.anchorMin(), ff::Vec2(0));
    EXPECT_EQ(rect.anchorMax(), ff::Vec2(1));
    EXPECT_EQ(rect.sizeDelta(), ff::Vec2(0));
    EXPECT_EQ(rect.anchoredPosition(), ff::Vec2(0));
}

TEST_F(Fade, CutToBlackThenRevealOverHalfASecond) {
    fade->FadeOut(0.0f);
    EXPECT_FALSE(fade->IsFading());
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color(), ff::Color(0, 0, 0, 1));
    EXPECT_TRUE(fade->IsDisp());

    fw.world.Frame();  // a frame of steady 1/60 s before the fade starts
    fade->FadeIn(0.5f);
    // The opaque start is applied by the call itself, before any frame has run.
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(fade->IsFading());
    fw.world.Frame();
    EXPECT_NEAR(alpha(), 1.0f - 1.0f / 30.0f, 1e-5f);  // about 0.9667
    // The frame above already counts, so 0.5 s should end at exactly 30. The limit of 100 stops
    // the loop if the fade never finishes.
    int frames = 1;
    while (fade->IsFading() && frames < 100) {
        fw.world.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(fade->IsDisp());
}

TEST_F(Fade, RunsOnRealTimeWhateverTheTimeScale) {
    fw.world.time().SetTimeScale(0.0f);
    fade->FadeOut(0.5f);
    // Half a second takes 30 frames, plus one to spare. With a time scale of 0, a fade on scaled
    // time would not advance at all.
    for (int i = 0; i < 31; ++i) fw.world.Frame();
    EXPECT_FALSE(fade->IsFading());
    EXPECT_EQ(alpha(), 1.0f);
}

TEST_F(Fade, AFadeInDuringAFadeOutRestartsFromOpaque) {
    fw.world.Frame();
    fade->FadeOut(1.0f);
    EXPECT_FALSE(fade->IsDisp()) << "the first step shows alpha 0";
    for (int i = 0; i < 30; ++i) fw.world.Frame();
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(fade->IsDisp());
    // The new fade does not continue from the 0.5 reached so far: alpha jumps to 1, then falls by
    // 1/60 in the next frame.
    fade->FadeIn(1.0f);
    EXPECT_EQ(alpha(), 1.0f);
    fw.world.Frame();
    EXPECT_NEAR(alpha(), 1.0f - 1.0f / 60.0f, 1e-4f);
}

TEST_F(Fade, ColourKeepsTheOverlayAlphaAndShowsFromTheNextFade) {
    fade->FadeOut(0.0f);
    fade->SetFadeColor(ff::Color(1, 0, 0, 0));
    EXPECT_EQ(image->color(), ff::Color(1, 0, 0, 1));  // opaque red, not transparent

    fade->FadeIn(ff::Color(0, 0, 1, 0.3f), 0.5f);
    fw.world.Frame();
    fade->SetFadeColor(ff::Color(0, 1, 0, 1));  // changed mid-fade: the running fade keeps blue
    // The green could only leak into the running fade on a later step, so a frame must pass before
    // the colour is checked.
    fw.world.Frame();
    EXPECT_EQ(image->color().b, 1.0f);
    EXPECT_EQ(image->color().g, 0.0f);
}

TEST_F(Fade, StopKeepsTheOverlayAndResetHidesIt) {
    fade->FadeOut(1.0f);
    for (int i = 0; i < 15; ++i) fw.world.Frame();
    const float held = alpha();
    fade->Stop();
    EXPECT_FALSE(fade->IsFading());
    fw.world.Frame();
    // Compared exactly, because after Stop nothing may write the alpha again, even though the fade
    // was only about a quarter done.
    EXPECT_EQ(alpha(), held);
    EXPECT_TRUE(image->enabled());
    fade->Reset();
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(fade->IsDisp());
    EXPECT_EQ(image->color(), ff::Color(0, 0, 0, 0));
}

TEST_F(Fade, RoutineFormsEndWhenTheFadeHasFinished) {
    struct Waiter : ff::Component {
        bool done = false;
        int framesWaited = 0;
        ff::Routine CoRun() {
            co_await FadeManager::instance()->Co_FadeOut(ff::Color(1, 1, 1), 0.25f);
            done = true;
        }
        void Update() override {
            // Counts the updates that run while the routine is still suspended, which measures the
            // wait in frames.
            if (!done) ++framesWaited;
        }
    };
    Waiter& waiter = fw.world.CreateObject("Waiter").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.CoRun());
    for (int i = 0; i < 40 && !waiter.done; ++i) fw.world.Frame();
    EXPECT_TRUE(waiter.done);
    EXPECT_EQ(image->color(), ff::Color(1, 1, 1, 1));
    // 0.25 s is 15 frames; the range up to 17 leaves room for where in a frame the fade starts and
    // the routine resumes.
    EXPECT_GE(waiter.framesWaited, 15);
    EXPECT_LE(waiter.framesWaited, 17);

    // a zero-time fade finishes inside the routine's first step
    bool instant = false;
    // The coroutine reaches its captures through the closure, so the lambda is kept in a named
    // variable that outlives the routine.
    auto co = [&]() -> ff::Routine {
        co_await FadeManager::instance()->Co_FadeIn(0.0f);
        instant = true;
    };
    waiter.StartRoutine(co());
    // No frame is stepped between the start and this check, so the await must complete without
    // suspending until a later frame.
    EXPECT_TRUE(instant);
    EXPECT_FALSE(image->enabled());
}
