#pragma once
// The opponent's name and flag, large in the middle before play, with "vs" beside it; when play begins the
// name flies into Red's score box and settles above it at 28 % of its size.

#include "platform/math/Types.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <memory>
#include <string>

namespace ff {
class Image;
class Text;
class Texture;
}  // namespace ff

namespace Flankfall {

class OpponentsName : public ff::Component {
public:
    /// Seconds the flight takes.
    static constexpr float LEAVE_TIME = 0.5f;
    /// Scale the name ends at.
    static constexpr float LEAVE_SCALE = 0.28f;
    /// Canvas units above the goal the name settles.
    static constexpr float LEAVE_RISE = 24.0f;

    ff::Ref<ff::Text> m_nameText;   ///< (scene data)
    ff::Ref<ff::Image> m_flagImage; ///< (scene data)
    ff::Ref<ff::Text> m_vsText;     ///< the "vs" beside the name, hidden when the name flies (scene data)

    /// Shows `name` and `flag` (a null flag keeps the flag image empty).
    void SetName(const std::string& name, std::shared_ptr<ff::Texture> flag);
    /// Starts CoLeaveAnim(scoreUiPos) on this component.
    void Leave(ff::Vec2 scoreUiPos);
    /// Hides "vs", then each frame (game time): t = clamp(elapsed * 2, 0, 1), anchored position lerps from
    /// where it is to goalPos + (0, 24) and the scale from 1 to 0.28 (goalPos counts from the canvas's centre;
    /// when the name is centred in a safe area smaller than the canvas, the goal moves in by half the
    /// difference, so the name still lands over the box); at the first step with elapsed >= 0.5 s
    /// the name turns white, and the routine ends a frame later.
    ff::Routine CoLeaveAnim(ff::Vec2 goalPos);
};

}  // namespace Flankfall
