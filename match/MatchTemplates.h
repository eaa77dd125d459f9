#pragma once
// The templates this folder builds, registered by name with a world.

#include <array>

namespace ff {
class GameObject;
class World;
}  // namespace ff

namespace Flankfall {

class FlankfallMaster;

void RegisterMatchTemplates(ff::World& world);

/// Builds the match scene "Flankfall".
void BuildMatchScene(ff::World& world);

/// Hands the master its scene data: the catapults, the HUD parts found in the "MatchHUD" copy, the opponents
/// list, and the components that live on its own object. Either object may be missing.
void wireMatchScene(ff::World& world, FlankfallMaster& master, ff::GameObject* hud,
                    const std::array<ff::GameObject*, 2>& catapults);

}  // namespace Flankfall
