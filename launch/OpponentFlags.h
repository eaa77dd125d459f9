#pragma once
// Opponents' flags, drawn by the game from a short description in the opponents' data: a field of
// stripes (or a cross, or quarters) in up to four colours, and an emblem on top.

#include "platform/math/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ff {
class Texture;
class World;
}  // namespace ff

namespace BaseSystem {
class SceneData;
}

namespace Flankfall {

/// How the flag's field is divided among its colours.
enum class FlagField { Plain, Horizontal, Vertical, Diagonal, Cross, Quartered };
/// What is drawn on top of the field.
enum class FlagEmblem { None, Disc, Ring, Star, Diamond, Chevron };

/// One flag, as the data describes it.
struct FlagDesc {
    FlagField field = FlagField::Horizontal;
    /// Field colours in order: stripes from the top (or the left), the cross's colour second, the
    /// quarters clockwise from the top-left. One colour at least; cycled when a layout needs more.
    std::vector<ff::Color> colors = {ff::Color::FromHex(0xFF4A4A), ff::Color::FromHex(0xFFFFFF)};
    FlagEmblem emblem = FlagEmblem::None;
    ff::Color emblemColor = ff::Color::FromHex(0xFFD23F);
};

/// Size of the drawn flag picture in pixels (3 : 2).
inline constexpr int FLAG_WIDTH = 96;
inline constexpr int FLAG_HEIGHT = 64;

/// Reads a flag description ("field", "colors", "emblem", "emblemColor"); an unknown name or a bad colour
/// is a warning and keeps the default of that entry.
FlagDesc ReadFlagDesc(const BaseSystem::SceneData& data);

/// The flag's pixels: width x height RGBA8, top row first, with a thin dark border.
std::vector<uint8_t> PaintFlag(const FlagDesc& desc, int width = FLAG_WIDTH, int height = FLAG_HEIGHT);

/// The flag as a texture for the HUD; null when the world has no renderer (headless runs).
std::shared_ptr<ff::Texture> DrawFlag(ff::World& world, const FlagDesc& desc);

}  // namespace Flankfall
