#pragma once
// The animator component: runs an AnimatorController on its object, writes the bone transforms below it,
// measures root motion and raises clip events. Stepped by the AnimationSystem in FramePhase::Animation.

#include "platform/animation/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ff {

/// What a state of the animator is doing.
struct AnimatorStateInfo {
    int nameHash = 0;              ///< 0 when there is no such state (no controller, or no transition running)
    float normalizedTime = 0.0f;   ///< time in the state over its length; counts on past 1 (loops, or a held end)
    float length = 0.0f;           ///< the clip's length in seconds (0 for a state without a clip)
    float speed = 1.0f;            ///< the state's speed, its speed parameter included
    bool loop = false;
    bool IsName(std::string_view name) const { return nameHash == StringToHash(name); }
};

/// Disabling the animator (or deactivating its object) pauses it where it is: it keeps its state, times and
/// parameters and goes on from there when enabled again.
class Animator final : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

    /// Sets the controller: parameters take their defaults and the default state plays from its start.
    /// Bones are looked up again on the next step. Null stops the animator (it then writes and raises nothing).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return m_controller.get(); }
    /// Looks the bone paths up again: after the hierarchy below the animator has changed, or after the
    /// controller or its clips were edited while in use (until then the edits are not all seen).
    void Rebind() {
        WritePoseNow();
        m_bound = false;
    }

    // --- playing --------------------------------------------------------------------------------------
    // Play and CrossFade take effect at once, so the next animation step advances the new state.
    // An unknown state hash is a warning and changes nothing.

    /// Jumps to the state at `normalizedTime` (0 = its start), ending any cross-fade. An event at the
    /// starting time is raised by the next step that moves playback on.
    void Play(int stateHash, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, float normalizedTime = 0.0f) { Play(StringToHash(stateName), normalizedTime); }
    /// Blends from what plays now into the state over `normalizedTransitionDuration` × the target state's
    /// length, the target starting at `normalizedTimeOffset`. A cross-fade begun during another continues
    /// from the pose shown at that moment. Cross-fading to the state already being faded into does nothing.
    /// During a cross-fade only the target state raises events.
    void CrossFade(int stateHash, float normalizedTransitionDuration, float normalizedTimeOffset = 0.0f);
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, float normalizedTimeOffset = 0.0f) {
        CrossFade(StringToHash(stateName), normalizedTransitionDuration, normalizedTimeOffset);
    }
    /// As CrossFade, with the blend length in seconds.
    void CrossFadeInFixedTime(int stateHash, float seconds, float normalizedTimeOffset = 0.0f);
    bool HasState(int stateHash) const;

    /// Playback speed multiplying every state's speed and the cross-fades; 0 freezes the pose, the times,
    /// root motion and events (transitions are still chosen, so a trigger set while frozen is taken and the
    /// new state waits at its start). Negative or non-finite values are taken as 0.
    float speed() const { return m_speed; }
    void SetSpeed(float speed);

    // --- parameters -----------------------------------------------------------------------------------
    // An unknown hash, or a parameter of another type, is a warning (once per hash) and is ignored; a Get
    // then returns false / 0.
    void SetBool(int hash, bool value);
    void SetFloat(int hash, float value);
    void SetInteger(int hash, int value);
    /// Sets a trigger: it stays set until a transition that reads it is taken, or ResetTrigger.
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    bool GetBool(int hash) const;  ///< a trigger's state too
    float GetFloat(int hash) const;
    int GetInteger(int hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    // --- state ----------------------------------------------------------------------------------------
    /// The playing state; during a cross-fade, the state being left.
    AnimatorStateInfo GetCurrentStateInfo() const;
    /// During a cross-fade, the state being faded into; otherwise empty (hash 0).
    AnimatorStateInfo GetNextStateInfo() const;
    bool IsInTransition() const { return m_inTransition; }
    /// Weight of the state being faded into, 0 → 1 over the fade (as of the last step); 1 when not fading.
    float transitionWeight() const { return m_inTransition ? m_weight : 1.0f; }

    /// Root motion of the last animation step: the root's displacement in world units and directions
    /// (the clip's motion turned by the animator object's rotation and scaled by its scale), and its turn,
    /// to be applied as rotation × deltaRotation. The animator never applies either: OnAnimatorMove
    /// callbacks on its object read them and may move the body. Zero when the step moved nothing.
    Vec3 deltaPosition() const { return m_deltaPosition; }
    Quat deltaRotation() const { return m_deltaRotation; }

    /// One animation step of `scaledDelta` game seconds (the AnimationSystem calls this once per frame):
    /// chooses transitions, advances the states and the fade, writes the bones, then calls OnAnimatorMove
    /// on the enabled components of this object, then OnAnimationEvent for each event passed, in time
    /// order. Those callbacks may call anything on this animator; disabling or destroying it drops the
    /// rest of this step's events. With `deferPose` (the AnimationSystem's, while nothing draws) an
    /// animator whose bones are drawn only leaves them as they are and notes the pose as due.
    void Step(float scaledDelta, bool deferPose = false);

    // --- bones drawn only ---------------------------------------------------------------------------
    /// Says that nothing but drawing reads this animator's bones, apart from readers that call WritePoseNow
    /// first (a ragdoll taking over the body, say). The AnimationSystem then lets it leave its bones as
    /// they are while nothing draws them (no renderer): each step only notes that the pose is due, and the
    /// pose is written when asked for, when it is about to be changed (a new state, a fade, a new
    /// controller) or when the animator is disabled. The bones then hold exactly what writing them every
    /// step would have left. Off by default: a catapult's spoon, say, carries its rider through the game.
    void SetBonesDrawnOnly(bool drawnOnly) { m_bonesDrawnOnly = drawnOnly; }
    bool bonesDrawnOnly() const { return m_bonesDrawnOnly; }
    /// Writes a pose that is due to the bones now; nothing when none is.
    void WritePoseNow();
    /// A pose is due: the bones lag the animator's state.
    bool posePending() const { return m_posePending; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playhead {
        int state = -1;
        double time = 0.0;       // seconds in the state, not wrapped
        double checked = 0.0;    // normalised time when transitions were last tried (exit-time crossings)
        bool fromStart = false;  // events at the very start time are due (fresh play)
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    std::vector<Transform*> m_written;  // scratch of writePose: the bones it set this frame
    struct Bone {
        Ref<GameObject> object;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 restScale{1.0f};
    };
    struct Pose {
        std::vector<Vec3> position;
        std::vector<Quat> rotation;
        std::vector<Vec3> scale;
        std::vector<uint8_t> mask;  // channels the pose animates (CHANNEL_* bits)
        void Resize(size_t n);
    };

    const AnimatorState* stateAt(int index) const;
    float stateLength(int index) const;
    float stateSpeed(int index) const;
    AnimatorStateInfo info(const Playhead& head) const;
    int findParameter(int hash) const;
    int parameterIndex(int hash, AnimatorParameterType type, const char* what) const;
    void warnOnce(int hash, const char* what) const;

    void bind();
    void startTransition(int state, float seconds, float normalizedOffset);
    void tryTransitions();
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void samplePose(const Playhead& head, Pose& out) const;
    void snapshotPose();
    void writePose();
    RootMotionDelta advance(Playhead& head, double seconds, bool collectEvents);
    void collectEvents(const AnimationClip& clip, double from, double to, bool fromStart);
    void dispatch();

    std::shared_ptr<const AnimatorController> m_controller;
    std::vector<ParamValue> m_params;
    Playhead m_current;
    Playhead m_next;
    bool m_inTransition = false;
    bool m_fromSnapshot = false;  // the fade's source is a frozen pose, not m_current
    float m_fadeElapsed = 0.0f;
    float m_fadeLength = 0.0f;
    float m_weight = 1.0f;
    float m_speed = 1.0f;
    bool m_bonesDrawnOnly = false;
    bool m_posePending = false;  // a step left its pose unwritten
    Vec3 m_deltaPosition{0.0f};
    Quat m_deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // bindings, built when first stepped: one entry per bone any state animates
    bool m_bound = false;
    std::vector<Bone> m_bones;
    std::vector<int> m_stateBoneStart;  // per state: where its clip's bone-to-binding map begins in m_boneMap
    std::vector<int> m_stateBoneCount;  // per state: how many clip bones that map covers
    std::vector<int> m_boneMap;         // clip bone index -> binding index, or -1 for a missing bone
    std::vector<uint8_t> m_stateMasks;  // per state × binding: channels animated
    Pose m_poseA, m_poseB, m_snapshot;
    std::vector<const AnimationEvent*> m_events;  // passed this step, in order; capacity kept across steps
    mutable std::vector<int> m_warned;
};

}  // namespace ff
