// The whole application: twice on one data folder (in the first run the window loses focus, the player
// switches sound and vibration off on the overlay and quits; the second run starts muted and still), and
// an app sent to the background during the logo, whose match then starts held.
#include "persistence/GameSaveData.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/services/Vibration.h"
#include "platform/ui/RectTransform.h"
#include "presentation/hud/PauseOverlay.h"
#include "scenes/GameContent.h"
#include "tests/storage/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

ff::LaunchOptions Options(const std::string& dataDir) {
    ff::LaunchOptions o = ff::HeadlessLaunch(dataDir);
    o.skipLogo = true;
    o.seed = 7;
    return o;
}

void Steps(ff::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(engine.Step());
}

// A click (finger 0 works the mouse too) at the centre of an element, given in bottom-left pixels.
void Click(ff::Engine& engine, const ff::RectTransform& rt) {
    const ff::Rect r = rt.screenRect();
    const ff::Vec2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    ff::Input& input = *engine.world().Get<ff::Input>();
    input.InjectTouch(0, ff::TouchPhase::Began, at);
    Steps(engine, 1);
    input.InjectTouch(0, ff::TouchPhase::Ended, at);
    Steps(engine, 1);
}

}  // namespace

TEST(PauseApp, SettingsSwitchedOffOnTheOverlayStayOffInTheNextRun) {
    TempFolder folder;
    {
        ff::Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(Options(folder.path()));
        ASSERT_TRUE(started) << started.error();
        Steps(engine, 30);
        EXPECT_FALSE(engine.world().Get<ff::AudioDevice>()->muted());
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MINIMIZED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        Steps(engine, 2);
        auto* overlay = engine.world().FindObjectOfType<Flankfall::PauseOverlay>();
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->overlayShown());
        Click(engine, *overlay->m_soundButton);
        Click(engine, *overlay->m_vibrationButton);
        EXPECT_TRUE(engine.world().Get<ff::AudioDevice>()->muted());
        EXPECT_FALSE(engine.world().Get<ff::Vibration>()->enabled());
        const ff::Result<void> finished = engine.Finish();
        ASSERT_TRUE(finished) << finished.error();
    }
    {
        ff::Engine engine(Flankfall::MakeGameContent());
        const ff::Result<void> started = engine.Start(Options(folder.path()));
        ASSERT_TRUE(started) << started.error();
        Steps(engine, 5);
        EXPECT_TRUE(engine.world().Get<ff::AudioDevice>()->muted()) << "sound came back on in the next run";
        EXPECT_FALSE(engine.world().Get<ff::Vibration>()->enabled());
        auto* overlay = engine.world().FindObjectOfType<Flankfall::PauseOverlay>();
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->paused()) << "a run that starts focused starts unpaused";
        const ff::Result<void> finished = engine.Finish();
        ASSERT_TRUE(finished) << finished.error();
    }
}

TEST(PauseApp, FocusLostDuringTheLogoHoldsTheMatchFromItsFirstFrame) {
    // the logo plays on (no sound, no touch), and the match scene built after it starts held
    TempFolder folder;
    ff::Engine engine(Flankfall::MakeGameContent());
    ff::LaunchOptions o = Options(folder.path());
    o.skipLogo = false;
    const ff::Result<void> started = engine.Start(o);
    ASSERT_TRUE(started) << started.error();
    Steps(engine, 10);
    ASSERT_EQ(engine.world().sceneName(), "Logo");
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    for (int i = 0; i < 600 && engine.world().sceneName() == "Logo"; ++i) Steps(engine, 1);
    ASSERT_NE(engine.world().sceneName(), "Logo") << "the logo stopped while the app was away";
    Steps(engine, 120);
    auto* overlay = engine.world().FindObjectOfType<Flankfall::PauseOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->paused());
    EXPECT_TRUE(overlay->overlayShown());
    EXPECT_EQ(engine.world().time().timeScale(), 0.0f);
    const ff::Result<void> finished = engine.Finish();
    ASSERT_TRUE(finished) << finished.error();
}
