/*
 * Queued finger events become a per-frame touch list in two steps. Push only stores events;
 * BuildFrame then retires ended fingers, runs each queued event through apply against the finger
 * records, and copies those records into the output lists. The finger records outlive the frame,
 * so a held finger needs no new events, while an event that apply refuses stays queued for a later
 * BuildFrame. Tap memory is kept apart from the finger records because it must survive the
 * finger's removal.
 */
#include "platform/input/TouchStream.h"

#include <algorithm>

namespace ff {

std::string_view TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "cancelled";
    }
    return "began";
}

// Compares against TouchPhaseName's own strings, so both directions stay in step. The match is
// exact: "canceled" with one l gives nullopt.
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    for (TouchPhase p :
         {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended, TouchPhase::Canceled}) {
        if (TouchPhaseName(p) == name) return p;
    }
    return std::nullopt;
}

TouchStream::TouchStream() {
    // ten fingers is more than any screen reports; past that the vectors simply grow
    m_pending.reserve(32);
    m_blocked.reserve(10);
    m_fingers.reserve(10);
    m_lastTaps.reserve(10);
    m_touches.reserve(10);
    m_fed.reserve(10);
}

void TouchStream::Push(int finger, TouchPhase phase, Vec2 position) {
    if (finger < 0) return;
    m_pending.push_back({finger, phase, position});
}

// The pointer refers into m_fingers, so adding or erasing a finger can invalidate it.
TouchStream::Finger* TouchStream::find(int finger) {
    for (Finger& f : m_fingers) {
        if (f.id == finger) return &f;
    }
    return nullptr;
}

bool TouchStream::IsDown(int finger) const {
    return std::any_of(m_fingers.begin(), m_fingers.end(),
                       [finger](const Finger& f) { return f.id == finger && !(f.reported && IsFinal(f.phase)); });
}

void TouchStream::Clear() {
    m_pending.clear();
    m_fingers.clear();
    m_lastTaps.clear();
    m_touches.clear();
    m_fed.clear();
}

// With a remembered tap of count 1 at (100, 100), a Began 0.2 s later at (130, 120) is 900 + 400 =
// 1300 squared pixels away, within 1600, and returns 2; at (130, 130) it is 1800 and returns 1.
int TouchStream::tapCountFor(int finger, Vec2 position, double now) const {
    for (const LastTap& t : m_lastTaps) {
        if (t.finger != finger) continue;
        const Vec2 d = position - t.position;
        if (now - t.time <= TAP_INTERVAL && d.x * d.x + d.y * d.y <= TAP_RADIUS * TAP_RADIUS) return t.count + 1;
        return 1;
    }
    return 1;
}

void TouchStream::rememberTap(const Finger& f, double now) {
    for (LastTap& t : m_lastTaps) {
        if (t.finger == f.id) {
            t = {f.id, now, f.position, f.tapCount};
            return;
        }
    }
    m_lastTaps.push_back({f.id, now, f.position, f.tapCount});
}

bool TouchStream::apply(const Event& e, double now) {
    Finger* f = find(e.finger);
    // Taken before the record is created below, after which f is never null.
    const bool wasDown = f != nullptr;
    if (!f) {
        m_fingers.push_back({});
        f = &m_fingers.back();
        f->id = e.finger;
        f->position = f->framePosition = e.position;
    }

    if (f->reported) {
        // a second event for this finger in the same frame: merge it, or keep it for the next frame
        switch (e.phase) {
            case TouchPhase::Began:
                return false;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (IsFinal(f->phase)) return false;
                // Movement wins over Stationary within a frame, and a Began stays Began, whichever
                // events follow.
                if (e.phase == TouchPhase::Moved && f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
                f->position = e.position;
                return true;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (f->phase == TouchPhase::Began || IsFinal(f->phase)) return false;
                f->phase = e.phase;
                f->position = e.position;
                return true;
        }
        return true;
    }

    f->reported = true;
    f->fromEvent = true;
    f->phase = e.phase;
    f->position = e.position;
    if (e.phase == TouchPhase::Began) {
        // a Began on a finger that never ended (a lost lift) starts a fresh touch
        f->framePosition = e.position;
        f->tapCount = tapCountFor(e.finger, e.position, now);
    } else if (!wasDown) {
        // the touch was already down when we first heard of it: no delta to report
        f->framePosition = e.position;
        f->tapCount = 1;
    }
    return true;
}

void TouchStream::BuildFrame(double now) {
    // last frame's ended fingers are gone now
    std::erase_if(m_fingers, [](const Finger& f) { return f.reported && IsFinal(f.phase); });
    for (Finger& f : m_fingers) {
        f.reported = false;
        f.fromEvent = false;
        // Baseline for the delta: a finger starting at x 100 and moved to 110, then 125, reports
        // 25.
        f.framePosition = f.position;
    }

    // events in arrival order; once one of a finger's events waits, all its later ones wait too
    m_blocked.clear();
    size_t kept = 0;
    for (size_t i = 0; i < m_pending.size(); ++i) {
        const Event e = m_pending[i];
        // Began, Ended, Began queued together take three frames: the Ended waits, and the second
        // Began must not overtake it.
        const bool blocked = std::find(m_blocked.begin(), m_blocked.end(), e.finger) != m_blocked.end();
        if (blocked || !apply(e, now)) {
            if (!blocked) m_blocked.push_back(e.finger);
            // Compacts in place: kept never exceeds i, so no unread event is overwritten.
            m_pending[kept++] = e;
        }
    }
    m_pending.resize(kept);

    m_touches.clear();
    m_fed.clear();
    for (Finger& f : m_fingers) {
        if (!f.reported) {
            f.reported = true;
            f.phase = TouchPhase::Stationary;
        }
        Touch t;
        t.fingerId = f.id;
        t.phase = f.phase;
        t.position = f.position;
        // A move merged into a Began shifts the position but gives no delta, and the next frame's
        // baseline already includes it.
        t.deltaPosition = f.phase == TouchPhase::Began ? Vec2(0.0f) : f.position - f.framePosition;
        t.tapCount = f.tapCount;
        m_touches.push_back(t);
        if (f.fromEvent) m_fed.push_back(t);
        // A cancelled touch is not remembered, so it cannot raise a later tap count.
        if (f.phase == TouchPhase::Ended) rememberTap(f, now);
    }
}

}  // namespace ff
