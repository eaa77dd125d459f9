/*
 * Keeps an object's component list and active flags in step with the world. Attaching hands a
 * component over to be registered and woken, and a change of activity is reported for one object
 * before it spreads to its children.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/World.h"

namespace ff {

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::persistent() const {
    const Transform* t = &m_transform;
    while (t->parent()) t = t->parent();
    return t->gameObject().m_persistent;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_gameObject = this;
    m_contactCallbacks |= c.m_contactCallbacks;
    m_components.push_back(std::move(component));
    // Needs the back pointer set above, as the world reads the owner's activity through it.
    m_world->OnComponentAttached(c);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    const Transform* p = m_transform.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    // An unchanged result ends the walk: under an inactive parent, toggling the own flag alters
    // nothing below.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    m_world->OnActiveChanged(*this, now);
    for (Transform* c : m_transform.children()) c->gameObject().refreshActive(now);
}

}  // namespace ff
