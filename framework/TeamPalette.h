#pragma once
// The team colours, named once: Scenes/Palette.json's "teams" entry, read through TeamPalette::Of by the
// board, the soldiers, the catapults, the items, the HUD and the effects alike.

#include "platform/math/Types.h"

#include <array>

namespace ff {
class World;
}

namespace BaseSystem {

struct TeamPalette {
    ff::Color blue = ff::Color::FromHex(0x2F7BFF);
    ff::Color red = ff::Color::FromHex(0xFF4A4A);
    ff::Color neutral = ff::Color::FromHex(0xD8D2C4);
    /// The deeper shades of the landing marker, which lies on a tile of the team's own colour.
    ff::Color blueTarget = ff::Color::FromHex(0x1A5CF5);
    ff::Color redTarget = ff::Color::FromHex(0xF52A2A);

    /// Blue, Red, Neutral: the order of the game's team ids.
    std::array<ff::Color, 3> Teams() const { return {blue, red, neutral}; }
    std::array<ff::Color, 3> Targets() const { return {blueTarget, redTarget, neutral}; }

    /// The palette of the world's assets, read once per data file (a missing or damaged entry warns and
    /// keeps the colour above).
    static const TeamPalette& Of(ff::World& world);
};

}  // namespace BaseSystem
