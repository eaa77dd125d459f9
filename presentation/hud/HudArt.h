#pragma once
// The HUD's pictures, drawn by code: the score boxes, the clock's plate, the two result banners and the
// heart of the side-change effect. RGBA8 with straight alpha, top row first.

#include "platform/math/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ff {
class Draw2D;
class Texture;
}  // namespace ff

namespace Flankfall {

class HudArt {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  ///< width * height * 4 bytes

        /// The pixel at (x, y), y down, as 0..1 colour; transparent outside.
        ff::Color At(int x, int y) const;
    };

    /// A rounded box with a darker rim and a soft shadow below, `fill` on top fading slightly downward.
    static Picture Box(int width, int height, ff::Color fill, float radius);
    /// A plain rounded plate (bars, the clock's back), `fill` inside a thin `rim`.
    static Picture Plate(int width, int height, ff::Color fill, ff::Color rim, float radius);
    /// The banner after a Blue win: a blue ribbon with a gold crown and stars.
    static Picture WinBanner(int width);
    /// The banner after a Red win or a draw: a red ribbon with crossed swords.
    static Picture LoseBanner(int width);
    /// A heart, `size` x `size`.
    static Picture Heart(int size);

    /// The picture as a texture on `draw`.
    static std::shared_ptr<ff::Texture> Upload(ff::Draw2D& draw, const Picture& picture);
};

}  // namespace Flankfall
