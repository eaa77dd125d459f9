#pragma once
// The templates this folder builds, registered by name with a world.

// The match scene itself is built in scenes/MatchScene.cpp.

namespace ff {
class World;
}  // namespace ff

namespace Flankfall {

void RegisterMatchTemplates(ff::World& world);

}  // namespace Flankfall
