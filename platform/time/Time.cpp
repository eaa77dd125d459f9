/*
 * Advances the frame clock from steady-clock readings, or by a constant step in fixed-step mode;
 * both ways end in the overload that takes a delta and updates the totals.
 */
#include "platform/time/Time.h"

#include <algorithm>
#include <chrono>

namespace ff {

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
}

double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

double Time::realtimeSinceStartup() const { return m_fixedStep ? m_unscaledTime : MonotonicSeconds(); }

void Time::BeginFrame() {
    if (m_fixedStep) {
        BeginFrame(FIXED_DELTA);
        return;
    }
    const double now = MonotonicSeconds();
    // the first frame has no previous one to measure against: give it one nominal step
    const double delta = m_lastClock < 0.0 ? FIXED_DELTA : now - m_lastClock;
    m_lastClock = now;
    BeginFrame(float(delta));
}

void Time::BeginFrame(float unscaledDelta) {
    ++m_frameCount;
    // Clamped before scaling: a 0.5 s stall at time scale 2 counts as 1/3 s unscaled and 2/3 s
    // scaled.
    m_unscaledDeltaTime = std::clamp(unscaledDelta, 0.0f, MAX_DELTA);
    m_deltaTime = m_unscaledDeltaTime * m_timeScale;
    m_time += m_deltaTime;
    m_unscaledTime += m_unscaledDeltaTime;
}

}  // namespace ff
