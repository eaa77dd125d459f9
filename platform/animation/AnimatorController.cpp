/*
 * Builds the parameter, state and transition tables of an animator's state machine and finds
 * entries in them by name hash. Each add hashes the name and either overwrites the entry that
 * already has that hash or appends a new one, so indices given out earlier stay valid. Transitions
 * hold state indices, not names, so both end states must be added before the transition that joins
 * them. The order of the transition list is the order of trying, which is why insertion position
 * matters.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/scene/World.h"

#include <algorithm>

namespace ff {

// The Add functions pass 0 as the hash; the real one is filled in here. On a duplicate name the
// later type and default win, while the index stays the same.
void AnimatorController::addParameter(AnimatorParameter p) {
    p.nameHash = StringToHash(p.name);
    const int existing = FindParameter(p.nameHash);
    if (existing >= 0) {
        LogWarning("animator controller \"" + m_name + "\": parameter \"" + p.name + "\" added twice");
        m_parameters[size_t(existing)] = std::move(p);
        return;
    }
    m_parameters.push_back(std::move(p));
}

void AnimatorController::AddFloat(std::string_view name, float defaultValue) {
    addParameter({std::string(name), 0, AnimatorParameterType::Float, defaultValue, 0, false});
}

void AnimatorController::AddInt(std::string_view name, int defaultValue) {
    addParameter({std::string(name), 0, AnimatorParameterType::Int, 0.0f, defaultValue, false});
}

void AnimatorController::AddBool(std::string_view name, bool defaultValue) {
    addParameter({std::string(name), 0, AnimatorParameterType::Bool, 0.0f, 0, defaultValue});
}

void AnimatorController::AddTrigger(std::string_view name) {
    addParameter({std::string(name), 0, AnimatorParameterType::Trigger, 0.0f, 0, false});
}

int AnimatorController::AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed,
                                 std::string_view speedParameter) {
    AnimatorState s{std::string(name), StringToHash(name), std::move(clip), speed,
                    speedParameter.empty() ? 0 : StringToHash(speedParameter)};
    const int existing = FindState(s.nameHash);
    if (existing >= 0) {
        LogWarning("animator controller \"" + m_name + "\": state \"" + s.name + "\" added twice");
        // Overwriting in place keeps the index, so transitions and a default state that point at
        // it now lead to the new clip and speed.
        m_states[size_t(existing)] = std::move(s);
        return existing;
    }
    m_states.push_back(std::move(s));
    if (m_defaultState < 0) m_defaultState = 0;
    return int(m_states.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int i = FindState(StringToHash(name));
    if (i < 0) {
        LogWarning("animator controller \"" + m_name + "\": no state \"" + std::string(name) + "\" to start in");
        return;
    }
    m_defaultState = i;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    // ANY_STATE is -1, the same value FindState returns for an unknown name, so the check below
    // tests from.empty() as well to tell the two apart.
    const int fromIndex = from.empty() ? ANY_STATE : FindState(StringToHash(from));
    const int toIndex = FindState(StringToHash(to));
    if ((!from.empty() && fromIndex < 0) || toIndex < 0) {
        LogWarning("animator controller \"" + m_name + "\": transition \"" + std::string(from) + "\" -> \"" +
                   std::string(to) + "\" names an unknown state");
        // Reset each time, so edits made through an earlier dummy do not show up in this one.
        m_dropped = AnimatorTransition{};
        return m_dropped;
    }
    AnimatorTransition t;
    t.from = fromIndex;
    t.to = toIndex;
    // any-state transitions are tried before a state's own, so keep them in front
    if (fromIndex == ANY_STATE) {
        // Inserting before the first state-owned entry also keeps any-state entries in the order
        // added: [any1, own1] plus any2 becomes [any1, any2, own1].
        auto it = std::find_if(m_transitions.begin(), m_transitions.end(),
                               [](const AnimatorTransition& x) { return x.from != ANY_STATE; });
        return *m_transitions.insert(it, std::move(t));
    }
    m_transitions.push_back(std::move(t));
    return m_transitions.back();
}

int AnimatorController::FindState(int nameHash) const {
    for (size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].nameHash == nameHash) return int(i);
    }
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].nameHash == nameHash) return int(i);
    }
    return -1;
}

}  // namespace ff
