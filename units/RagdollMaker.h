#pragma once
// Turns a dying soldier into a ragdoll: copies the colliders, rigid bodies and character joints of the
// ragdoll template onto the soldier's own parts, matched by object name. The match master holds one and
// hands it out (FlankfallMaster::GetRagdollMaker).

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace ff {
class GameObject;
}

namespace Flankfall {

class RagdollMaker : public ff::Component {
public:
    /// Scene data: the template built once, inactive, under this object as the source of every copy. Its
    /// parts carry the names of the soldier model's parts.
    std::string m_ragdollPrefab = "Ragdoll";

    /// When first active: builds the template copy and collects its bodies, colliders and joints.
    void Start() override;

    /// Builds the ragdoll on `obj` (the dying soldier's root object): every template box, sphere and
    /// capsule collider, rigid body and character joint whose object's name matches a part of `obj`
    /// (the root included) is added to that part with the template's settings. A part that already has
    /// a rigid body keeps it and gets no second one ("check : <name>" in the debug log). A joint connects
    /// to the new body named like its template's connected body, or to the rigid body on `obj` itself
    /// when its template has none. The new bodies share a collision group of their own, so the parts do
    /// not collide with each other (what they meet besides is unchanged). Nothing else of the soldier
    /// changes.
    void CopyRagdoll(ff::GameObject& obj);

    /// The template's parts as collected (tests compare a copy with them).
    const std::vector<ff::Ref<ff::Rigidbody>>& ragdollRigidbodies() const { return m_ragdoll_Rigidbodies; }
    const std::vector<ff::Ref<ff::BoxCollider>>& ragdollBoxColliders() const { return m_ragdoll_BoxColliders; }
    const std::vector<ff::Ref<ff::SphereCollider>>& ragdollSphereColliders() const { return m_ragdoll_SphereColliders; }
    const std::vector<ff::Ref<ff::CapsuleCollider>>& ragdollCapsuleColliders() const {
        return m_ragdoll_CapsuleColliders;
    }
    const std::vector<ff::Ref<ff::CharacterJoint>>& ragdollCharacterJoints() const { return m_ragdoll_CharacterJoints; }

private:
    void collect();

    bool m_collected = false;
    ff::Ref<ff::GameObject> m_templateRoot;
    std::vector<ff::Ref<ff::Rigidbody>> m_ragdoll_Rigidbodies;
    std::vector<ff::Ref<ff::BoxCollider>> m_ragdoll_BoxColliders;
    std::vector<ff::Ref<ff::SphereCollider>> m_ragdoll_SphereColliders;
    std::vector<ff::Ref<ff::CapsuleCollider>> m_ragdoll_CapsuleColliders;
    std::vector<ff::Ref<ff::CharacterJoint>> m_ragdoll_CharacterJoints;
};

}  // namespace Flankfall
