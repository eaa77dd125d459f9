#pragma once
// Frame timing: scaled and unscaled deltas, game time, real time, the frame count and the fixed-step mode.

#include <cstdint>

namespace ff {

class Time {
public:
    static constexpr float FIXED_DELTA = 1.0f / 60.0f;
    /// Longest frame the game clock accepts; a stall (debugger, window drag) is not replayed.
    static constexpr float MAX_DELTA = 1.0f / 3.0f;

    /// Scaled seconds of the current frame (0 while timeScale is 0).
    float deltaTime() const { return m_deltaTime; }
    /// Seconds of the current frame, ignoring the time scale.
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Scaled game time including this frame's delta (the sum of every frame's deltaTime so far).
    double time() const { return m_time; }
    /// Unscaled game time including this frame's delta.
    double unscaledTime() const { return m_unscaledTime; }
    /// Wall-clock seconds since the application started (fixed-step: same as unscaledTime).
    double realtimeSinceStartup() const;
    float timeScale() const { return m_timeScale; }
    void SetTimeScale(float s) { m_timeScale = s < 0.0f ? 0.0f : s; }
    /// Frames begun since start; 0 during start-up, 1 in the first frame.
    uint64_t frameCount() const { return m_frameCount; }

    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    /// In fixed-step mode every frame advances exactly FIXED_DELTA of unscaled time.
    bool fixedStep() const { return m_fixedStep; }
    void SetFixedStep(bool on) { m_fixedStep = on; }

    /// Starts a frame: reads the clock (or the fixed step) and advances every value.
    void BeginFrame();
    /// Starts a frame with an explicit unscaled delta (tests, tools).
    void BeginFrame(float unscaledDelta);

private:
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    float m_timeScale = 1.0f;
    uint64_t m_frameCount = 0;
    int m_targetFrameRate = 60;
    bool m_fixedStep = false;
    double m_lastClock = -1.0;
};

/// Monotonic seconds since process start.
double MonotonicSeconds();

}  // namespace ff
