#pragma once
// The opponents the player meets, in order: one entry per Blue win, wrapping around. The master picks one
// for each match; the computer opponent plays by it and the HUD shows its name.

#include <memory>
#include <string>
#include <vector>

namespace ff {
class Texture;
}

namespace Flankfall {

/// One opponent.
struct OpponentsParam {
    std::string nameText;                     ///< display name on the HUD
    std::shared_ptr<ff::Texture> flagImage;   ///< flag shown beside the name (drawn by the game)
    float wise = 0.0f;                        ///< 0..1: how narrowly it keeps to the best cells
    float warlike = 0.0f;                     ///< 0..1: how much it likes cells an enemy guards
    float agility = 0.0f;                     ///< 0..1: how short its pauses are
    /// Multiplier of its thinking pauses on top of agility: above 1 the gentlest opponents give a newcomer
    /// more time, below 1 the last ones throw faster than agility alone allows. 1 leaves agility alone.
    float pauseScale = 1.0f;
    static constexpr float PAUSE_SCALE_MIN = 0.25f;
    static constexpr float PAUSE_SCALE_MAX = 4.0f;
};

/// The list of opponents (scene data).
struct OpponentsData {
    std::vector<OpponentsParam> data;
};

}  // namespace Flankfall
