#pragma once
// What the colour-blind marks are made of: their setting, their two colours and their flat shapes. A pattern
// is laid over each team's colour so that Blue and Red stay apart without hue (in greyscale, or for a player
// who cannot tell the two): Blue carries pale diagonal stripes, Red dark rings. ColourMarks.h lays them on the
// tiles and the soldiers as the match's events tell it, and draws the score gauge's marked fill. The setting
// is the saved ConfigColourMarks; the --colour-marks switch turns it on and saves it.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"

#include <memory>

namespace ff {
class Mesh;
class World;
}  // namespace ff

namespace Flankfall::ColourMarks {

/// The pale stripes over Blue and the dark rings over Red: light against dark, so they part even where the
/// two team colours have the same brightness.
inline constexpr uint32_t BLUE_MARK_HEX = 0xD6E6FF;
inline constexpr uint32_t RED_MARK_HEX = 0x6E0E1C;

/// The mark colour of `team` (Blue or Red; anything else gets Blue's).
ff::Color MarkColor(ColorId team);

/// Whether the marks show now: the saved setting (GameSaveData, or the store itself before the game's save
/// data exists). A run started with --colour-marks turns the setting on and saves it, once per world.
bool On(ff::World& world);

// --- geometry: flat, facing +y, centred on the origin ------------------------------------------------
/// Diagonal bands inside a square of side `side`: `count` bands, each `width` wide across its length.
std::shared_ptr<ff::Mesh> StripesMesh(float side, int count, float width);
/// A flat ring between `inner` and `outer` radius.
std::shared_ptr<ff::Mesh> RingMesh(float outer, float inner, int segments = 32);

}  // namespace Flankfall::ColourMarks
