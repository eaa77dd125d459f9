#pragma once
// The rise out of a captured tile that the bomb, the stop clock and the coin share: from where the item was
// made up to `end` in `duration` seconds of game time, easing out (a quarter sine). The ratio is clamped
// before the ease, so the last step lands exactly at the top. The item's frame routine steps it once a frame:
//
//   TileRise rise(transform().position(), top, RISE_TIME);
//   do {
//       rise.Step(transform(), time().deltaTime());
//       co_await ff::NextFrame{};
//   } while (rise.Rising());

#include "platform/math/Types.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Flankfall {

class TileRise {
public:
    TileRise(ff::Vec3 start, ff::Vec3 end, float duration) : m_start(start), m_end(end), m_duration(duration) {}

    /// Advances the rise by `dt` and places `transform` on it.
    void Step(ff::Transform& transform, float dt) {
        m_time += dt;
        const float f = std::sin(std::clamp(m_time / m_duration, 0.0f, 1.0f) * std::numbers::pi_v<float> * 0.5f);
        transform.SetPosition(m_start + (m_end - m_start) * f);
    }
    /// True until the rise has lasted its duration.
    bool Rising() const { return m_time < m_duration; }

private:
    ff::Vec3 m_start;
    ff::Vec3 m_end;
    float m_duration;
    float m_time = 0.0f;
};

}  // namespace Flankfall
