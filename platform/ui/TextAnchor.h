#pragma once
// The nine ways to place content inside a rectangle (text alignment, layout-group child alignment).

#include "platform/math/Types.h"

namespace ff {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// Horizontal share of the free space left of the content: 0, 0.5 or 1.
inline float AnchorFractionX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
/// Vertical share of the free space above the content (y down): 0 for Upper, 0.5 Middle, 1 Lower.
inline float AnchorFractionDown(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

}  // namespace ff
