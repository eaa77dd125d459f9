#pragma once
// The match scene "Flankfall" (MatchScene.cpp) and the hand-over of its parts to the master
// (MatchWiring.cpp).

#include <array>

namespace ff {
class GameObject;
class World;
}  // namespace ff

namespace Flankfall {

class FlankfallMaster;

/// Builds the match scene "Flankfall".
void BuildMatchScene(ff::World& world);

/// Hands the master its scene data: the catapults, the opponents list, and the components that live on its
/// own object. A catapult may be missing.
void wireMatchScene(ff::World& world, FlankfallMaster& master, const std::array<ff::GameObject*, 2>& catapults);

}  // namespace Flankfall
