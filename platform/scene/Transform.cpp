/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the chain, caching only the world matrix. A setter marks the subtree dirty and moves its
 * versions on; the next matrix read recomputes whatever is dirty from the ancestors down.
 * World-space setters convert into the parent's space and then use the local setters. Re-parenting
 * changes both ends of the link first and the owner's activity last.
 */
#include "platform/scene/Transform.h"

#include "platform/math/Rotation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace ff {

void Transform::markDirty() {
    // A dirty transform's children still follow, as their versions must move on too, unless no one has
    // looked at any of them since the last time: an object written several times a frame (a body's position,
    // then its rotation; a skeleton under a moving root) tells its subtree once.
    if (m_marked) return;
    // A new transform starts marked at version 1, so writes before its first read leave it at 1.
    // Once version() has been read, the next write makes it 2.
    ++m_version;
    m_dirty = true;
    m_marked = true;
    for (Transform* c : m_children) c->markDirty();
}

// The ancestors must be unmarked too: if one stayed marked, its next move would return early from
// markDirty and this transform's version would not change.
void Transform::unmark() const {
    // the marked ones above are a chain ending at the first unmarked ancestor
    for (const Transform* t = this; t && t->m_marked; t = t->m_parent) t->m_marked = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    markDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Composing rotations and building the matrix both rely on unit length.
    m_localRotation = glm::normalize(q);
    markDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    m_localScale = s;
    markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (m_dirty) {
        Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                     glm::scale(Mat4(1.0f), m_localScale);
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_dirty = false;
        m_marked = false;  // the ancestors unmarked themselves in the call above, or were not dirty
    }
    return m_world;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    // A root's local position is its world position, so no matrix is needed.
    if (!m_parent) return m_localPosition;
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    Quat q = m_localRotation;
    // Parents multiply on the left: a child turned 30 degrees about Y under a parent turned 90
    // about Y ends at 120.
    for (const Transform* p = m_parent; p; p = p->m_parent) q = p->m_localRotation * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent) s *= p->m_localScale;
    return s;
}

void Transform::SetPosition(Vec3 p) {
    if (!m_parent) {
        SetLocalPosition(p);
        return;
    }
    // With an unrotated parent at (10, 0, 0) scaled by 2, the world point (14, 0, 0) becomes local
    // (2, 0, 0).
    SetLocalPosition(Vec3(m_parent->worldToLocalMatrix() * Vec4(p, 1.0f)));
}

void Transform::SetRotation(Quat q) {
    if (!m_parent) {
        SetLocalRotation(q);
        return;
    }
    SetLocalRotation(glm::inverse(m_parent->rotation()) * q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f)); }

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
    const Vec3 d = worldTarget - position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays as it was.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(LookRotation(d, up));
}

void Transform::detachChild(Transform* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose has to be read while the old parent is still linked.
    const Vec3 p = position();
    const Quat q = rotation();
    const Vec3 s = lossyScale();
    if (m_parent) m_parent->detachChild(this);
    m_parent = newParent;
    if (m_parent) m_parent->m_children.push_back(this);
    if (worldPositionStays) {
        // Divided per axis: a world scale of 6 under a parent of scale 2 becomes a local 3.
        m_localScale = m_parent ? s / m_parent->lossyScale() : s;
        markDirty();
        SetRotation(q);
        SetPosition(p);
    } else {
        markDirty();
    }
    // Comes last because it can run OnEnable or OnDisable, which then see the new parent and the
    // final pose.
    m_owner->refreshActive(m_parent ? m_parent->gameObject().activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(m_children.size())) return nullptr;
    return m_children[size_t(index)];
}

// Takes the first live child of each name and does not back up: with two children called "Arm",
// only the first is searched for "Spoon". An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->m_children) {
            if (c->gameObject().name() == part && !c->gameObject().destroyed()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace ff
