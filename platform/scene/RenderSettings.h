#pragma once
// The scene's lighting settings: part of the scene, not of the renderer, so a run without a window holds the
// same values as one with it. The world owns one; the renderer reads it every frame.

#include "platform/math/Types.h"

namespace ff {

struct RenderSettings {
    /// Shadows are drawn for what lies within this distance of the camera (world units; below 0 counts as 0,
    /// which switches shadows off).
    float shadowDistance = 40.0f;
    /// Ambient light from the sky (on surfaces facing up) and from the ground (facing down), blended by normal.
    Color ambientSky = Color(0.50f, 0.53f, 0.60f);
    Color ambientGround = Color(0.30f, 0.28f, 0.27f);

    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

}  // namespace ff
