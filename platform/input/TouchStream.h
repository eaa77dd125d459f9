#pragma once
// Turns raw finger events (from SDL, a script or the autoplayer) into one phase per finger per frame.

#include "platform/input/Touch.h"

#include <vector>

namespace ff {

/// Collects raw finger events between frames and builds each frame's touches from them.
///
/// Rules, per finger and frame:
/// - several moves in one frame collapse into one Moved at the last position;
/// - a finger that is down and got no event reports Stationary at its last position;
/// - a frame never shows two ends of a touch: an Ended that arrives in the frame the finger Began, or a
///   Began in the frame it Ended, waits for the next frame (so a tap shorter than a frame is still seen
///   as Began, then Ended), and every later event of that finger waits with it;
/// - an Ended or Canceled finger is gone in the following frame.
class TouchStream {
public:
    /// Seconds between the end of one tap and the start of the next for the tap count to grow.
    static constexpr double TAP_INTERVAL = 0.3;
    /// Pixels between two taps for the tap count to grow.
    static constexpr float TAP_RADIUS = 40.0f;

    TouchStream();

    /// Queues an event for the next BuildFrame. `position` in bottom-left pixels. A negative finger is ignored.
    void Push(int finger, TouchPhase phase, Vec2 position);

    /// Builds this frame's touches from the queued events. `now` is in seconds (any monotonic clock), used
    /// only for the tap count.
    void BuildFrame(double now);

    /// This frame's touches, in the order the fingers went down.
    const std::vector<Touch>& touches() const { return m_touches; }
    /// The touches that came from an event this frame (not the Stationary fill-ins): what a recording keeps.
    const std::vector<Touch>& fed() const { return m_fed; }
    /// True while the finger is down and has not reported its end (so its number is taken).
    bool IsDown(int finger) const;
    /// Events still waiting for a later frame.
    size_t pendingCount() const { return m_pending.size(); }

    /// Forgets every finger and every queued event.
    void Clear();

private:
    struct Event {
        int finger;
        TouchPhase phase;
        Vec2 position;
    };
    struct Finger {
        int id = 0;
        Vec2 position{0.0f};
        Vec2 framePosition{0.0f};  // position at the start of this frame, for the delta
        TouchPhase phase = TouchPhase::Began;
        bool reported = false;  // has a phase this frame
        bool fromEvent = false;
        int tapCount = 1;
    };
    struct LastTap {
        int finger;
        double time;
        Vec2 position;
        int count;
    };

    Finger* find(int finger);
    /// False when the event must wait for the next frame.
    bool apply(const Event& e, double now);
    int tapCountFor(int finger, Vec2 position, double now) const;
    void rememberTap(const Finger& f, double now);

    std::vector<Event> m_pending;
    std::vector<int> m_blocked;
    std::vector<Finger> m_fingers;
    std::vector<LastTap> m_lastTaps;
    std::vector<Touch> m_touches;
    std::vector<Touch> m_fed;
};

}  // namespace ff
