// The pause in a real match: every way the app goes away holds the game (clock, flight, the computer's
// throws, sound), the overlay shows, a touch on it resumes without aiming, and the match then goes on
// exactly as one that was never paused; a drag under way when focus goes ends without a throw.
#include "PauseWorld.h"

#include <cmath>
#include <string>
#include <vector>

using namespace fftest;
using Flankfall::PauseOverlay;
using Status = Soldier::Status;

namespace {

struct Pause : ::testing::Test {
    PauseWorld p;
    ThrowWorld& w = p.w;

    void SetUp() override {
        ASSERT_NE(w.master, nullptr);
        w.StartPlay();
        w.SoldierNearCatapult(ColorId::Blue);
        ASSERT_TRUE(w.Until([&] { return w.BlueMarker().IsActive(); }, 8.0f)) << "Blue's marker never showed";
        w.Frames(1);
    }
    /// Throws Blue's rider far up the board and steps until it is in the air.
    Soldier* ThrowAndFly() {
        Soldier* rider = w.BlueCatapult().seatedSoldier();
        EXPECT_NE(rider, nullptr);
        if (!rider) return nullptr;
        w.Drag({540, 1500}, ThrowWorld::DragFor(1.0f, 9.0f), 6, 2);
        const ff::Ref<Soldier> alive(rider);
        EXPECT_TRUE(w.Until([&] { return alive && rider->GetStatus() == Status::FlyAway && rider->transform().position().y > 2.0f; }, 3.0f))
            << "the rider never took off";
        return alive ? rider : nullptr;
    }
};

}  // namespace

TEST_F(Pause, FocusLossHoldsTheMatchAndATouchResumesItWhereItStood) {
    Soldier* rider = ThrowAndFly();
    ASSERT_NE(rider, nullptr);
    PauseOverlay& overlay = p.Overlay();
    ASSERT_FALSE(overlay.paused());

    SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_LOST);
    w.Frames(1);  // the frame the focus went in has its time already
    ASSERT_TRUE(overlay.paused());
    EXPECT_TRUE(overlay.overlayShown());
    ASSERT_TRUE(w.audio);
    EXPECT_TRUE(w.audio->paused());
    const nlohmann::json held = p.State();
    const float timeLeft = w.master->timeLeft();
    const ff::Vec3 inFlight = rider->transform().position();
    const double gameTime = w.world.time().time();
    const uint64_t steps = w.physics.stepCount();

    w.Seconds(5.0f);
    EXPECT_EQ(w.master->timeLeft(), timeLeft);
    EXPECT_EQ(rider->transform().position(), inFlight) << "the soldier flew on while paused";
    EXPECT_EQ(w.world.time().time(), gameTime);
    EXPECT_EQ(w.physics.stepCount(), steps);
    EXPECT_EQ(p.State(), held) << "the match moved while paused";

    // focus back: the overlay still waits for a touch
    SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    w.Frames(30);
    EXPECT_TRUE(overlay.overlayShown());
    EXPECT_EQ(w.master->timeLeft(), timeLeft);

    // a touch on the dim layer, away from the toggles, resumes; it neither aims nor throws
    const ff::Vec2 away(540.0f, 200.0f);
    const ff::Vec2 from = ff::Vec2(away.x, float(ThrowWorld::HEIGHT) - away.y);
    w.fw.input->InjectTouch(0, ff::TouchPhase::Began, from);
    w.Frames(1);
    EXPECT_FALSE(overlay.paused());
    EXPECT_FALSE(overlay.overlayShown());
    EXPECT_FALSE(w.audio->paused());
    const auto* aim = w.master->gameObject().GetComponent<Flankfall::JumpTargetController>();
    for (int i = 1; i <= 10; ++i) {
        w.fw.input->InjectTouch(0, ff::TouchPhase::Moved, from + ff::Vec2(20.0f * float(i), 0.0f));
        w.Frames(1);
        EXPECT_FALSE(aim->isTargeting()) << "the resuming touch took the aim";
    }
    w.fw.input->InjectTouch(0, ff::TouchPhase::Ended, from + ff::Vec2(200.0f, 0.0f));
    w.Frames(1);
    EXPECT_FALSE(aim->isTargeting());

    // the clock and the flight carry on from where they stood
    EXPECT_NEAR(w.master->timeLeft(), timeLeft - 11.0f / 60.0f, 1e-4f);  // the resuming frame had no time
    EXPECT_NE(rider->transform().position(), inFlight);
    EXPECT_GT(w.physics.stepCount(), steps);
}

TEST_F(Pause, EveryWayTheAppGoesAwayPausesAndTheResultResumesByItself) {
    struct Case {
        const char* name;
        std::function<void()> away;
        std::function<void()> back;
    };
    const std::vector<Case> cases = {
        {"focus lost", [] { SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_LOST); },
         [] { SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"minimised", [] { SdlEvents::Window(SDL_WINDOWEVENT_MINIMIZED); },
         [] { SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"hidden", [] { SdlEvents::Window(SDL_WINDOWEVENT_HIDDEN); },
         [] { SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_GAINED); }},
        {"background", [] { SdlEvents::App(SDL_APP_WILLENTERBACKGROUND); },
         [] { SdlEvents::App(SDL_APP_DIDENTERFOREGROUND); }},
    };
    PauseOverlay& overlay = p.Overlay();
    for (const Case& c : cases) {
        c.away();
        w.Frames(1);
        EXPECT_TRUE(overlay.overlayShown()) << c.name;
        const float timeLeft = w.master->timeLeft();
        w.Frames(60);
        EXPECT_EQ(w.master->timeLeft(), timeLeft) << c.name;
        c.back();
        w.Frames(1);
        p.Tap({100.0f, 100.0f});
        EXPECT_FALSE(overlay.paused()) << c.name;
        w.Frames(6);
        EXPECT_LT(w.master->timeLeft(), timeLeft) << c.name;
    }

    // on the result the game holds without an overlay (the result waits for its own touch) and goes on by
    // itself when focus returns
    for (int x = 0; x < 5; ++x) {
        for (int z = 0; z < 7; ++z) {
            if (w.master->GetTileCell()[size_t(x)][size_t(z)].m_colorId == ColorId::Red)
                w.master->ReverseTileOne(ColorId::Blue, x, z, {1, 0, 0});
        }
    }
    ASSERT_TRUE(w.Until([&] { return w.master->GetPlayingMode() == FlankfallMaster::PlayingMode::Result; }, 5.0f));
    SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_LOST);
    w.Frames(1);
    EXPECT_TRUE(overlay.paused());
    EXPECT_FALSE(overlay.overlayShown());
    const double held = w.world.time().time();
    w.Frames(30);
    EXPECT_EQ(w.world.time().time(), held);
    SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    w.Frames(2);
    EXPECT_FALSE(overlay.paused());
    EXPECT_GT(w.world.time().time(), held);
}

TEST_F(Pause, ADragUnderWayWhenFocusGoesEndsWithoutAThrow) {
    Catapult& c = w.BlueCatapult();
    const auto* aim = w.master->gameObject().GetComponent<Flankfall::JumpTargetController>();
    // real SDL events: a finger on a phone, the mouse on a desktop; the platform lets go of both when
    // focus goes
    auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x / float(ThrowWorld::WIDTH);
        e.tfinger.y = y / float(ThrowWorld::HEIGHT);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    auto mouse = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION;
        if (e.type == SDL_MOUSEMOTION) {
            e.motion.x = int(x);
            e.motion.y = int(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(x);
            e.button.y = int(y);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    struct Case {
        const char* name;
        bool touch;
        std::function<void(Uint32, float, float)> push;
    };
    for (const Case& k : {Case{"finger", true, finger}, Case{"mouse", false, mouse}}) {
        SCOPED_TRACE(k.name);
        BaseSystem::InputManager::instance()->SetUseTouch(k.touch);
        k.push(SDL_FINGERDOWN, 540.0f, 1500.0f);
        w.Frames(2);
        k.push(SDL_FINGERMOTION, 640.0f, 1350.0f);
        w.Frames(3);
        ASSERT_TRUE(aim->isTargeting());
        const ff::Vec3 aimed = w.BlueMarker().commandedPosition();

        SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_LOST);
        w.Frames(3);
        EXPECT_FALSE(aim->isTargeting());
        EXPECT_FALSE(c.isLaunchCommand()) << "the cancelled drag threw";
        EXPECT_TRUE(BaseSystem::InputManager::instance()->WasCanceled(0));
        k.push(SDL_FINGERUP, 640.0f, 1350.0f);  // the late lift of what the platform already let go
        SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_GAINED);
        w.Frames(2);
        k.push(SDL_FINGERDOWN, 100.0f, 100.0f);  // the touch that resumes
        w.Frames(1);
        ASSERT_FALSE(p.Overlay().paused());
        k.push(SDL_FINGERUP, 100.0f, 100.0f);
        w.Frames(10);
        EXPECT_FALSE(aim->isTargeting());
        EXPECT_FALSE(c.isLaunchCommand());
        EXPECT_TRUE(c.IsReadyToLaunch());
        EXPECT_TRUE(w.BlueMarker().IsActive()) << "the marker went away with the cancelled drag";
        EXPECT_EQ(w.BlueMarker().commandedPosition(), aimed);
    }

    // and a drag after it throws as ever
    BaseSystem::InputManager::instance()->SetUseTouch(true);
    w.Drag({540, 1500}, ThrowWorld::DragFor(0.0f, 6.0f), 6, 2);
    EXPECT_TRUE(c.isLaunchCommand());
}

TEST(PauseReplay, APausedMatchGoesOnExactlyAsOneNeverPaused) {
    // the same match twice from the same seed and script; the second is held 200 frames in mid-flight
    auto play = [](bool pause) {
        PauseWorld p;
        ThrowWorld& w = p.w;
        w.StartPlay();
        w.SoldierNearCatapult(ColorId::Blue);
        w.SoldierNearCatapult(ColorId::Red);
        w.Seconds(3.0f);
        w.Drag({540, 1500}, ThrowWorld::DragFor(-1.0f, 7.0f), 6, 2);
        w.Frames(20);
        // the held frames have no game time: both runs step on to the same game time, not frame count
        const double until = w.world.time().time() + 8.0;
        if (pause) {
            SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_LOST);
            w.Frames(200);
            SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_GAINED);
            w.Frames(1);
            w.fw.input->InjectTouch(3, ff::TouchPhase::Began, {100.0f, 1800.0f});  // resumes; its frame has no time
            w.Frames(1);
            w.fw.input->InjectTouch(3, ff::TouchPhase::Ended, {100.0f, 1800.0f});
        }
        while (w.world.time().time() < until - 1e-6) w.world.Frame();
        nlohmann::json state = p.State();
        for (nlohmann::json& unit : state["units"]) unit.erase("name");  // numbered across the process
        return state;
    };
    const nlohmann::json straight = play(false);
    const nlohmann::json paused = play(true);
    EXPECT_EQ(paused, straight) << "after the pause the match went differently";
}
