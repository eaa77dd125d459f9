#include "platform/app/web/Page.h"

#include "platform/app/Engine.h"
#include "platform/app/Session.h"
#include "platform/app/StateDump.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <string>

// the page's glue (platform/web/glue/library.js)
extern "C" {
void ff_page_first_frame();
void ff_page_exit(int status);
void ff_page_attach();
}

namespace ff {
namespace {

Engine* g_engine = nullptr;
void (*g_stepNow)() = nullptr;
std::string g_text;  // the last string handed to the page; valid until the next call

}  // namespace

void PageAttach(Engine& engine, void (*stepNow)()) {
    g_engine = &engine;
    g_stepNow = stepNow;
    ff_page_attach();
}

void PageTellFirstFrame() { ff_page_first_frame(); }

void PageTellExit(int status) {
    ff_page_exit(status);
}

}  // namespace ff

// What window.flankfall calls. Strings are UTF-8, valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE double ff_page_frame() {
    return ff::g_engine ? double(ff::g_engine->world().time().frameCount()) : 0.0;
}

EMSCRIPTEN_KEEPALIVE const char* ff_page_state_line() {
    ff::g_text = ff::g_engine ? ff::StateLine(ff::g_engine->world(), ff::g_engine->session()) : std::string();
    return ff::g_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ff_page_recording() {
    const ff::Input* input = ff::g_engine ? ff::g_engine->world().Get<ff::Input>() : nullptr;
    ff::g_text = input ? input->RecordingText() : std::string();
    return ff::g_text.c_str();
}

// A frame now, outside the animation frames: the page going hidden (the browser then stops animation
// frames) runs the frame that takes the focus loss in, pausing the match and writing the save.
EMSCRIPTEN_KEEPALIVE void ff_page_step_now() {
    if (ff::g_stepNow) ff::g_stepNow();
}

// The page going away (closed, reloaded, navigated) where the browser tells only pagehide: the window
// loses focus as a native app's does when it goes, and a frame takes that in at once (the match pauses,
// the save is written).
EMSCRIPTEN_KEEPALIVE void ff_page_lose_focus() {
    if (SDL_Window* window = SDL_GetKeyboardFocus()) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        e.window.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&e);
    }
    if (ff::g_stepNow) ff::g_stepNow();
}

}  // extern "C"
