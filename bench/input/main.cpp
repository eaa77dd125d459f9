// Allocations per frame of the input path: a world with the framework (input manager, records, fades,
// system canvas) fed scripted touches — a drag, a two-finger pinch, taps — for 10,000 frames, with every
// global operator new counted. Prints the count per frame for the touch pass and for the mouse pass.

#include "framework/InitializeSystem.h"
#include "framework/InputManager.h"
#include "framework/SystemManager.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/World.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<unsigned long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int FRAMES = 10000;
constexpr int WARM_UP = 120;

// One frame of a scripted session: finger 0 drags in circles, finger 1 joins for a pinch now and then,
// and both lift and land again, so every phase and the release path run.
void feed(ff::Input& input, int frame) {
    const int cycle = frame % 240;
    const ff::Vec2 centre(540.0f, 960.0f);
    const float t = float(frame) * 0.05f;
    const ff::Vec2 drag = centre + ff::Vec2(std::cos(t), std::sin(t)) * 300.0f;
    if (cycle == 0) input.InjectTouch(0, ff::TouchPhase::Began, drag);
    else if (cycle < 200) input.InjectTouch(0, ff::TouchPhase::Moved, drag);
    else if (cycle == 200) input.InjectTouch(0, ff::TouchPhase::Ended, drag);
    if (cycle == 50) input.InjectTouch(1, ff::TouchPhase::Began, centre);
    else if (cycle > 50 && cycle < 120) input.InjectTouch(1, ff::TouchPhase::Moved, centre + ff::Vec2(float(cycle), 0.0f));
    else if (cycle == 120) input.InjectTouch(1, ff::TouchPhase::Canceled, centre);
}

struct Figures {
    double frame = 0;       // whole frames
    double poll = 0;        // the platform's input poll
    double components = 0;  // every component's update: the input manager's passes and the other services
    int listedFrames = 0;   // frames in which GetTouchInfo(0) had a sample
};

Figures run(bool touch) {
    ff::Screen screen;
    screen.SetSize(1080, 1920);
    ff::LaunchOptions options;
    options.touch = touch;
    ff::Session session(options);
    ff::World world;
    world.time().SetFixedStep(true);
    world.Provide<ff::Screen>(&screen);
    world.Provide<ff::Session>(&session);
    // marks around the poll and around the component updates; the first is added before the input
    // service so it runs ahead of the poll in the same phase
    unsigned long long mark = 0, poll = 0, components = 0;
    bool counting = false;
    world.AddPhaseHook(ff::FramePhase::Input, [&] { mark = g_allocations.load(); });
    ff::Input input(world, screen);
    world.AddPhaseHook(ff::FramePhase::Input, [&] {
        if (counting) poll += g_allocations.load() - mark;
    });
    world.AddPhaseHook(ff::FramePhase::Physics, [&] { mark = g_allocations.load(); });
    world.AddPhaseHook(ff::FramePhase::Update, [&] {
        if (counting) components += g_allocations.load() - mark;
    });
    BaseSystem::InitializeSystem::RuntimeInitializeApplication(world);
    BaseSystem::InputManager& manager = *BaseSystem::InputManager::instance();

    for (int f = 0; f < WARM_UP; ++f) {
        feed(input, f);
        world.Frame();
    }
    Figures out;
    counting = true;
    const unsigned long long before = g_allocations.load();
    for (int f = WARM_UP; f < WARM_UP + FRAMES; ++f) {
        feed(input, f);
        world.Frame();
        if (manager.GetTouchInfo(0)) ++out.listedFrames;
    }
    const unsigned long long after = g_allocations.load();
    out.frame = double(after - before) / double(FRAMES);
    out.poll = double(poll) / double(FRAMES);
    out.components = double(components) / double(FRAMES);
    return out;
}

}  // namespace

int main() {
    std::printf("input: %d frames per pass after %d to warm up; allocations per frame\n", FRAMES, WARM_UP);
    for (const bool touch : {true, false}) {
        const Figures f = run(touch);
        std::printf("%s pass: input poll %.4f, component updates (input manager and services) %.4f, "
                    "whole frame %.4f; %d frames with a listed touch\n",
                    touch ? "touch" : "mouse", f.poll, f.components, f.frame, f.listedFrames);
    }
    return 0;
}
