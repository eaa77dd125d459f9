/*
 * Computes how many pixels one canvas unit covers, either as a set constant or from the ratios of
 * screen to reference size, and falls back to 1 for unusable values.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace ff {

void CanvasScaler::SetMatchWidthOrHeight(float m) { m_match = std::clamp(m, 0.0f, 1.0f); }

float CanvasScaler::ScaleFactorFor(Vec2 screenSize) const {
    float factor = 1.0f;
    if (m_mode == ScaleMode::ConstantPixelSize) {
        factor = m_constantFactor;
    } else {
        if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && m_reference.x > 0.0f && m_reference.y > 0.0f)) return 1.0f;
        const float rx = screenSize.x / m_reference.x;
        const float ry = screenSize.y / m_reference.y;
        switch (m_matchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // blending the logarithms keeps 0.5 halfway in ratio terms: a 2x-wide, 1x-tall screen gives sqrt 2
                const float lx = std::log2(rx);
                const float ly = std::log2(ry);
                factor = std::exp2(lx + (ly - lx) * m_match);
                break;
            }
            // For 1600 x 900 against 800 x 600 the ratios are 2 and 1.5: Expand takes 1.5, Shrink
            // takes 2.
            case ScreenMatchMode::Expand: factor = std::min(rx, ry); break;
            case ScreenMatchMode::Shrink: factor = std::max(rx, ry); break;
        }
    }
    // Also catches a constant factor that is zero, negative or NaN.
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

}  // namespace ff
