#pragma once
// The templates this folder builds, registered by name with a world.

namespace ff {
class World;
}

namespace Flankfall {

void RegisterMatchTemplates(ff::World& world);

/// Builds the match scene "Flankfall".
void BuildMatchScene(ff::World& world);

}  // namespace Flankfall
