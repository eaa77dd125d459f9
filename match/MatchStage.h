#pragma once
// The match scene's stage: camera, sunlight, the sea, the board's base and its 5 x 7 tiles, placed from
// the scene data in assets/Scenes/FlankfallStage.json. The match itself (master, catapults, soldiers, HUD)
// is built on top of this stage.

#include "framework/SceneNames.h"
#include "platform/scene/World.h"

namespace Flankfall {

/// Name of the match scene.
inline constexpr std::string_view MATCH_SCENE_NAME = ProjectName::SceneNames::MATCH;

/// Builds the stage into the world. Missing or malformed scene data is a warning and falls back to the
/// built-in values, so the scene always loads.
void BuildMatchStage(ff::World& world);

}  // namespace Flankfall
