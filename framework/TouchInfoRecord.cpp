/*
 * Turns one finger's phases into a current sample, touch-down and lift samples, and a sliding
 * history, then answers swipe and flick questions from them. Each handled phase writes the current
 * sample first and then calls UpdateRecent, so the newest history slot equals the current sample.
 * Swipes are measured from touch-down, flicks from a history sample some updates back.
 */
#include "framework/TouchInfoRecord.h"

#include "framework/Math.h"
#include "framework/SystemManager.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace BaseSystem {

// The vector is sized from m_recentCapacity, which is declared before it and so initialised first.
// The floor of 1 guarantees the newest slot that UpdateRecent writes without a check.
TouchInfoRecord::TouchInfoRecord(int id, int recentCapacity, const ff::Time* clock)
    : m_id(id), m_recentCapacity(std::max(1, recentCapacity)), m_clock(clock), m_recentInfos(size_t(m_recentCapacity)) {}

float TouchInfoRecord::now() const { return m_clock ? float(m_clock->time()) : 0.0f; }

void TouchInfoRecord::Update(ff::TouchPhase phase, ff::Vec2 pos) {
    switch (phase) {
        case ff::TouchPhase::Began: UpdateBegan(pos); break;
        case ff::TouchPhase::Moved:
        case ff::TouchPhase::Stationary: UpdateStationary(pos); break;
        case ff::TouchPhase::Ended:
        case ff::TouchPhase::Canceled: UpdateEnded(pos); break;
        default: break;  // an unknown phase is not a frame of this finger
    }
}

void TouchInfoRecord::UpdateBegan(ff::Vec2 pos) {
    // Clears the history so that a flick cannot be measured from a sample of the previous touch.
    for (TouchInfo& info : m_recentInfos) info.Initialize();
    const float t = now();
    m_currentInfo.Setup(m_id, TouchState::Began, pos, t);
    m_beganInfo.Setup(m_id, TouchState::Began, pos, t);
    m_endedInfo.Initialize();
    UpdateRecent();
}

void TouchInfoRecord::UpdateStationary(ff::Vec2 pos) {
    m_currentInfo.Setup(m_id, TouchState::Moved, pos, now());
    UpdateRecent();
}

void TouchInfoRecord::UpdateEnded(ff::Vec2 pos) {
    const float t = now();
    m_currentInfo.Setup(m_id, TouchState::Ended, pos, t);
    m_endedInfo.Setup(m_id, TouchState::Ended, pos, t);
    UpdateRecent();
}

// The touch-down sample is cleared here and not in UpdateEnded, so swipe queries still answer in
// the frame of the lift.
void TouchInfoRecord::UpdateReleased() {
    m_currentInfo.Initialize();
    m_beganInfo.Initialize();
    m_endedInfo.Initialize();
    UpdateRecent();
}

void TouchInfoRecord::UpdateRecent() {
    const size_t n = m_recentInfos.size();
    // Runs from the oldest slot upwards, so each value is copied down before it is overwritten: A
    // B C D with current sample E becomes B C D E.
    for (size_t i = 0; i + 1 < n; ++i) m_recentInfos[i].Copy(m_recentInfos[i + 1]);
    m_recentInfos[n - 1].Copy(m_currentInfo);
}

const TouchInfo& TouchInfoRecord::FindRecentInfo(int frameFromLatest) const {
    const int n = int(m_recentInfos.size());
    // With 5 slots, 0 gives index 4, 2 gives index 2, and 9 is clamped to 4 and gives index 0.
    const int k = std::clamp(frameFromLatest, 0, n - 1);
    return m_recentInfos[size_t(n - 1 - k)];
}

float TouchInfoRecord::GetRecentDeltaDistance(int frame) const {
    const TouchInfo& a = FindRecentInfo(frame);
    // A touch younger than the requested number of updates finds a cleared slot here and counts as
    // no travel.
    if (a.IsIllegal() || m_currentInfo.IsIllegal()) return 0.0f;
    return glm::length(a.position() - m_currentInfo.position());
}

bool TouchInfoRecord::IsFlick(int frame, float distanceRate) const {
    const int f = std::min(frame, m_recentCapacity - 1);
    // On a 1920 x 1080 screen the diagonal is about 2203 pixels, so a rate of 0.1 asks for about
    // 220 pixels of travel. Using a share of the diagonal keeps the gesture alike across
    // resolutions.
    const float diagonal = glm::length(SystemManager::ScreenSize());
    if (diagonal <= 0.0f) return false;
    return GetRecentDeltaDistance(f) / diagonal >= distanceRate;
}

bool TouchInfoRecord::inside(ff::Rect rect, ff::Vec2 p) {
    return rect.x <= p.x && p.x <= rect.xMax() && rect.y <= p.y && p.y <= rect.yMax();
}

bool TouchInfoRecord::IsFlick(ff::Rect rect, int frame, float distanceRate) const {
    const int f = std::min(frame, m_recentCapacity - 1);
    if (!IsFlick(f, distanceRate)) return false;
    // Only the start of the flick is tested, so the finger may have left the rect by now.
    return inside(rect, FindRecentInfo(f).position());
}

int TouchInfoRecord::GetSwipeAngleType(int divCount, bool isHalfOffset) const {
    if (m_beganInfo.IsIllegal() || m_currentInfo.IsIllegal()) return -1;
    return Math::CalcAngleType(divCount, m_beganInfo.position(), m_currentInfo.position(), isHalfOffset);
}

int TouchInfoRecord::GetFlickAngleType(int divCount, int frame, float distanceRate, bool isHalfOffset) const {
    const TouchInfo& s = FindRecentInfo(frame);
    if (s.IsIllegal() || m_currentInfo.IsIllegal() || !IsFlick(frame, distanceRate)) return -1;
    return Math::CalcAngleType(divCount, s.position(), m_currentInfo.position(), isHalfOffset);
}

int TouchInfoRecord::GetFlickAngleType(ff::Rect rect, int divCount, int frame, float distanceRate,
                                       bool isHalfOffset) const {
    const TouchInfo& s = FindRecentInfo(frame);
    if (s.IsIllegal() || m_currentInfo.IsIllegal() || !IsFlick(frame, distanceRate)) return -1;
    if (!inside(rect, s.position())) return -1;
    return Math::CalcAngleType(divCount, s.position(), m_currentInfo.position(), isHalfOffset);
}

float TouchInfoRecord::GetSwipeRadian() const {
    if (m_beganInfo.IsIllegal() || m_currentInfo.IsIllegal()) return 0.0f;
    return Math::CalcRadian(m_beganInfo.position(), m_currentInfo.position());
}

float TouchInfoRecord::GetFlickRadian(int frame, float distanceRate) const {
    const TouchInfo& s = FindRecentInfo(frame);
    if (s.IsIllegal() || !IsFlick(frame, distanceRate)) return 0.0f;
    return Math::CalcRadian(s.position(), m_currentInfo.position());
}

float TouchInfoRecord::GetSwipeDegree() const { return GetSwipeRadian() * Math::RAD_TO_DEG; }

float TouchInfoRecord::GetFlickDegree(int frame, float distance) const {
    return GetFlickRadian(frame, distance) * Math::RAD_TO_DEG;
}

}  // namespace BaseSystem
