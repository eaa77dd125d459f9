/*
 * Chooses which state of an animator plays, blends from one state to another, holds the parameter
 * values that drive those choices, and joins or leaves the world's animation stepping.
 * SetController lays out m_params in the order of the controller's parameters, so one index serves
 * both lists. Requested fades and taken transitions meet in startTransition, which either sets up
 * m_next beside m_current or falls back to Play for a plain jump. Code that replaces a playhead
 * first writes any pose still due, because that pose belongs to the old playheads.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ff {

namespace {

bool finite(float v) { return std::isfinite(v); }

}  // namespace

// The due pose is written while the old controller and its playheads are still in place; after the
// reset it could no longer be worked out. With a null controller the playheads stay at state -1
// and m_params stays empty.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    WritePoseNow();
    m_controller = std::move(controller);
    m_params.clear();
    m_current = {};
    m_next = {};
    m_inTransition = false;
    m_fromSnapshot = false;
    m_weight = 1.0f;
    m_deltaPosition = Vec3(0.0f);
    m_deltaRotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    m_bound = false;
    if (!m_controller) return;
    for (const AnimatorParameter& p : m_controller->parameters()) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset even if its default says true, so no transition fires on it
        // before SetTrigger.
        v.b = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
        m_params.push_back(v);
    }
    // The final true marks a fresh start, so events at time 0 are still due. A negative default
    // state leaves m_current at -1.
    if (m_controller->defaultState() >= 0) m_current = {m_controller->defaultState(), 0.0, 0.0, true};
}

// Takes -1 and a missing controller as "no state", so callers test the pointer instead of the
// index.
const AnimatorState* Animator::stateAt(int index) const {
    if (!m_controller || index < 0 || size_t(index) >= m_controller->states().size()) return nullptr;
    return &m_controller->states()[size_t(index)];
}

// Gives 0 both for no state and for a state without a clip; callers that divide or scale by it put
// one second in its place.
float Animator::stateLength(int index) const {
    const AnimatorState* s = stateAt(index);
    return s && s->clip ? s->clip->length() : 0.0f;
}

// A state speed of 2 with a speed parameter at 0.5 gives 1. A parameter that is missing or not a
// float is left out of the product without a warning. The animator's own m_speed is not part of
// the result.
float Animator::stateSpeed(int index) const {
    const AnimatorState* s = stateAt(index);
    if (!s) return 0.0f;
    float speed = s->speed;
    if (s->speedParameterHash != 0) {
        const int p = findParameter(s->speedParameterHash);
        if (p >= 0 && m_controller->parameters()[size_t(p)].type == AnimatorParameterType::Float) {
            speed *= m_params[size_t(p)].f;
        }
    }
    // playback runs forwards only: a negative speed holds the state where it is
    return finite(speed) && speed > 0.0f ? speed : 0.0f;
}

// The time is not wrapped: 2.5 s into a 2 s clip reads 1.25, on a looping state too.
AnimatorStateInfo Animator::info(const Playhead& head) const {
    const AnimatorState* s = stateAt(head.state);
    if (!s) return {};
    AnimatorStateInfo out;
    out.nameHash = s->nameHash;
    out.length = stateLength(head.state);
    // a state without a clip counts its time against one second
    out.normalizedTime = float(head.time / double(out.length > 0.0f ? out.length : 1.0f));
    out.speed = stateSpeed(head.state);
    out.loop = s->clip && s->clip->loop();
    return out;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const { return info(m_current); }

AnimatorStateInfo Animator::GetNextStateInfo() const { return m_inTransition ? info(m_next) : AnimatorStateInfo{}; }

bool Animator::HasState(int stateHash) const { return m_controller && m_controller->FindState(stateHash) >= 0; }

void Animator::SetSpeed(float speed) { m_speed = finite(speed) && speed > 0.0f ? speed : 0.0f; }

// --- playing ----------------------------------------------------------------------------------------------

void Animator::Play(int stateHash, float normalizedTime) {
    const int state = m_controller ? m_controller->FindState(stateHash) : -1;
    if (state < 0) {
        warnOnce(stateHash, "state");
        return;
    }
    if (!finite(normalizedTime)) normalizedTime = 0.0f;
    WritePoseNow();
    const float length = stateLength(state) > 0.0f ? stateLength(state) : 1.0f;
    m_inTransition = false;
    m_fromSnapshot = false;
    m_weight = 1.0f;
    // The third value starts the exit-time check at the entry point. Entering a loop at 1.2 with
    // an exit time of 0.75 must not count the exit at 0.75 as just crossed, which a start from 0
    // would do.
    m_current = {state, double(normalizedTime) * length, double(normalizedTime), true};
}

void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, float normalizedTimeOffset) {
    const int state = m_controller ? m_controller->FindState(stateHash) : -1;
    if (state < 0) {
        warnOnce(stateHash, "state");
        return;
    }
    // A duration of 0.25 into a 2 s state fades for 0.5 s. A target without a clip has length 0,
    // so the fade becomes a jump.
    startTransition(state, normalizedTransitionDuration * stateLength(state), normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, float normalizedTimeOffset) {
    const int state = m_controller ? m_controller->FindState(stateHash) : -1;
    if (state < 0) {
        warnOnce(stateHash, "state");
        return;
    }
    startTransition(state, seconds, normalizedTimeOffset);
}

void Animator::startTransition(int state, float seconds, float normalizedOffset) {
    const AnimatorState* s = stateAt(state);
    if (!s) return;
    // Asking for the same target on every frame must not restart its fade, or the weight would
    // keep returning to 0.
    if (m_inTransition && m_next.state == state) return;
    WritePoseNow();  // the fade starts from what the bones show
    // With no usable length, or no state to fade from, the target starts at once at full weight.
    if (!finite(seconds) || seconds <= 0.0f || m_current.state < 0) {
        Play(s->nameHash, normalizedOffset);
        return;
    }
    if (!finite(normalizedOffset)) normalizedOffset = 0.0f;
    if (m_inTransition) {
        // fading out of a fade: freeze what is shown now and blend from that, so nothing pops
        snapshotPose();
        // The state that was fading in becomes the one being left, so state queries and transition
        // matching follow it. The snapshot has to come first, as it needs both playheads of the
        // old fade.
        m_current = m_next;
        m_fromSnapshot = true;
    }
    const float length = stateLength(state) > 0.0f ? stateLength(state) : 1.0f;
    // An offset of 0.25 into a 2 s clip starts the target at 0.5 s.
    m_next = {state, double(normalizedOffset) * length, double(normalizedOffset), true};
    m_inTransition = true;
    m_fadeElapsed = 0.0f;
    m_fadeLength = seconds;
    m_weight = 0.0f;
}

// --- transitions ------------------------------------------------------------------------------------------

namespace {

// Exit time reached? Below 1 on a looping state, each loop counts from its exit point to its end; a step
// that jumped over the exit point (and over a loop boundary with it) still counts.
bool exitReached(float exitTime, double now, double before, bool loop) {
    // Times are in loops, not wrapped. With exit time 0.75, a step from 0.7 to 1.1 ends at
    // fraction 0.1, short of the exit point, but floor(0.35) = 0 exceeds floor(-0.05) = -1, so the
    // crossing counts. A step from 1.1 to 1.2 gives 0 on both sides and does not.
    if (now < exitTime) return false;
    // Here the exit time is a single threshold: once passed, it stays reached.
    if (!loop || exitTime >= 1.0f) return true;
    if (now - std::floor(now) >= exitTime) return true;
    return std::floor(now - exitTime) > std::floor(before - exitTime);
}

}  // namespace

// Takes at most one transition per call, the first in the controller's order that fits, so that
// order is the priority. Needs a controller to be set. During a fade, transitions are matched
// against the state being left, not the one fading in.
void Animator::tryTransitions() {
    const double now = info(m_current).normalizedTime;
    const AnimatorState* current = stateAt(m_current.state);
    const bool loop = current && current->clip && current->clip->loop();
    for (const AnimatorTransition& t : m_controller->transitions()) {
        if (t.from == AnimatorController::ANY_STATE) {
            if (t.to == m_current.state && !t.canTransitionToSelf) continue;
        } else if (t.from != m_current.state) {
            continue;
        }
        if (t.hasExitTime && !exitReached(t.exitTime, now, m_current.checked, loop)) continue;
        if (!conditionsHold(t)) continue;
        consumeTriggers(t);
        // Must precede startTransition, which may replace m_current; stored afterwards, the old
        // state's time could land in the new playhead.
        m_current.checked = now;
        const float length = stateLength(m_current.state) > 0.0f ? stateLength(m_current.state) : 1.0f;
        // A relative duration is scaled by the length of the state being left, whereas CrossFade
        // scales by the target's.
        startTransition(t.to, t.fixedDuration ? t.duration : t.duration * length, t.offset);
        return;
    }
    // Recorded even when nothing was taken, so the next call looks only for exit points passed
    // since this one.
    m_current.checked = now;
}

// Every condition must hold, so an empty list passes. An unknown parameter fails the whole
// transition.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        const int i = findParameter(c.parameterHash);
        if (i < 0) {
            warnOnce(c.parameterHash, "parameter (in a transition)");
            return false;
        }
        const AnimatorParameterType type = m_controller->parameters()[size_t(i)].type;
        const ParamValue& v = m_params[size_t(i)];
        // A mode that does not suit the parameter's type fails instead of converting: Greater on a
        // bool and If on a float are both false.
        const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        // Double holds every int exactly; as a float, 16777217 would become 16777216 and could
        // match the wrong threshold.
        const double number = type == AnimatorParameterType::Float ? double(v.f) : double(v.i);
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If: holds = flag && v.b; break;
            case ConditionMode::IfNot: holds = flag && !v.b; break;
            case ConditionMode::Greater: holds = !flag && number > c.threshold; break;
            case ConditionMode::Less: holds = !flag && number < c.threshold; break;
            case ConditionMode::Equals: holds = !flag && number == double(c.threshold); break;
            case ConditionMode::NotEqual: holds = !flag && number != double(c.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

// Kept apart from conditionsHold so that a transition failing on a later condition leaves its
// triggers set. Plain bools keep their value.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const TransitionCondition& c : t.conditions) {
        const int i = findParameter(c.parameterHash);
        if (i >= 0 && m_controller->parameters()[size_t(i)].type == AnimatorParameterType::Trigger) {
            m_params[size_t(i)].b = false;
        }
    }
}

// --- parameters -------------------------------------------------------------------------------------------

int Animator::findParameter(int hash) const {
    const int i = m_controller ? m_controller->FindParameter(hash) : -1;
    // a parameter added to the controller after SetController has no value here
    return i >= 0 && size_t(i) < m_params.size() ? i : -1;
}

// Keyed by hash alone, so an id missing both as a state and as a parameter is reported once.
// SetController does not clear the list, which is mutable so that const getters can warn.
void Animator::warnOnce(int hash, const char* what) const {
    if (std::find(m_warned.begin(), m_warned.end(), hash) != m_warned.end()) return;
    m_warned.push_back(hash);
    LogWarning("animator on \"" + gameObject().name() + "\": no " + what + " with id " + std::to_string(hash) +
               (m_controller ? " in controller \"" + m_controller->name() + "\"" : std::string(" (no controller)")));
}

// The one mismatch allowed is a trigger where a bool is asked for; SetTrigger on a bool is
// refused, and ints and floats are not converted into each other.
int Animator::parameterIndex(int hash, AnimatorParameterType type, const char* what) const {
    const int i = findParameter(hash);
    if (i >= 0) {
        const AnimatorParameterType has = m_controller->parameters()[size_t(i)].type;
        if (has == type || (type == AnimatorParameterType::Bool && has == AnimatorParameterType::Trigger)) return i;
    }
    warnOnce(hash, what);
    return -1;
}

void Animator::SetBool(int hash, bool value) {
    const int i = parameterIndex(hash, AnimatorParameterType::Bool, "bool parameter");
    if (i >= 0) m_params[size_t(i)].b = value;
}

void Animator::SetFloat(int hash, float value) {
    const int i = parameterIndex(hash, AnimatorParameterType::Float, "float parameter");
    if (i >= 0) m_params[size_t(i)].f = value;
}

void Animator::SetInteger(int hash, int value) {
    const int i = parameterIndex(hash, AnimatorParameterType::Int, "integer parameter");
    if (i >= 0) m_params[size_t(i)].i = value;
}

void Animator::SetTrigger(int hash) {
    const int i = parameterIndex(hash, AnimatorParameterType::Trigger, "trigger");
    if (i >= 0) m_params[size_t(i)].b = true;
}

void Animator::ResetTrigger(int hash) {
    const int i = parameterIndex(hash, AnimatorParameterType::Trigger, "trigger");
    if (i >= 0) m_params[size_t(i)].b = false;
}

bool Animator::GetBool(int hash) const {
    const int i = parameterIndex(hash, AnimatorParameterType::Bool, "bool parameter");
    return i >= 0 && m_params[size_t(i)].b;
}

float Animator::GetFloat(int hash) const {
    const int i = parameterIndex(hash, AnimatorParameterType::Float, "float parameter");
    return i >= 0 ? m_params[size_t(i)].f : 0.0f;
}

int Animator::GetInteger(int hash) const {
    const int i = parameterIndex(hash, AnimatorParameterType::Int, "integer parameter");
    return i >= 0 ? m_params[size_t(i)].i : 0;
}

// --- registration -----------------------------------------------------------------------------------------

void Animator::OnEnable() {
    // Without a system yet, nothing is registered here; AnimationSystem's constructor picks up
    // animators that are already enabled.
    if (AnimationSystem* system = world().Get<AnimationSystem>()) system->Register(*this);
}

void Animator::OnDisable() {
    // a paused body keeps the pose it had: whoever takes it over next (a ragdoll) reads it from the bones
    if (!destroyed()) WritePoseNow();
    // During a system step this only empties the animator's slot, and the list is compacted after
    // the loop, so a callback may disable animators without shifting the indices in use.
    if (AnimationSystem* system = world().Get<AnimationSystem>()) system->Unregister(*this);
}

}  // namespace ff
