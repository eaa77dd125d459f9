#pragma once
// Position, rotation and scale relative to a parent; world values are composed on demand and cached.

#include "platform/math/Types.h"

#include <string_view>
#include <vector>

namespace ff {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // Local values, relative to the parent (or the world for a root).
    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    /// The same three without telling the children: for writing many transforms of one hierarchy at once
    /// (an animated skeleton). The writer must then call MarkMoved() on each written transform (or only on
    /// those with no written transform above them), before anything reads a pose or a version; telling a
    /// transform whose parent was just told costs next to nothing.
    void SetLocalPositionDeferred(Vec3 p) { m_localPosition = p; }
    void SetLocalRotationDeferred(Quat q) { m_localRotation = glm::normalize(q); }
    void SetLocalScaleDeferred(Vec3 s) { m_localScale = s; }
    /// This transform and all below it have moved: their world poses are recomputed and their versions
    /// move on.
    void MarkMoved() { markDirty(); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring any skew a rotated non-uniform parent would add.
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    /// Rotates about the world axis through the object's position.
    void Rotate(Quat worldDelta) { SetRotation(worldDelta * rotation()); }
    void LookAt(Vec3 worldTarget, Vec3 up = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return int(m_children.size()); }
    Transform* GetChild(int index) const;
    /// Finds a descendant by a path of child names separated by '/', e.g. "Arm/Spoon".
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;

    /// Moves on whenever this transform's world values may have changed since it was last read (used by
    /// physics and rendering to see what moved).
    uint32_t version() const {
        if (m_marked) unmark();
        return m_version;
    }

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void unmark() const;
    void detachChild(Transform* child);

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    mutable Mat4 m_world{1.0f};
    mutable bool m_dirty = true;
    // This transform and all below it are dirty, and none of their versions has been read since it last moved
    // on: marking the subtree again would change nothing anyone can see. A marked transform's children are all
    // marked; reading a version or a world matrix unmarks the transform and its ancestors.
    mutable bool m_marked = true;
    uint32_t m_version = 1;
};

}  // namespace ff
