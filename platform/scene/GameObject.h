#pragma once
// A named object in the world: a transform, a layer, an active flag and a list of components.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ff {

class World;

/// One address per component class: what GameObject::AddComponent stamps on a component it makes.
template <class T>
inline constexpr char COMPONENT_TYPE_KEY = 0;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *m_world; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Layer 0..31 (physics uses 0..12 with its collision matrix).
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activation runs Awake / OnEnable of components that become active and OnDisable of those that stop
    /// being active; deactivation stops the routines of the object's components (and its children's).
    void SetActive(bool active);

    /// Marked by World::Destroy; removed at the end of the frame.
    bool destroyed() const { return m_destroyed; }
    /// Survives scene loads (set on a root object; children follow their root).
    bool persistent() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        static_cast<Component&>(ref).m_contactCallbacks = ContactCallbacksOf<T>();
        static_cast<Component&>(ref).m_frameCallbacks = FrameCallbacksOf<T>();
        static_cast<Component&>(ref).m_exactType = &COMPONENT_TYPE_KEY<T>;
        attach(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (c->destroyed()) continue;
            if (auto* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (c->destroyed()) continue;
            if (auto* t = As<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// This object first, then its descendants depth-first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components) {
            if (c->destroyed()) continue;
            if (auto* t = As<T>(c.get())) out.push_back(t);
        }
        for (Transform* child : m_transform.children()) child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    /// The contact callbacks any of its components ever added overrides (Component::CONTACT_* bits).
    uint8_t contactCallbacks() const { return m_contactCallbacks; }

    /// `c` as a T, or null. A final class is told by the key its AddComponent stamped, without a dynamic
    /// cast: a scene's lookups of Rigidbody, RectTransform or Soldier are a pointer comparison each.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) {
            if (c->m_exactType) return c->m_exactType == &COMPONENT_TYPE_KEY<T> ? static_cast<T*>(c) : nullptr;
        }
        return dynamic_cast<T*>(c);
    }

private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);

    World* m_world;
    std::string m_name;
    std::string m_tag;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    bool m_persistent = false;
    uint8_t m_contactCallbacks = 0;
};

}  // namespace ff
