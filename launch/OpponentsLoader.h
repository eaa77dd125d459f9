#pragma once
// Reads the ladder of opponents from assets/Scenes/Opponents.json and draws their flags.

#include "match/OpponentsData.h"

#include <optional>
#include <string_view>

namespace ff {
class World;
}

namespace BaseSystem {
class SceneData;
}

namespace Flankfall {

/// The file the ladder is read from, under assets/.
inline constexpr std::string_view OPPONENTS_DATA_PATH = "Scenes/Opponents.json";

/// The ladder, in the order the opponents are met, with each flag drawn into a texture (no texture
/// without a renderer). Bad entries are warnings with safe values: parameters are clamped to 0..1 (an
/// optional "pauseScale" outside its range keeps 1), a
/// missing name gets a numbered one, and a missing or empty list gives the built-in ladder, so the
/// result always has at least one opponent. The scene builder hands it to the master.
OpponentsData LoadOpponentsData(ff::World& world);

/// The same from a parsed file (the section holding "opponents"). `flagWorld` draws the flags when set.
OpponentsData ReadOpponentsData(const BaseSystem::SceneData& root, ff::World* flagWorld);

/// Restricts every later LoadOpponentsData to the one opponent at this ladder index (the balance tool
/// plays each opponent in turn); nullopt restores the whole ladder. An index past the end wraps.
void SetOpponentOverride(std::optional<int> ladderIndex);

}  // namespace Flankfall
