#pragma once
// A key-framed clip: per-bone position, rotation and scale curves, optional root-motion curves and events.
// Clips are shared, read-only data once built; many animators may play one clip at the same time.

#include "platform/math/Types.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

struct Vec3Key {
    float time = 0.0f;  ///< seconds from the clip's start
    Vec3 value{0.0f};
};

struct QuatKey {
    float time = 0.0f;  ///< seconds from the clip's start
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The local-pose curves of one bone. A bone is a descendant Transform of the animator's object, addressed
/// by a path of child names ("Hips/Spine/ArmL"); the empty path is the animator's own object. An empty
/// curve leaves that channel of the bone alone.
struct BoneCurves {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

/// A named point in a clip. Raised through Component::OnAnimationEvent(name, intArgument).
struct AnimationEvent {
    float time = 0.0f;  ///< seconds from the clip's start, within [0, length]
    std::string name;
    int intArgument = 0;
};

/// The root's own displacement over a clip, as a pose (position and rotation) in the animator object's
/// local frame. The animator hands the change of this pose between frames to OnAnimatorMove callbacks.
struct RootMotionDelta {
    Vec3 position{0.0f};                   ///< in the root's frame at the start of the step
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< local: applied as rotation × delta

    /// This step followed by `next`.
    RootMotionDelta Then(const RootMotionDelta& next) const {
        return {position + rotation * next.position, rotation * next.rotation};
    }
};

class AnimationClip {
public:
    /// Shortest clip accepted, in seconds; shorter (or non-finite) lengths are raised to it with a warning.
    static constexpr float MIN_LENGTH = 1.0f / 1000.0f;

    AnimationClip(std::string name, float lengthSeconds, bool loop);

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    bool loop() const { return m_loop; }

    // --- building ---------------------------------------------------------------------------------------
    // Keys may be added in any order; each curve is kept sorted by time, and a key at the time of an existing
    // key replaces it. Times are clamped to [0, length]. Non-unit rotations are normalised.
    void AddPositionKey(std::string_view bonePath, float time, Vec3 value);
    void AddRotationKey(std::string_view bonePath, float time, Quat value);
    void AddScaleKey(std::string_view bonePath, float time, Vec3 value);
    /// Root-motion key: the root's pose at `time`. Both curves are optional; the first key is usually zero.
    void AddRootMotionKey(float time, Vec3 position, Quat rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f));
    void AddEvent(float time, std::string name, int intArgument = 0);

    // --- reading ----------------------------------------------------------------------------------------
    const std::vector<BoneCurves>& bones() const { return m_bones; }
    /// Index of the bone with this path, or -1.
    int FindBone(std::string_view path) const;
    /// Sorted by time; events at the same time keep the order they were added in.
    const std::vector<AnimationEvent>& events() const { return m_events; }
    bool hasRootMotion() const { return !m_rootPosition.empty() || !m_rootRotation.empty(); }

    /// Linear interpolation between the keys around `time`; the first / last key's value outside them.
    /// An empty curve gives `fallback`.
    static Vec3 Sample(const std::vector<Vec3Key>& curve, float time, Vec3 fallback);
    /// Spherical interpolation (shortest way) between the keys around `time`.
    static Quat Sample(const std::vector<QuatKey>& curve, float time, Quat fallback);
    /// The same two, trying the key index in `ioHint` first and leaving there the one used: curves keyed at
    /// the same times (the bones of one pose) sampled one after another search for their keys once.
    static Vec3 Sample(const std::vector<Vec3Key>& curve, float time, Vec3 fallback, size_t& ioHint);
    static Quat Sample(const std::vector<QuatKey>& curve, float time, Quat fallback, size_t& ioHint);

    /// Root pose at a clip time in [0, length].
    RootMotionDelta SampleRoot(float time) const;
    /// Root motion from clip time `from` to `to` (both in [0, length], from ≤ to) within one pass.
    RootMotionDelta RootMotionBetween(float from, float to) const;

private:
    BoneCurves& bone(std::string_view path);
    float clampTime(float t) const;

    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<BoneCurves> m_bones;
    std::vector<Vec3Key> m_rootPosition;
    std::vector<QuatKey> m_rootRotation;
    std::vector<AnimationEvent> m_events;
};

}  // namespace ff
