#pragma once
// One sample of one finger: its phase, the game time it was taken and its position in three spaces.

#include "platform/math/Types.h"

#include <cstdint>

namespace BaseSystem {

/// Phase of a touch in one sample. Ended is 1 and Moved 2: the values do not follow the order of events.
enum class TouchState : int32_t {
    Began = 0,    ///< first frame of a touch
    Ended = 1,    ///< the frame the finger was lifted or the touch cancelled
    Moved = 2,    ///< any frame between, moved or not
    Illegal = 3,  ///< no touch; the cleared value
};

/// A sample. Records make these once and afterwards only overwrite them, so a kept pointer stays meaningful
/// for as long as its record lives.
class TouchInfo {
public:
    TouchInfo() { Initialize(); }

    /// Every field to its cleared value: id -1, Illegal, time 0, positions (0, 0).
    void Initialize();
    /// Copies all six fields.
    void Copy(const TouchInfo& src);
    /// Fills the sample from a platform position `pos` (pixels, origin bottom-left): position flips y with
    /// the current screen height, appPosition goes through the render manager's mapping. `gameTime` is the
    /// scaled game time of the frame.
    void Setup(int id, TouchState state, ff::Vec2 pos, float gameTime);

    int id() const { return m_id; }
    TouchState state() const { return m_state; }
    float time() const { return m_time; }
    /// Screen pixels, origin top-left, y down.
    ff::Vec2 position() const { return m_position; }
    /// The render manager's app space: 1184 x 792 design units, origin top-left.
    ff::Vec2 appPosition() const { return m_appPosition; }
    /// Screen pixels as the platform reports them, origin bottom-left.
    ff::Vec2 nativePosition() const { return m_nativePosition; }

    float x() const { return m_position.x; }
    float y() const { return m_position.y; }
    bool IsBegan() const { return m_state == TouchState::Began; }
    bool IsMoved() const { return m_state == TouchState::Moved; }
    bool IsEnded() const { return m_state == TouchState::Ended; }
    bool IsIllegal() const { return m_state == TouchState::Illegal; }

private:
    int m_id = -1;
    TouchState m_state = TouchState::Illegal;
    float m_time = 0.0f;
    ff::Vec2 m_position{0.0f};
    ff::Vec2 m_appPosition{0.0f};
    ff::Vec2 m_nativePosition{0.0f};
};

}  // namespace BaseSystem
