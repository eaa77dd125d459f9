#pragma once
// What one finger did over the last few frames: the current sample, the samples at touch-down and lift,
// and one sample per update in a short history. Flick and swipe questions are answered from these.

#include "framework/TouchInfo.h"
#include "platform/input/Touch.h"
#include "platform/math/Types.h"

#include <vector>

namespace ff {
class Time;
}

namespace BaseSystem {

class TouchInfoRecord {
public:
    /// Makes every sample now (history of `recentCapacity` slots, at least 1); later updates only copy.
    /// `clock` (may be null: time 0) stamps each sample with the scaled game time.
    TouchInfoRecord(int id, int recentCapacity, const ff::Time* clock = nullptr);

    int id() const { return m_id; }
    int recentCapacity() const { return m_recentCapacity; }
    const TouchInfo& currentInfo() const { return m_currentInfo; }
    const TouchInfo& beganInfo() const { return m_beganInfo; }
    const TouchInfo& endedInfo() const { return m_endedInfo; }
    /// Oldest at index 0, newest (the same values as currentInfo) at the last index.
    const std::vector<TouchInfo>& recentInfos() const { return m_recentInfos; }

    /// Feeds the platform's phase for this frame: began starts a touch, moved and stationary continue it,
    /// ended and cancelled finish it. Any other value changes nothing, not even the history.
    void Update(ff::TouchPhase phase, ff::Vec2 pos);
    /// The finger is not on the screen this frame: pushes a cleared sample.
    void UpdateReleased();

    /// A history sample, 0 the newest; requests beyond the history give the oldest slot. Not negative.
    const TouchInfo& FindRecentInfo(int frameFromLatest) const;
    /// Pixels between that sample and the current one; 0 when either is Illegal.
    float GetRecentDeltaDistance(int frame) const;
    /// Travel over `frame` updates (clamped to the history) of at least distanceRate of the screen diagonal.
    bool IsFlick(int frame, float distanceRate) const;
    /// As IsFlick, and the flick started inside rect (top-left pixels, bounds inclusive).
    bool IsFlick(ff::Rect rect, int frame, float distanceRate) const;

    /// Sector of the direction from touch-down to now, or -1 when either sample is Illegal.
    int GetSwipeAngleType(int divCount, bool isHalfOffset = true) const;
    /// Sector of the flick, or -1 when it is not a flick.
    int GetFlickAngleType(int divCount, int frame, float distanceRate, bool isHalfOffset = true) const;
    int GetFlickAngleType(ff::Rect rect, int divCount, int frame, float distanceRate, bool isHalfOffset = true) const;
    /// Radians from touch-down to now; 0 when not available.
    float GetSwipeRadian() const;
    /// Radians of the flick; 0 when not a flick.
    float GetFlickRadian(int frame, float distanceRate) const;
    float GetSwipeDegree() const;
    float GetFlickDegree(int frame, float distance) const;

private:
    void UpdateBegan(ff::Vec2 pos);
    void UpdateStationary(ff::Vec2 pos);
    void UpdateEnded(ff::Vec2 pos);
    void UpdateRecent();
    float now() const;
    static bool inside(ff::Rect rect, ff::Vec2 p);

    int m_id;
    int m_recentCapacity;
    const ff::Time* m_clock;
    std::vector<TouchInfo> m_recentInfos;
    TouchInfo m_currentInfo;
    TouchInfo m_beganInfo;
    TouchInfo m_endedInfo;
};

}  // namespace BaseSystem
