#pragma once
// Frames the resting camera for the phone's shape. The board fills the width on every screen: the vertical
// field of view follows the aspect so the horizontal one stays fixed. A screen taller than the reference one
// does not just see more sky and sea: the camera climbs and looks down more steeply (a pose per shape),
// so the board and both camps stretch into the height. A screen wider than the reference keeps the
// reference's vertical view, so nothing is cut at the top or the bottom and more sea shows at the sides.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Flankfall {

class CameraWidthFit : public ff::Component {
public:
    /// Where the camera stands and what it looks at.
    struct Pose {
        ff::Vec3 position{0.0f, 20.0f, -24.0f};
        ff::Vec3 lookAt{0.0f, 0.0f, -1.5f};
    };
    /// The camera for one screen shape.
    struct Framing {
        Pose pose;
        float verticalFov = 0.0f;
    };

    /// Horizontal field of view in degrees (scene data).
    float m_horizontalFov = 30.0f;
    /// The vertical field of view never goes beyond this (degrees), however tall the screen.
    float m_maxVerticalFov = 75.0f;
    /// The screen (width / height) the resting pose is made for, and that pose (scene data).
    float m_referenceAspect = 9.0f / 16.0f;
    Pose m_reference;
    /// A pose for a screen taller than the reference.
    struct AspectPose {
        float aspect = 0.0f;
        Pose pose;
    };
    /// Poses for taller screens, each taller than the one before (scene data); a screen between two takes a
    /// pose between them, one taller than the last keeps the last. Empty: the resting pose everywhere.
    std::vector<AspectPose> m_taller;

    /// The vertical field of view giving `horizontalFov` on a screen of `aspect` (width / height).
    static float VerticalFovFor(float horizontalFov, float aspect, float maxVerticalFov);
    /// The pose and vertical field of view for a screen of `aspect` (width / height).
    Framing FramingFor(float aspect) const;
    /// The same for a screen of `screen` pixels whose safe area (pixels, origin bottom-left) is `safe`: posed
    /// for the safe area's shape and tilted so what it frames sits in the safe area, clear of a notch above
    /// (where the HUD moves down) or a bar below. The picture still fills the whole screen.
    Framing FramingFor(ff::Vec2 screen, ff::Rect safe) const;

    void Start() override;
    void LateUpdate() override;

private:
    void fit();

    float m_framedAspect = 0.0f;  // the aspect the pose was last set for (0: not yet)
    ff::Rect m_framedSafe;        // and the safe area
    ff::Vec3 m_placedAt{0.0f};    // where it was set: a camera moved since (the result's glide) is left alone
};

}  // namespace Flankfall
