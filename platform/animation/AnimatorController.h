#pragma once
// The state machine an animator runs: parameters, states (each playing one clip) and transitions between
// them. One base layer. Shared, read-only data once built: many animators may run one controller.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationHash.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  ///< also the starting value of a trigger
};

/// How a condition reads its parameter. If / IfNot read bools and triggers; Greater, Less, Equals and
/// NotEqual compare floats or ints with the threshold (Equals and NotEqual on ints only).
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    ConditionMode mode = ConditionMode::If;
    int parameterHash = 0;
    float threshold = 0.0f;
};

/// A transition out of one state (or out of any state). All conditions must hold; a transition with exit
/// time waits for that too, and one with neither conditions nor exit time is taken at once.
struct AnimatorTransition {
    /// Source state index, or ANY_STATE.
    int from = -1;
    int to = 0;
    std::vector<TransitionCondition> conditions;
    /// With exit time the transition waits until the source reaches `exitTime` (normalised: 1 = one length).
    /// Below 1 on a looping state it may be taken in each loop from that point on.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    /// Cross-fade length: seconds if `fixedDuration`, otherwise a fraction of the source state's length.
    float duration = 0.0f;
    bool fixedDuration = false;
    /// Normalised time the destination starts at.
    float offset = 0.0f;
    /// For ANY_STATE transitions: may it restart the state it leads to while that state plays?
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<const AnimationClip> clip;  ///< may be empty: a state that holds the pose and never ends
    float speed = 1.0f;
    /// A float parameter multiplying `speed`, or 0 for none.
    int speedParameterHash = 0;
};

class AnimatorController {
public:
    static constexpr int ANY_STATE = -1;

    explicit AnimatorController(std::string name = {}) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

    // --- building ---------------------------------------------------------------------------------------
    // Adding a parameter or state whose name is already there replaces the old one (with a warning).
    void AddFloat(std::string_view name, float defaultValue = 0.0f);
    void AddInt(std::string_view name, int defaultValue = 0);
    void AddBool(std::string_view name, bool defaultValue = false);
    void AddTrigger(std::string_view name);
    /// Returns the new state's index. The first state added is the default state.
    int AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f,
                 std::string_view speedParameter = {});
    void SetDefaultState(std::string_view name);
    /// Adds a transition between states given by name (`from` empty for any state); returns it for editing
    /// (the reference is valid until the next AddTransition). An unknown state name is a warning and the
    /// transition is dropped (a dummy that nothing reads is returned).
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);

    // --- reading ----------------------------------------------------------------------------------------
    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimatorState>& states() const { return m_states; }
    /// In the order they are tried: any-state transitions first, then each state's own, in the order added.
    /// An animator tries them once per step, before advancing, and only while no cross-fade runs; the first
    /// whose exit time and conditions hold is taken and uses up the triggers its conditions read.
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    int defaultState() const { return m_defaultState; }
    /// Index of the state / parameter with this name hash, or -1.
    int FindState(int nameHash) const;
    int FindParameter(int nameHash) const;

private:
    void addParameter(AnimatorParameter p);

    std::string m_name;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    AnimatorTransition m_dropped;
    int m_defaultState = -1;
};

}  // namespace ff
