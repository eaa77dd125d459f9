/*
 * Reaches the world through the owning object, and ties routines to this component by passing its
 * address to the scheduler as owner.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ff {

Transform& Component::transform() const { return m_gameObject->transform(); }

World& Component::world() const { return m_gameObject->world(); }

const Time& Component::time() const { return m_gameObject->world().time(); }

bool Component::isActiveAndEnabled() const { return m_enabled && m_gameObject->activeInHierarchy() && !m_destroyed; }

void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    world().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (m_destroyed || !m_gameObject->activeInHierarchy()) {
        // an inactive or destroyed owner cannot run routines; the routine never starts
        LogWarning("StartRoutine on an inactive or destroyed object: " + m_gameObject->name());
        // The empty handle reads as not running, so awaiting it does not wait.
        return {};
    }
    // Counted before Start, which runs the first step at once: a StopAllRoutines call in that step
    // could otherwise see zero and skip the scheduler.
    ++m_routineCount;
    return world().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }

void Component::StopAllRoutines() {
    if (m_routineCount > 0) world().routines().StopAll(this);
}

}  // namespace ff
