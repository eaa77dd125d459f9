#pragma once
// Colliders: box, sphere and capsule shapes on a scene object. A collider with a Rigidbody on its own
// object or a parent is part of that body (several make a compound body); without one it is static and
// follows its Transform whenever game code moves it. A trigger collider does not push anything: it
// reports OnTriggerEnter/OnTriggerExit instead (see PhysicsWorld for the rules and the order).

#include "platform/physics/Collision.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace ff {

class PhysicsWorld;
class Rigidbody;
struct ColliderBackend;

class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule };

    ~Collider() override;

    Kind kind() const { return m_kind; }
    /// A trigger reports overlaps and never collides. Changing it ends the pairs the collider was in.
    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    /// Layers (one bit each) this collider never touches or reports, whatever the layer matrix allows: a
    /// sensor that only counts soldiers leaves every other layer out. None by default.
    uint32_t excludeLayers() const { return m_excludeLayers; }
    void SetExcludeLayers(uint32_t layers);
    /// Shape centre in the object's local space (scaled with the object).
    Vec3 center() const { return m_center; }
    void SetCenter(Vec3 center);

    /// The body this collider is part of, or null while it is static (or not in a simulation).
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds of the shape (an empty box at the object when the collider is not simulated).
    Bounds bounds() const;
    /// Creation-ordered id, unique within the process; fixes the order of contact and trigger events.
    uint32_t id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(Kind kind);
    /// Size or shape changed: the simulation rebuilds the shape before the next step or query.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    Kind m_kind;
    bool m_isTrigger = false;
    uint32_t m_excludeLayers = 0;
    Vec3 m_center{0.0f};
    uint32_t m_id;
    PhysicsWorld* m_physics = nullptr;
    ColliderBackend* m_backend = nullptr;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    /// Full edge lengths in local units (default 1 x 1 x 1).
    Vec3 size() const { return m_size; }
    void SetSize(Vec3 size);

private:
    Vec3 m_size{1.0f};
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius() const { return m_radius; }
    void SetRadius(float radius);

private:
    float m_radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    /// Total height including both caps (never less than twice the radius).
    float height() const { return m_height; }
    void SetHeight(float height);
    /// Local axis of the capsule: 0 = x, 1 = y (default), 2 = z.
    int direction() const { return m_direction; }
    void SetDirection(int axis);

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

}  // namespace ff
