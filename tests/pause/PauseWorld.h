#pragma once
// A whole match (every template of the game, Bullet, animation, OpenAL loopback, touch pass) whose window
// events come through SDL's real event queue, so focus changes take the same path as on a phone or a desktop.

#include "tests/launch/ThrowWorld.h"

#include "presentation/hud/PauseOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace fftest {

/// SDL's event queue for the length of one test (no video: only events are pushed and pumped).
struct SdlEvents {
    SdlEvents() {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~SdlEvents() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

struct PauseWorld {
    SdlEvents events;  // before the world: the input layer pumps SDL only when its event system runs
    ThrowWorld w;

    PauseWorld() {
        // the UI lays out for the screen the touches are on, as the application does without a renderer
        ff::UiSystem::Install(w.world).SetScreenSizeOverride(ff::Vec2(float(ThrowWorld::WIDTH), float(ThrowWorld::HEIGHT)));
    }

    Flankfall::PauseOverlay& Overlay() const {
        auto* o = w.world.FindObjectOfType<Flankfall::PauseOverlay>();
        EXPECT_NE(o, nullptr) << "the match scene has no pause overlay";
        return *o;
    }
    /// A tap (down one frame, up the next) at a point in touch space (pixels, origin top-left).
    void Tap(ff::Vec2 topLeft) {
        const ff::Vec2 p(topLeft.x, float(ThrowWorld::HEIGHT) - topLeft.y);
        w.fw.input->InjectTouch(0, ff::TouchPhase::Began, p);
        w.Frames(1);
        w.fw.input->InjectTouch(0, ff::TouchPhase::Ended, p);
        w.Frames(1);
    }
    /// The centre of an element of the overlay, in touch space.
    static ff::Vec2 CentreOf(const ff::RectTransform* rt) {
        if (!rt) {
            ADD_FAILURE() << "the overlay lacks an element";
            return ff::Vec2(0.0f);
        }
        const ff::Rect r = rt->screenRectTopLeft();
        return ff::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    /// The match as the dump reports it, without the frame it was taken in.
    nlohmann::json State() const {
        nlohmann::json state;
        w.fw.session->FillState(state);
        return state;
    }
};

}  // namespace fftest
