/*
 * Builds key-framed curves and samples them. Each Add method clamps its time into the clip and
 * inserts in sorted order, and sampling relies on that order to find the keys around a time by
 * binary search. Root motion uses the same curves and sampling: RootMotionBetween turns two
 * sampled root poses into a step relative to the first. A bone comes into being when a key first
 * names its path.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {

// Finds the first key not before `time`, then overwrites it on an exact match or inserts ahead of
// it. Since callers clamp first, keys added at 2.5 and 3 to a 2 s clip both land on 2, and the
// later call wins.
template <class Key, class V>
void insertKey(std::vector<Key>& curve, float time, V value) {
    auto it = std::lower_bound(curve.begin(), curve.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (it != curve.end() && it->time == time) {
        it->value = value;
        return;
    }
    curve.insert(it, Key{time, value});
}

// Index of the last key at or before `time` (the curve has at least two keys and time is inside it). In a
// sorted curve the key pair around `time` is the only one, so a hint that brackets it is the answer.
template <class Key>
size_t segmentStart(const std::vector<Key>& curve, float time, size_t& ioHint) {
    // The size test comes before the keys are read, so a hint left by a longer curve is rejected
    // instead of indexing past the end.
    const size_t h = ioHint;
    if (h + 1 < curve.size() && curve[h].time <= time && time < curve[h + 1].time) return h;
    auto it = std::upper_bound(curve.begin(), curve.end(), time, [](float t, const Key& k) { return t < k.time; });
    // Inside the curve the result is neither begin nor end, so this index and the one after it
    // both exist. With keys at 0, 1 and 2, time 1 finds the key at 2 and gives index 1.
    ioHint = size_t(it - curve.begin()) - 1;
    return ioHint;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : m_name(std::move(name)), m_length(lengthSeconds), m_loop(loop) {
    // A positive, finite length keeps the clamp range in clampTime valid and lets callers divide
    // by it.
    if (!std::isfinite(m_length) || m_length < MIN_LENGTH) {
        LogWarning("animation clip \"" + m_name + "\" has no usable length; using 1 ms");
        m_length = MIN_LENGTH;
    }
}

float AnimationClip::clampTime(float t) const {
    // NaN would defeat the ordering that the curve searches depend on. Infinity also becomes 0,
    // not the clip's end.
    if (!std::isfinite(t)) return 0.0f;
    return std::clamp(t, 0.0f, m_length);
}

BoneCurves& AnimationClip::bone(std::string_view path) {
    const int i = FindBone(path);
    if (i >= 0) return m_bones[size_t(i)];
    // Adding a bone may move the others, so a returned reference holds only until the next new
    // path.
    m_bones.push_back(BoneCurves{std::string(path), {}, {}, {}});
    return m_bones.back();
}

int AnimationClip::FindBone(std::string_view path) const {
    for (size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].path == path) return int(i);
    }
    return -1;
}

void AnimationClip::AddPositionKey(std::string_view bonePath, float time, Vec3 value) {
    insertKey(bone(bonePath).position, clampTime(time), value);
}

void AnimationClip::AddRotationKey(std::string_view bonePath, float time, Quat value) {
    insertKey(bone(bonePath).rotation, clampTime(time), glm::normalize(value));
}

void AnimationClip::AddScaleKey(std::string_view bonePath, float time, Vec3 value) {
    insertKey(bone(bonePath).scale, clampTime(time), value);
}

void AnimationClip::AddRootMotionKey(float time, Vec3 position, Quat rotation) {
    const float t = clampTime(time);
    insertKey(m_rootPosition, t, position);
    insertKey(m_rootRotation, t, glm::normalize(rotation));
}

void AnimationClip::AddEvent(float time, std::string name, int intArgument) {
    const float t = clampTime(time);
    // upper_bound puts an event after those already at its time; unlike a key, it replaces
    // nothing.
    auto it = std::upper_bound(m_events.begin(), m_events.end(), t,
                               [](float at, const AnimationEvent& e) { return at < e.time; });
    m_events.insert(it, AnimationEvent{t, std::move(name), intArgument});
}

Vec3 AnimationClip::Sample(const std::vector<Vec3Key>& curve, float time, Vec3 fallback) {
    size_t hint = 0;
    return Sample(curve, time, fallback, hint);
}

Quat AnimationClip::Sample(const std::vector<QuatKey>& curve, float time, Quat fallback) {
    size_t hint = 0;
    return Sample(curve, time, fallback, hint);
}

Vec3 AnimationClip::Sample(const std::vector<Vec3Key>& curve, float time, Vec3 fallback, size_t& ioHint) {
    if (curve.empty()) return fallback;
    if (curve.size() == 1 || time <= curve.front().time) return curve.front().value;
    if (time >= curve.back().time) return curve.back().value;
    const size_t i = segmentStart(curve, time, ioHint);
    const Vec3Key& a = curve[i];
    const Vec3Key& b = curve[i + 1];
    // insertKey never leaves two keys at one time, so the divisor is above zero. Between keys at 1
    // and 3, time 1.5 gives 0.25.
    const float f = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

Quat AnimationClip::Sample(const std::vector<QuatKey>& curve, float time, Quat fallback, size_t& ioHint) {
    if (curve.empty()) return fallback;
    if (curve.size() == 1 || time <= curve.front().time) return curve.front().value;
    if (time >= curve.back().time) return curve.back().value;
    const size_t i = segmentStart(curve, time, ioHint);
    const QuatKey& a = curve[i];
    const QuatKey& b = curve[i + 1];
    const float f = (time - a.time) / (b.time - a.time);
    Quat to = b.value;
    if (glm::dot(a.value, to) < 0.0f) to = -to;  // q and -q are one rotation: go the short way
    return glm::normalize(glm::slerp(a.value, to, f));
}

RootMotionDelta AnimationClip::SampleRoot(float time) const {
    return {Sample(m_rootPosition, time, Vec3(0.0f)), Sample(m_rootRotation, time, Quat(1.0f, 0.0f, 0.0f, 0.0f))};
}

RootMotionDelta AnimationClip::RootMotionBetween(float from, float to) const {
    // A step that wraps, such as 0.9 to 0.1, yields no motion here; a looping caller has to split
    // it at the clip's end.
    if (!hasRootMotion() || !(to > from)) return {};
    const RootMotionDelta a = SampleRoot(from);
    const RootMotionDelta b = SampleRoot(to);
    // Undoing the starting rotation expresses the step in the root's frame at `from`, so
    // a.Then(step) arrives at b again.
    const Quat inverseA = glm::inverse(a.rotation);
    return {inverseA * (b.position - a.position), glm::normalize(inverseA * b.rotation)};
}

}  // namespace ff
