#pragma once
// One finger as the platform reports it for one frame.

#include "platform/math/Types.h"

#include <optional>
#include <string_view>

namespace ff {

/// Phase of a finger in one frame. A finger reports exactly one phase per frame while it is down:
/// Began in its first frame, then Moved or Stationary, then Ended (lifted) or Canceled (taken away by the
/// system) in its last frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger's sample for the current frame.
struct Touch {
    /// Small finger number: the lowest one free when the finger went down (0 for the first finger).
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Pixels, origin at the bottom-left corner of the screen, y growing up.
    Vec2 position{0.0f};
    /// Movement since the previous frame in pixels (zero in the Began frame).
    Vec2 deltaPosition{0.0f};
    /// 1 for a plain touch, 2 for a quick second tap near the first, and so on.
    int tapCount = 1;
};

/// True for Ended and Canceled: the finger's last frame.
constexpr bool IsFinal(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

/// The phase's name in touch script files: "began", "moved", "stationary", "ended", "cancelled".
std::string_view TouchPhaseName(TouchPhase phase);
/// The phase with that script name, or nothing for any other text (the match is exact).
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name);

}  // namespace ff
