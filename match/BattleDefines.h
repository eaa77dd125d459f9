#pragma once
// The small vocabulary every match file shares: team colours, treasure kinds, the integer board
// coordinate, the object layers and the canvas size.

#include <cstdint>
#include <optional>
#include <string>

namespace ProjectName {

/// Application-wide constants.
struct CommonDefines {
    static constexpr float FADE_OUT_TIME = 0.2f;
    static constexpr const char* GAME_VERSION = "0.1";
    /// Reference size of the UI canvas in canvas units (portrait).
    static constexpr float GAME_CANVAS_WIDTH = 720.0f;
    static constexpr float GAME_CANVAS_HEIGHT = 1280.0f;
    // physics layers of the scene objects
    static constexpr int OBJ_LAYER_DEFAULT = 0;
    static constexpr int OBJ_LAYER_GROUND = 8;
    static constexpr int OBJ_LAYER_TILE = 9;
    static constexpr int OBJ_LAYER_CATAPULT = 10;
    static constexpr int OBJ_LAYER_SOLDIER = 11;  ///< living soldiers, and other bodies tiles may push
    static constexpr int OBJ_LAYER_CORPSE = 12;
    /// One past the highest game layer: the size of per-layer tables.
    static constexpr int MAX_LAYER_COUNT = 13;
};

}  // namespace ProjectName

namespace Flankfall {

/// Team colour. Tables of 3 are indexed Blue, Red, Neutral; tables of 2 hold Blue and Red only.
enum class ColorId : int32_t { Blue = 0, Red = 1, Neutral = 2, COUNT = 3 };

/// The opposing team: the logical negation of the value (Blue -> Red, Red -> Blue, Neutral -> Blue).
constexpr ColorId Opponent(ColorId c) { return int32_t(c) == 0 ? ColorId::Red : ColorId::Blue; }
/// The colour as a table index.
constexpr int Index(ColorId c) { return int(c); }
/// "Blue", "Red", "Neutral" or "COUNT".
const char* ToString(ColorId c);
/// A cell's letter in the board's text form: 'B', 'R', or 'N' for anything else.
char CellLetter(ColorId c);

/// Kind of item a tile may carry.
enum class Treasure : int32_t { None = 0, Bomb = 1, StopTimer = 2, Coin = 3 };

/// An integer pair: a board coordinate (x = column 0..4 along world X, y = row 0..6 along world Z) or a
/// step in columns and rows. "Off the board" is an empty std::optional<IVec2>.
struct IVec2 {
    int32_t x = 0;
    int32_t y = 0;

    /// "(x,x)" for an absent value, otherwise "({x}, {y})".
    static std::string ToString(const std::optional<IVec2>& v);
    friend constexpr bool operator==(const IVec2&, const IVec2&) = default;
};

}  // namespace Flankfall
