#pragma once
// Keeps what the camera shows across the screen the same on every phone: the vertical field of view follows
// the screen's aspect so the horizontal one stays fixed, and a taller screen sees more above and below.

#include "platform/scene/Component.h"

namespace Flankfall {

class CameraWidthFit : public ff::Component {
public:
    /// Horizontal field of view in degrees (scene data).
    float m_horizontalFov = 30.0f;
    /// The vertical field of view never goes beyond this (degrees), however tall the screen.
    float m_maxVerticalFov = 75.0f;

    /// The vertical field of view giving `horizontalFov` on a screen of `aspect` (width / height).
    static float VerticalFovFor(float horizontalFov, float aspect, float maxVerticalFov);

    void Start() override;
    void LateUpdate() override;

private:
    void fit();
};

}  // namespace Flankfall
