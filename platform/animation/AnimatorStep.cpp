// The per-frame half of the animator: bone bindings, advancing the states, blending and writing the pose,
// root motion and events. Nothing here allocates once the bindings are built.

#include "platform/animation/Animator.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {

// One bit per channel, so masks of several states can be OR-ed: 5 means position and scale are
// animated and rotation is not.
constexpr uint8_t CHANNEL_POSITION = 1;
constexpr uint8_t CHANNEL_ROTATION = 2;
constexpr uint8_t CHANNEL_SCALE = 4;

// A tiny looping clip under a long frame would otherwise loop thousands of times in one step.
constexpr double MAX_LOOPS_PER_STEP = 256.0;

// A quaternion and its negative are the same rotation; negating b when the dot product is below
// zero makes the blend take the shorter arc instead of turning the long way round.
Quat slerpShort(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace

void Animator::Pose::Resize(size_t n) {
    position.assign(n, Vec3(0.0f));
    rotation.assign(n, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    scale.assign(n, Vec3(1.0f));
    mask.assign(n, 0);
}

// Flattens the clips' bone lists into m_boneMap, one run per state, each entry an index into
// m_bones or -1. Clips with 3, no and 2 bones give starts 0, 3, 3 and counts 3, 0, 2. Masks come
// in a second pass because their row width is the final bone count.
void Animator::bind() {
    m_bound = true;
    m_bones.clear();
    m_boneMap.clear();
    m_stateBoneStart.clear();
    m_stateBoneCount.clear();
    m_stateMasks.clear();
    if (!m_controller) return;
    bool warned = false;
    const auto& states = m_controller->states();
    for (const AnimatorState& s : states) {
        m_stateBoneStart.push_back(int(m_boneMap.size()));
        m_stateBoneCount.push_back(s.clip ? int(s.clip->bones().size()) : 0);
        if (!s.clip) continue;
        for (const BoneCurves& curves : s.clip->bones()) {
            Transform* t = curves.path.empty() ? &transform() : transform().Find(curves.path);
            if (!t) {
                if (!warned) {
                    LogWarning("animator on \"" + gameObject().name() + "\": clip \"" + s.clip->name() +
                               "\" animates a missing bone \"" + curves.path + "\" (further misses not reported)");
                    warned = true;
                }
                // A missing bone keeps its slot, so curve b of a state still sits at the state's
                // start + b.
                m_boneMap.push_back(-1);
                continue;
            }
            GameObject* object = &t->gameObject();
            auto it = std::find_if(m_bones.begin(), m_bones.end(), [object](const Bone& b) { return b.object == object; });
            if (it == m_bones.end()) {
                m_bones.push_back(Bone{object, t->localPosition(), t->localRotation(), t->localScale()});
                it = m_bones.end() - 1;
            }
            m_boneMap.push_back(int(it - m_bones.begin()));
        }
    }
    const size_t n = m_bones.size();
    m_stateMasks.assign(states.size() * n, 0);
    for (size_t si = 0; si < states.size(); ++si) {
        const AnimatorState& s = states[si];
        if (!s.clip) continue;
        const auto& bones = s.clip->bones();
        for (size_t b = 0; b < bones.size(); ++b) {
            const int index = m_boneMap[size_t(m_stateBoneStart[si]) + b];
            if (index < 0) continue;
            // Row si, column index: with 4 bones, state 2 and bone 1 use element 9. OR-ing keeps
            // channels set by another curve set that resolved to the same object.
            uint8_t& m = m_stateMasks[si * n + size_t(index)];
            if (!bones[b].position.empty()) m |= CHANNEL_POSITION;
            if (!bones[b].rotation.empty()) m |= CHANNEL_ROTATION;
            if (!bones[b].scale.empty()) m |= CHANNEL_SCALE;
        }
    }
    m_poseA.Resize(n);
    m_poseB.Resize(n);
    m_snapshot.Resize(n);
    m_events.reserve(16);
}

// Fills out with the state's pose at the playhead's time. Values are written only where a mask bit
// is set and the others are left from earlier calls, so readers must test the mask first. With no
// usable clip the mask stays empty.
void Animator::samplePose(const Playhead& head, Pose& out) const {
    std::fill(out.mask.begin(), out.mask.end(), uint8_t(0));
    const AnimatorState* s = stateAt(head.state);
    if (!s || !s->clip || size_t(head.state) >= m_stateBoneStart.size()) return;  // a state added since binding
    const AnimationClip& clip = *s->clip;
    const double length = clip.length();
    // advance does not wrap head.time, so the loop position is worked out here, in double before
    // narrowing: 7.5 in a clip of length 2 is 3 whole loops and 1.5. A clip that does not loop
    // holds its end.
    const float t = clip.loop() ? float(head.time - std::floor(head.time / length) * length)
                                : float(std::min(head.time, length));
    const auto& bones = clip.bones();
    const size_t start = size_t(m_stateBoneStart[size_t(head.state)]);
    const size_t count = std::min(bones.size(), size_t(m_stateBoneCount[size_t(head.state)]));
    size_t positionKey = 0, rotationKey = 0, scaleKey = 0;  // the bones of a pose share key times
    for (size_t b = 0; b < count; ++b) {
        const int index = m_boneMap[start + b];
        if (index < 0) continue;
        const size_t i = size_t(index);
        const BoneCurves& curves = bones[b];
        const Bone& rest = m_bones[i];
        if (!curves.position.empty()) {
            out.position[i] = AnimationClip::Sample(curves.position, t, rest.restPosition, positionKey);
            out.mask[i] |= CHANNEL_POSITION;
        }
        if (!curves.rotation.empty()) {
            out.rotation[i] = AnimationClip::Sample(curves.rotation, t, rest.restRotation, rotationKey);
            out.mask[i] |= CHANNEL_ROTATION;
        }
        if (!curves.scale.empty()) {
            out.scale[i] = AnimationClip::Sample(curves.scale, t, rest.restScale, scaleKey);
            out.mask[i] |= CHANNEL_SCALE;
        }
    }
}

// Captures the bones as they stand as the source of a fade, so that a fade can start from a
// half-blended pose. It reads the transforms, so a pose still pending has to be written before
// this.
void Animator::snapshotPose() {
    if (!m_bound) bind();
    const size_t n = m_bones.size();
    for (size_t i = 0; i < n; ++i) {
        // A channel counts if anything behind the visible pose drives it: the snapshot an
        // unfinished fade started from, the current state or the next one.
        uint8_t mask = m_fromSnapshot ? m_snapshot.mask[i] : uint8_t(0);
        const size_t bound = m_stateBoneStart.size();
        if (m_current.state >= 0 && size_t(m_current.state) < bound) mask |= m_stateMasks[size_t(m_current.state) * n + i];
        if (m_next.state >= 0 && size_t(m_next.state) < bound) mask |= m_stateMasks[size_t(m_next.state) * n + i];
        GameObject* o = m_bones[i].object.get();
        if (!o) mask = 0;
        m_snapshot.mask[i] = mask;
        if (!mask) continue;
        const Transform& t = o->transform();
        m_snapshot.position[i] = t.localPosition();
        m_snapshot.rotation[i] = t.localRotation();
        m_snapshot.scale[i] = t.localScale();
    }
}

void Animator::writePose() {
    const size_t n = m_bones.size();
    if (n == 0) return;
    samplePose(m_inTransition ? m_next : m_current, m_poseB);
    const Pose* from = nullptr;
    if (m_inTransition) {
        if (m_fromSnapshot) {
            from = &m_snapshot;
        } else {
            samplePose(m_current, m_poseA);
            from = &m_poseA;
        }
    }
    const float w = m_weight;
    m_written.clear();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t a = from ? from->mask[i] : uint8_t(0);
        const uint8_t b = m_poseB.mask[i];
        if (!(a | b)) continue;
        GameObject* o = m_bones[i].object.get();
        if (!o) continue;
        Transform& t = o->transform();
        m_written.push_back(&t);
        const Bone& rest = m_bones[i];
        if (!from) {
            if (b & CHANNEL_POSITION) t.SetLocalPositionDeferred(m_poseB.position[i]);
            if (b & CHANNEL_ROTATION) t.SetLocalRotationDeferred(m_poseB.rotation[i]);
            if (b & CHANNEL_SCALE) t.SetLocalScaleDeferred(m_poseB.scale[i]);
            continue;
        }
        // a channel only one side animates blends against the bone's rest pose
        if ((a | b) & CHANNEL_POSITION) {
            const Vec3 pa = (a & CHANNEL_POSITION) ? from->position[i] : rest.restPosition;
            const Vec3 pb = (b & CHANNEL_POSITION) ? m_poseB.position[i] : rest.restPosition;
            t.SetLocalPositionDeferred(pa + (pb - pa) * w);
        }
        if ((a | b) & CHANNEL_ROTATION) {
            const Quat ra = (a & CHANNEL_ROTATION) ? from->rotation[i] : rest.restRotation;
            const Quat rb = (b & CHANNEL_ROTATION) ? m_poseB.rotation[i] : rest.restRotation;
            t.SetLocalRotationDeferred(slerpShort(ra, rb, w));
        }
        if ((a | b) & CHANNEL_SCALE) {
            const Vec3 sa = (a & CHANNEL_SCALE) ? from->scale[i] : rest.restScale;
            const Vec3 sb = (b & CHANNEL_SCALE) ? m_poseB.scale[i] : rest.restScale;
            t.SetLocalScaleDeferred(sa + (sb - sa) * w);
        }
    }
    // Told after all are written: a bone below one already told is marked and stops at once, so each subtree
    // is walked once whatever the order.
    for (Transform* t : m_written) t->MarkMoved();
}

// Gathers pointers to the events above from and up to to, with from itself included only on a
// fresh start. An event that falls exactly on a step's end is therefore raised once, by that step
// and not by the next.
void Animator::collectEvents(const AnimationClip& clip, double from, double to, bool fromStart) {
    const auto& events = clip.events();
    if (events.empty()) return;
    const double length = clip.length();
    auto window = [&](double lo, double hi, bool includeLo) {
        for (const AnimationEvent& e : events) {
            const double at = e.time;
            // Stopping here needs the clip's events to be in ascending time.
            if (at > hi) break;
            if (at > lo || (includeLo && at == lo)) m_events.push_back(&e);
        }
    };
    if (!clip.loop()) {
        if (from > length) return;
        window(from, std::min(to, length), fromStart);
        return;
    }
    // Length 2, from 1.5 to 4.5: loops 0 to 2 give the windows 1.5 to 2, 0 to 2 and 0 to 0.5.
    const double firstLoop = std::floor(from / length);
    const double lastLoop = std::min(std::floor(to / length), firstLoop + MAX_LOOPS_PER_STEP);
    for (double k = firstLoop; k <= lastLoop; k += 1.0) {
        const double base = k * length;
        const double lo = k == firstLoop ? std::clamp(from - base, 0.0, length) : 0.0;
        // Compared with the real last loop, not the capped one, so a range cut by the cap ends
        // with a full loop.
        const double hi = k == std::floor(to / length) ? std::clamp(to - base, 0.0, length) : length;
        // each new loop begins at its start time, so an event at 0 is passed again
        window(lo, hi, k == firstLoop ? fromStart : true);
    }
}

// Moves one playhead by seconds times its state's speed and returns the root motion of that span.
// Step passes events as false for the state being faded out, which therefore raises none.
RootMotionDelta Animator::advance(Playhead& head, double seconds, bool events) {
    const double rate = seconds * double(stateSpeed(head.state));
    // Written as a negated test so that a NaN rate stops here too, along with zero and negative
    // ones.
    if (!(rate > 0.0)) return {};  // frozen: nothing moves, nothing is raised, a fresh start stays due
    const double from = head.time;
    const double to = from + rate;
    head.time = to;
    const bool fromStart = head.fromStart;
    head.fromStart = false;
    const AnimatorState* s = stateAt(head.state);
    if (!s || !s->clip) return {};
    const AnimationClip& clip = *s->clip;
    if (events) collectEvents(clip, from, to, fromStart);
    if (!clip.hasRootMotion()) return {};
    const double length = clip.length();
    if (!clip.loop()) return clip.RootMotionBetween(float(std::min(from, length)), float(std::min(to, length)));
    const double firstLoop = std::floor(from / length);
    const double lastLoop = std::floor(to / length);
    const float a = float(std::clamp(from - firstLoop * length, 0.0, length));
    const float b = float(std::clamp(to - lastLoop * length, 0.0, length));
    if (firstLoop == lastLoop) return clip.RootMotionBetween(a, b);
    // A span over a loop end is joined from the first loop's tail, the whole loops between and the
    // last loop's head: 1.5 to 4.5 at length 2 is 1.5 to 2, one whole loop, then 0 to 0.5. The cap
    // limits only the motion; head.time has moved the full way.
    RootMotionDelta d = clip.RootMotionBetween(a, clip.length());
    const RootMotionDelta whole = clip.RootMotionBetween(0.0f, clip.length());
    const double middle = std::min(lastLoop - firstLoop - 1.0, MAX_LOOPS_PER_STEP);
    for (double k = 0.0; k < middle; k += 1.0) d = d.Then(whole);
    return d.Then(clip.RootMotionBetween(0.0f, b));
}

void Animator::WritePoseNow() {
    if (!m_posePending) return;
    m_posePending = false;
    writePose();
}

// One frame in a fixed order: clear the last results, try transitions, advance, write or defer the
// pose, then run callbacks. The results are cleared before the early return, so an animator with
// nothing to play reports no motion.
void Animator::Step(float scaledDelta, bool deferPose) {
    m_deltaPosition = Vec3(0.0f);
    m_deltaRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    m_events.clear();
    // held for the step: a callback may swap the controller while events still point into its clips
    const std::shared_ptr<const AnimatorController> keep = m_controller;
    if (!keep || m_current.state < 0) return;
    if (!m_bound) bind();
    // A NaN, infinite or negative delta becomes 0: playheads stay put, but transitions, pose and
    // callbacks still run.
    const double seconds = std::isfinite(scaledDelta) && scaledDelta > 0.0f ? double(scaledDelta) * m_speed : 0.0;

    if (!m_inTransition) tryTransitions();

    // A pose left unwritten must reach the bones before what they are made of changes: a bone the new
    // make-up leaves alone keeps the last value written to it. Starting a state or a fade writes it
    // itself; a fade ending in this step is the one change made here.
    if (m_posePending && m_inTransition && m_fadeElapsed + float(seconds) >= m_fadeLength) WritePoseNow();

    RootMotionDelta motion;
    if (m_inTransition) {
        const RootMotionDelta from = m_fromSnapshot ? RootMotionDelta{} : advance(m_current, seconds, false);
        const RootMotionDelta to = advance(m_next, seconds, true);
        m_fadeElapsed += float(seconds);
        m_weight = std::clamp(m_fadeElapsed / m_fadeLength, 0.0f, 1.0f);
        motion.position = from.position + (to.position - from.position) * m_weight;
        motion.rotation = slerpShort(from.rotation, to.rotation, m_weight);
        if (m_fadeElapsed >= m_fadeLength) {
            // The playhead moves over with its time, so the state goes on without a jump. Done
            // before the pose is written, this makes the fade's last frame show the new state
            // alone.
            m_current = m_next;
            m_next = {};
            m_inTransition = false;
            m_fromSnapshot = false;
            m_weight = 1.0f;
        }
    } else {
        motion = advance(m_current, seconds, true);
    }
    // Deferring puts off only the bone writes; time, root motion and events have already advanced.
    if (deferPose && m_bonesDrawnOnly) {
        m_posePending = true;
    } else {
        m_posePending = false;
        writePose();
    }

    const Transform& t = transform();
    // Root motion is in the object's own space, so it is scaled, then turned: 1 along z at scale
    // 2, turned 90 degrees about y, becomes 2 along x.
    m_deltaPosition = t.rotation() * (motion.position * t.lossyScale());
    m_deltaRotation = glm::normalize(motion.rotation);
    dispatch();
}

// OnAnimatorMove goes round the enabled components before the first event does. A callback may
// destroy or disable this animator, so that is checked after every call and the remaining calls
// are dropped.
void Animator::dispatch() {
    GameObject& object = gameObject();
    const auto& components = object.components();
    auto stopped = [this] { return destroyed() || !isActiveAndEnabled(); };
    // index loops: a callback may add components to this object
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed() || !c->enabled()) continue;
        c->OnAnimatorMove();
        if (stopped()) return;
    }
    for (size_t e = 0; e < m_events.size(); ++e) {
        const AnimationEvent& event = *m_events[e];
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->destroyed() || !c->enabled()) continue;
            c->OnAnimationEvent(event.name, event.intArgument);
            if (stopped()) return;
        }
    }
}

}  // namespace ff
