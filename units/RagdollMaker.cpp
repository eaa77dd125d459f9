#include "units/RagdollMaker.h"

#include "framework/DebugLog.h"
#include "platform/animation/Animator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <string_view>
#include <unordered_map>

namespace Flankfall {

using BaseSystem::GameDebug;

namespace {

template <class T>
void CollectAll(ff::GameObject& root, std::vector<ff::Ref<T>>& out) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found, true);
    out.assign(found.begin(), found.end());
}

template <class T>
ff::GameObject* PartFor(const ff::Ref<T>& source, const std::unordered_map<std::string_view, ff::GameObject*>& parts) {
    if (!source) return nullptr;
    auto it = parts.find(source->gameObject().name());
    return it == parts.end() ? nullptr : it->second;
}

void MapParts(ff::GameObject& o, std::unordered_map<std::string_view, ff::GameObject*>& parts) {
    parts.emplace(o.name(), &o);
    for (ff::Transform* child : o.transform().children()) MapParts(child->gameObject(), parts);
}

}  // namespace

void RagdollMaker::Start() {
    collect();
}

void RagdollMaker::collect() {
    if (m_collected) return;
    m_collected = true;
    // The template copy stays inactive for good: its parts are a description, never simulated.
    ff::GameObject& holder = world().CreateObject(m_ragdollPrefab + " (template)", &transform());
    holder.SetActive(false);
    ff::GameObject* root =
        world().Instantiate(m_ragdollPrefab, ff::Vec3(0.0f), ff::Quat(1, 0, 0, 0), &holder.transform());
    if (!root) return;  // Instantiate has warned; every copy is then empty
    m_templateRoot = root;
    CollectAll(*root, m_ragdoll_Rigidbodies);
    CollectAll(*root, m_ragdoll_BoxColliders);
    CollectAll(*root, m_ragdoll_SphereColliders);
    CollectAll(*root, m_ragdoll_CapsuleColliders);
    CollectAll(*root, m_ragdoll_CharacterJoints);
}

void RagdollMaker::CopyRagdoll(ff::GameObject& obj) {
    collect();  // a death before this maker's first frame still gets its ragdoll
    // the parts start from the pose the soldier shows, which a headless run may not have written yet
    if (ff::Animator* animator = obj.GetComponentInChildren<ff::Animator>(true)) animator->WritePoseNow();

    std::unordered_map<std::string_view, ff::GameObject*> parts;
    MapParts(obj, parts);
    ff::Rigidbody* rootBody = obj.GetComponent<ff::Rigidbody>();

    for (const auto& src : m_ragdoll_BoxColliders) {
        ff::GameObject* part = PartFor(src, parts);
        if (!part) continue;
        auto& c = part->AddComponent<ff::BoxCollider>();
        c.SetSize(src->size());
        c.SetCenter(src->center());
        c.SetTrigger(src->isTrigger());
    }
    for (const auto& src : m_ragdoll_SphereColliders) {
        ff::GameObject* part = PartFor(src, parts);
        if (!part) continue;
        auto& c = part->AddComponent<ff::SphereCollider>();
        c.SetRadius(src->radius());
        c.SetCenter(src->center());
        c.SetTrigger(src->isTrigger());
    }
    for (const auto& src : m_ragdoll_CapsuleColliders) {
        ff::GameObject* part = PartFor(src, parts);
        if (!part) continue;
        auto& c = part->AddComponent<ff::CapsuleCollider>();
        c.SetRadius(src->radius());
        c.SetCenter(src->center());
        c.SetHeight(src->height());
        c.SetTrigger(src->isTrigger());
        // the axis stays the default one: templates lay their capsules along y
    }

    // the parts of one body never collide with each other: their joints' limits keep them apart, and a
    // crowd of corpses is then a fraction of the contacts to solve
    ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>();
    const uint32_t group = physics ? physics->NewCollisionGroup() : 0;
    std::unordered_map<std::string_view, ff::Rigidbody*> bodies;
    for (const auto& src : m_ragdoll_Rigidbodies) {
        ff::GameObject* part = PartFor(src, parts);
        if (!part) continue;
        if (part->GetComponent<ff::Rigidbody>()) {
            GAME_DEBUG_LOG("check : ", part->name());
            continue;
        }
        auto& rb = part->AddComponent<ff::Rigidbody>();
        rb.SetMass(src->mass());
        rb.SetDrag(src->drag());
        rb.SetAngularDrag(src->angularDrag());
        rb.SetUseGravity(src->useGravity());
        rb.SetKinematic(src->isKinematic());
        rb.SetConstraints(src->constraints());
        rb.SetCollisionGroup(group);
        bodies.emplace(part->name(), &rb);
    }

    for (const auto& src : m_ragdoll_CharacterJoints) {
        ff::GameObject* part = PartFor(src, parts);
        if (!part) continue;
        auto& j = part->AddComponent<ff::CharacterJoint>();
        ff::Rigidbody* connected = rootBody;
        if (const ff::Rigidbody* other = src->connectedBody()) {
            // a partner that was not copied leaves the joint on the soldier's own body rather than
            // pinning the part to a point in the air
            auto it = bodies.find(other->gameObject().name());
            if (it != bodies.end()) connected = it->second;
        }
        j.SetConnectedBody(connected);
        j.SetAnchor(src->anchor());
        j.SetAxis(src->axis());
        // a template that lets the joint find its connected anchor keeps that: the anchor is then taken
        // from where the soldier's parts are when it dies, not from the template's pose
        if (src->autoConfigureConnectedAnchor())
            j.SetAutoConfigureConnectedAnchor(true);
        else
            j.SetConnectedAnchor(src->connectedAnchor());
        j.SetSwingAxis(src->swingAxis());
        j.SetTwistLimitSpring(src->twistLimitSpring());
        j.SetLowTwistLimit(src->lowTwistLimit());
        j.SetHighTwistLimit(src->highTwistLimit());
        j.SetSwingLimitSpring(src->swingLimitSpring());
        j.SetSwing1Limit(src->swing1Limit());
        j.SetSwing2Limit(src->swing2Limit());
        j.SetBreakForce(src->breakForce());
        j.SetBreakTorque(src->breakTorque());
        j.SetEnableCollision(src->enableCollision());
    }
}

}  // namespace Flankfall
