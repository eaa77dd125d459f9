#pragma once
// The arena's pictures, drawn by code: the sea's gradient into the sky, the water's ripples and a cloud.

#include "platform/math/Types.h"
#include "presentation/hud/HudArt.h"

#include <memory>

namespace Flankfall {

class StageArt {
public:
    using Picture = HudArt::Picture;

    /// For a disc's texture: `water` in the middle, running smoothly into `sky` at the rim (circle of the
    /// picture), so the sea's far edge disappears into the clear colour.
    static Picture HorizonGradient(int size, ff::Color water, ff::Color sky);
    /// A seamless tile of soft light wavelets over `water`.
    static Picture Ripples(int size, ff::Color water);
    /// A soft white cloud, `width` x `width / 2`.
    static Picture Cloud(int width);

    static std::shared_ptr<ff::Texture> Upload(ff::Draw2D& draw, const Picture& picture) {
        return HudArt::Upload(draw, picture);
    }
};

}  // namespace Flankfall
