#pragma once
// What the game's libraries contribute to a world: scenes, templates and start-up hooks, registered from
// static initialisers and installed into each world the application makes.
//
//   namespace { const bool registered = ff::Registry::AddScene("Logo", &BuildLogoScene); }

#include "platform/scene/World.h"

#include <functional>
#include <string>

namespace ff {

class Registry {
public:
    using StartupHook = std::function<void(World&)>;

    static bool AddScene(std::string name, SceneBuilder builder);
    static bool AddTemplate(std::string name, TemplateBuilder builder);
    /// Runs once at app start, before the first scene is built, in registration order within a library.
    static bool AddStartupHook(std::string name, StartupHook hook);

    /// Registers every scene and template with the world.
    static void Install(World& world);
    /// Runs the start-up hooks.
    static void RunStartupHooks(World& world);
};

}  // namespace ff
