#pragma once
// Base of every scene component. The world calls the virtual callbacks below; the order within a frame is:
// input → physics step, then contact and trigger callbacks → Start (for components not started yet) and
// Update of every component → frame routines → animation update (OnAnimatorMove, OnAnimationEvent) →
// LateUpdate → render. Destruction happens at the end of the frame.

#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ff {

class GameObject;
class Transform;
class World;
class Time;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;

    /// A disabled component gets no Start, Update or LateUpdate; its routines keep running.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    /// Enabled and on an object that is active in its hierarchy.
    bool isActiveAndEnabled() const;

    // --- frame routines -------------------------------------------------------------------------
    /// Starts a routine owned by this component; its first step runs before this returns.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // --- callbacks --------------------------------------------------------------------------------
    /// Creation: runs inside AddComponent / Instantiate (deferred while the object is inactive, and until a
    /// template or scene has been fully built).
    virtual void Awake() {}
    /// Each time the component becomes enabled on an active object (after Awake the first time).
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the component's first Update.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    /// Physical contact with another non-trigger collider: the first step, each later step, the step it ends.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    /// Another collider entered / left one of this object's trigger colliders (or this object's collider
    /// entered another's trigger).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    /// Root motion of an animator on this object is ready to be applied (or ignored).
    virtual void OnAnimatorMove() {}
    /// An animation clip on this object passed an event.
    virtual void OnAnimationEvent(std::string_view, int) {}
    /// The component is being removed (end of the frame it was destroyed in, or a scene load).
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool) {}

    /// Marked for destruction (removal follows at the end of the frame).
    bool destroyed() const { return m_destroyed; }

    /// Which contact callbacks the component's class overrides (CONTACT_* bits), worked out from its type
    /// by GameObject::AddComponent. The physics skips the per-step stays that no component would receive.
    uint8_t contactCallbacks() const { return m_contactCallbacks; }
    static constexpr uint8_t CONTACT_COLLISION_ENTER = 1, CONTACT_COLLISION_STAY = 2, CONTACT_COLLISION_EXIT = 4,
                             CONTACT_TRIGGER = 8, CONTACT_ALL = 15;
    /// Which of Update and LateUpdate the component's class overrides (FRAME_* bits), worked out from its type
    /// by GameObject::AddComponent. The world calls each only on the components that have one.
    uint8_t frameCallbacks() const { return m_frameCallbacks; }
    static constexpr uint8_t FRAME_UPDATE = 1, FRAME_LATE_UPDATE = 2, FRAME_ALL = 3;

private:
    friend class GameObject;
    friend class World;
    GameObject* m_gameObject = nullptr;
    const void* m_exactType = nullptr;  // GameObject::AddComponent's type key of the most derived class
    uint8_t m_contactCallbacks = CONTACT_ALL;
    uint8_t m_frameCallbacks = FRAME_ALL;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enabledCalled = false;  // OnEnable ran and OnDisable has not since
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;
    int m_routineCount = 0;  // routines ever started, so destroying a routine-less component skips the scan
};

/// The contact callbacks that T (or a class between it and Component) declares. A declaration that cannot be
/// named from outside (a private override) counts as an override.
template <class T>
constexpr uint8_t ContactCallbacksOf() {
    uint8_t bits = 0;
    if constexpr (requires { &T::OnCollisionEnter; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>)
            bits |= Component::CONTACT_COLLISION_ENTER;
    } else {
        bits |= Component::CONTACT_COLLISION_ENTER;
    }
    if constexpr (requires { &T::OnCollisionStay; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>)
            bits |= Component::CONTACT_COLLISION_STAY;
    } else {
        bits |= Component::CONTACT_COLLISION_STAY;
    }
    if constexpr (requires { &T::OnCollisionExit; }) {
        if constexpr (!std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>)
            bits |= Component::CONTACT_COLLISION_EXIT;
    } else {
        bits |= Component::CONTACT_COLLISION_EXIT;
    }
    bits |= Component::CONTACT_TRIGGER;  // trigger events are few; not worth the bookkeeping
    return bits;
}

/// Update and LateUpdate as T (or a class between it and Component) declares them; as ContactCallbacksOf.
template <class T>
constexpr uint8_t FrameCallbacksOf() {
    uint8_t bits = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= Component::FRAME_UPDATE;
    } else {
        bits |= Component::FRAME_UPDATE;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= Component::FRAME_LATE_UPDATE;
    } else {
        bits |= Component::FRAME_LATE_UPDATE;
    }
    return bits;
}

}  // namespace ff
