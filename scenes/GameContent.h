#pragma once
// The game's whole contribution to the engine, in one visible list: its scenes, its templates and the
// start-up hook that builds the framework services.

#include "platform/app/GameContent.h"

namespace Flankfall {

/// Scenes, templates, start-up and the first scene of the game.
ff::GameContent MakeGameContent();

/// Registers every scene and template of the game with the world (what MakeGameContent's install does).
void InstallGameContent(ff::World& world);

}  // namespace Flankfall
