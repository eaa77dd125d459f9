#pragma once
// What a game hands the engine: its scenes and templates, the start-up work that runs before the first
// scene is built, and which scene comes first. The engine knows nothing of the game beyond this.

#include "platform/scene/World.h"

#include <functional>
#include <string>

namespace ff {

struct GameContent {
    /// Registers every scene and template with a new world.
    std::function<void(World&)> install;
    /// Runs once, after install and before the first scene is built (services that outlive scenes).
    std::function<void(World&)> startup;
    /// The scene a run starts in, and the one --skip-logo starts in.
    std::string firstScene;
    std::string skipLogoScene;
};

}  // namespace ff
