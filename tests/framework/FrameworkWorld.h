#pragma once
// A world with the platform services the framework reads (screen, input, launch options) and, on demand,
// the framework itself built by the real start-up hook. Steps frames at the fixed 1/60 s.

#include "framework/InitializeSystem.h"
#include "framework/SystemManager.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/World.h"

#include <memory>

namespace fftest {

struct FrameworkWorld {
    explicit FrameworkWorld(int width = 1080, int height = 1920, bool touch = false) {
        screen.SetSize(width, height);
        screen.SetSystemLanguage("English");
        ff::LaunchOptions options;
        options.touch = touch;
        session = std::make_unique<ff::Session>(options);
        world.time().SetFixedStep(true);
        world.Provide<ff::Screen>(&screen);
        world.Provide<ff::Session>(session.get());
        input = std::make_unique<ff::Input>(world, screen);
    }

    /// Runs the start-up hook, as the application does before the first scene.
    BaseSystem::SystemManager& StartFramework() {
        BaseSystem::InitializeSystem::RuntimeInitializeApplication(world);
        return *BaseSystem::SystemManager::Instance();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }

    ff::Screen screen;
    ff::World world;
    std::unique_ptr<ff::Session> session;
    std::unique_ptr<ff::Input> input;
};

}  // namespace fftest
