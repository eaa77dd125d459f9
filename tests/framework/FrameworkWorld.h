#pragma once
// A world with the platform services the framework reads (screen, input, launch options) and, on demand,
// the framework itself built by the real start-up hook. Steps frames at the fixed 1/60 s. Test worlds that
// need more (physics, sound, ...) add it to Services() and build through the second constructor.

#include "framework/InitializeSystem.h"
#include "framework/SystemManager.h"
#include "platform/app/EngineServices.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/World.h"

namespace fftest {

struct FrameworkWorld {
    /// The framework's services: an English screen of this size, a session (touch pass or not) and input.
    static ff::ServiceOptions Services(int width = 1080, int height = 1920, bool touch = false) {
        ff::ServiceOptions s;
        s.screen = true;
        s.screenWidth = width;
        s.screenHeight = height;
        s.language = "English";
        ff::LaunchOptions options;
        options.touch = touch;
        s.session = options;
        s.input = true;
        return s;
    }

    explicit FrameworkWorld(int width = 1080, int height = 1920, bool touch = false)
        : FrameworkWorld(Services(width, height, touch)) {}
    explicit FrameworkWorld(const ff::ServiceOptions& options) : services(options) {}

    /// Runs the start-up hook, as the application does before the first scene.
    BaseSystem::SystemManager& StartFramework() {
        BaseSystem::InitializeSystem::RuntimeInitializeApplication(world);
        return *BaseSystem::SystemManager::Instance();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }

    ff::EngineServices services;
    ff::Screen& screen = *services.screen();
    ff::World& world = services.world();
    ff::Session* session = services.session();
    ff::Input* input = services.input();
};

}  // namespace fftest
