#include "platform/app/Engine.h"

#include "platform/app/Session.h"
#include "platform/app/StateDump.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/SystemLanguage.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace ff {

struct Engine::Parts {
    LaunchOptions options;
    bool sdlStarted = false;
    // Devices are declared before the world so they outlive it (the world's components use them).
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<World> world;
    std::unique_ptr<Session> session;
    std::unique_ptr<Input> input;
    std::unique_ptr<AnimationSystem> animation;
    StateDump dump;
    uint64_t resultsDumped = 0;
    bool finished = false;

    ~Parts() {
        // components go before the services they registered with
        input.reset();
        animation.reset();
        world.reset();
        audio.reset();
        screen.reset();
        if (sdlStarted) SDL_Quit();
    }
};

Engine::Engine() : m(std::make_unique<Parts>()) {}

Engine::~Engine() = default;

World& Engine::world() { return *m->world; }

Session& Engine::session() { return *m->session; }

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

bool Engine::Start(const LaunchOptions& given, std::string& outError) {
    LaunchOptions o = given;
    if (!o.videoGiven) o.video = hasDisplay() ? VideoMode::Window : VideoMode::Offscreen;
    if (o.video != VideoMode::Window) o.fixedStep = true;
    m->options = o;

    // files first, so a bad one stops us before any device opens
    TouchScript script;
    if (!o.inputFile.empty()) {
        script = LoadTouchScript(o.inputFile);
        if (!script.ok()) {
            outError = script.error;
            return false;
        }
    }
    if (!o.language.empty() && !CanonicalLanguageName(o.language)) {
        outError = "--lang: unknown language '" + o.language + "'";
        return false;
    }
    if (!o.dumpFile.empty() && !m->dump.Open(o.dumpFile, outError)) return false;

    Uint32 sdlFlags = SDL_INIT_EVENTS;
    if (o.video == VideoMode::Window) sdlFlags |= SDL_INIT_VIDEO | SDL_INIT_SENSOR;
    if (SDL_Init(sdlFlags) != 0) {
        outError = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    m->sdlStarted = true;

    m->audio = AudioDevice::Open(o.audio, &outError);
    if (!m->audio) return false;

    m->screen = std::make_unique<Screen>();
    m->screen->SetSize(o.screenWidth, o.screenHeight);
    m->screen->SetSafeAreaOverride(o.safeArea);
    if (!o.language.empty()) m->screen->SetSystemLanguage(*CanonicalLanguageName(o.language));

    m->world = std::make_unique<World>();
    World& world = *m->world;
    world.time().SetFixedStep(o.fixedStep);
    world.Provide<Screen>(m->screen.get());
    m->session = std::make_unique<Session>(o);
    world.Provide<Session>(m->session.get());
    m->audio->Install(world);
    m->input = std::make_unique<Input>(world, *m->screen);
    m->animation = std::make_unique<AnimationSystem>(world);
    if (!script.touches.empty()) m->input->SetScript(std::move(script.touches));
    if (!o.recordFile.empty()) {
        if (std::string e = m->input->StartRecording(o.recordFile); !e.empty()) {
            outError = e;
            return false;
        }
    }

    Registry::Install(world);
    Registry::RunStartupHooks(world);
    const char* first = o.skipLogo ? "Flankfall" : "Logo";
    if (!world.HasScene(first)) {
        LogWarning(std::string("no scene named \"") + first + "\" in this build; starting empty");
    } else {
        world.LoadSceneNow(first);
    }
    return true;
}

bool Engine::Step() {
    World& world = *m->world;
    const LaunchOptions& o = m->options;
    const auto frameStart = std::chrono::steady_clock::now();
    world.Frame();
    const uint64_t frame = world.time().frameCount();

    if (m->dump.isOpen()) {
        while (m->resultsDumped < m->session->matchesFinished()) {
            ++m->resultsDumped;
            m->dump.Write(world, *m->session);
        }
        if (o.dumpEvery > 0 && frame % o.dumpEvery == 0) m->dump.Write(world, *m->session);
    }
    if (world.quitRequested()) return false;
    if (o.frames && frame >= *o.frames) return false;
    if (o.matches && m->session->matchesFinished() >= *o.matches) return false;

    if (o.video == VideoMode::Window && !o.fixedStep) {
        // pace to the target frame rate; vsync usually does this already
        const int fps = world.time().targetFrameRate();
        if (fps > 0) {
            const auto budget = std::chrono::microseconds(1'000'000 / fps);
            const auto spent = std::chrono::steady_clock::now() - frameStart;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return true;
}

void Engine::Run() {
    while (Step()) {
    }
}

bool Engine::Finish(std::string& outError) {
    if (m->finished) return true;
    m->finished = true;
    World& world = *m->world;
    world.NotifyApplicationQuit();  // once per process: a window close has delivered it already
    if (m->dump.isOpen()) {
        m->dump.Write(world, *m->session);
        m->dump.Close();
    }
    if (std::string e = m->input->StopRecording(); !e.empty()) {
        outError = e;
        return false;
    }
    return true;
}

}  // namespace ff
