#pragma once
// Decides a canvas's scale factor from the screen size, so a layout made for one resolution fits any screen.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace ff {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    /// How ScaleWithScreenSize treats a screen whose aspect differs from the reference.
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  ///< blend (in log space) between fitting the width (0) and the height (1)
        Expand,              ///< the whole reference area stays visible (the smaller ratio)
        Shrink,              ///< the reference area fills the screen (the larger ratio)
    };

    ScaleMode uiScaleMode() const { return m_mode; }
    void SetUiScaleMode(ScaleMode mode) { m_mode = mode; }
    /// The design resolution in canvas units (default 800 x 600).
    Vec2 referenceResolution() const { return m_reference; }
    void SetReferenceResolution(Vec2 r) { m_reference = r; }
    ScreenMatchMode screenMatchMode() const { return m_matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_matchMode = mode; }
    /// 0 fits the reference width, 1 the reference height; clamped to 0..1. Default 0.
    float matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float m);
    /// The factor used in ConstantPixelSize mode (default 1).
    float constantScaleFactor() const { return m_constantFactor; }
    void SetConstantScaleFactor(float f) { m_constantFactor = f; }

    /// The scale factor these settings give on a screen of `screenSize` pixels (1 for a degenerate input).
    float ScaleFactorFor(Vec2 screenSize) const;

private:
    ScaleMode m_mode = ScaleMode::ConstantPixelSize;
    ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
    Vec2 m_reference{800.0f, 600.0f};
    float m_match = 0.0f;
    float m_constantFactor = 1.0f;
};

}  // namespace ff
