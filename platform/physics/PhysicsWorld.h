#pragma once
// The rigid-body simulation service (on Bullet). Made by the engine owner for one World:
//
//   PhysicsWorld physics(world);   // provides itself (world.Get<PhysicsWorld>()) and hooks the frame
//
// Stepping: in FramePhase::Physics. With Time::fixedStep() every frame with a non-zero delta makes exactly
// one step of 1/60 s; otherwise scaled game time is accumulated and stepped in 1/60 s steps, at most
// MAX_STEPS_PER_FRAME per frame (the rest of a long stall is dropped). Before each step, game-code moves of
// Transforms are taken over; after it, dynamic bodies write their pose to their Transform, then the step's
// events are delivered.
//
// Events of one step, in this order (pairs ordered by the ids of their two colliders, lower first; within
// a pair the side of the lower id first; on each side every component of the object in component order):
//   1. OnTriggerExit, then OnCollisionExit, for pairs that stopped touching;
//   2. OnTriggerEnter, then OnCollisionEnter, for pairs that started;
//   3. OnCollisionStay for pairs that went on touching.
// Trigger events go to the components on each collider's own object (the trigger's object gets the other
// collider, the other object gets the trigger). Collision events go to the object holding each side's
// Rigidbody (a static collider's own object). A trigger reports against any non-trigger collider as long as
// at least one of the two has a Rigidbody (kinematic counts); triggers do not report each other unless
// SetTriggersDetectTriggers(true). Non-trigger pairs collide only when at least one body is dynamic.
// A collider's own Rigidbody never pairs with it.
//
// Callbacks may destroy, deactivate or create objects: events for objects marked destroyed (or no longer
// active) are skipped. When a collider leaves the simulation — disabled, its object deactivated or
// destroyed, its trigger flag switched — every pair it was in ends at once with OnTriggerExit /
// OnCollisionExit delivered to the other side (if that side is still live), so a sensor that lists what is
// inside it never keeps an entry for a collider that is gone.
//
// The PhysicsWorld and its World may be destroyed in either order. Colliders that go with a World being
// destroyed leave quietly, without exit events.

#include "platform/math/Types.h"
#include "platform/physics/Collision.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ff {

class World;
class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsWorld {
public:
    static constexpr float STEP = 1.0f / 60.0f;
    static constexpr int MAX_STEPS_PER_FRAME = 3;
    static constexpr int LAYER_COUNT = 32;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return *m_world; }

    Vec3 gravity() const { return m_gravity; }
    void SetGravity(Vec3 g);

    /// Whether objects on layers a and b collide and report triggers (every pair does by default).
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    /// Makes two colliders pass through each other (and not report) until called again with false, or until
    /// either leaves the world (disabled, deactivated or destroyed): a collider enabled again ignores nothing.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;
    /// A collision group no body of this world has had yet (Rigidbody::SetCollisionGroup).
    uint32_t NewCollisionGroup() { return ++m_collisionGroups; }

    /// Default for queries called with QueryTriggers::UseGlobal (true: triggers are hit).
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool on) { m_queriesHitTriggers = on; }
    /// Whether two triggers report each other (default false).
    bool triggersDetectTriggers() const { return m_triggersDetectTriggers; }
    void SetTriggersDetectTriggers(bool on);

    /// Trigger pairs of spheres, capsules and boxes are decided by an exact closed-form overlap test (on by
    /// default); off, they go through Bullet's general narrowphase and its contact manifolds instead, for
    /// comparing the two. The enter/exit stream is the same either way, up to Bullet's tolerances.
    void SetExactTriggerTests(bool on);
    bool exactTriggerTests() const;

    /// Runs one step of `dt` seconds now, with its transform writes and events (the frame hook calls it).
    void Step(float dt = STEP);
    uint64_t stepCount() const { return m_stepCount; }

    // --- queries -------------------------------------------------------------------------------------
    // Every query takes a layer mask (bit n = layer n) and whether triggers count. `direction` need not be
    // normalised. Hits of colliders on objects marked destroyed are left out.

    /// Closest hit along the ray within maxDistance; false when nothing is hit.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& outHit, uint32_t layerMask = ALL_LAYERS,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask = ALL_LAYERS,
                 QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every collider the ray crosses, nearest first (one hit per collider). Returns the count.
    int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RaycastHit>& outHits,
                   uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every collider a sphere of `radius` meets while swept from origin along direction for maxDistance,
    /// nearest first (one hit per collider). Colliders already overlapping the sphere at the start are hit
    /// at distance 0 with the point at the origin and the normal against the sweep.
    int SphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, std::vector<RaycastHit>& outHits,
                      uint32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every collider touching or inside the sphere, in id order. Returns the count.
    int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& outColliders, uint32_t layerMask = ALL_LAYERS,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);

    /// Heap allocations Bullet has made through its allocator since the first PhysicsWorld was made (all
    /// worlds together), so a benchmark can tell the engine's own allocations from Bullet's.
    static uint64_t bulletAllocationCount();

    /// Counts for tests and benchmarks.
    size_t colliderCount() const;
    size_t bodyCount() const;
    size_t touchingPairCount() const;
    /// The sizes of the world's own tables: what a long run checks does not grow from match to match.
    struct TableSizes {
        size_t colliders = 0, bodies = 0, joints = 0;
        size_t ignoredPairs = 0, ignoredSlots = 0;  // pairs told to ignore each other, and the set's room
        size_t touchingPairs = 0, openTriggers = 0, openTriggerSlots = 0;
        size_t roundShapes = 0;  // spheres and capsules kept for the closed-form trigger test, free ones too
    };
    TableSizes tableSizes() const;
    /// tableSizes() as the first step after the latest scene load found them, before it stepped: a scene
    /// starts from the same objects each time it is built, so anything more there than at its first build
    /// was left over by the scenes before it. All zero until a step has followed a scene load.
    const TableSizes& sceneStartTables() const { return m_sceneStartTables; }

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterJoint;

    // Called by the components.
    void AddCollider(Collider& c);
    /// `notify` false: no exit events (the world is being torn down and the other side may be gone).
    void RemoveCollider(Collider& c, bool notify = true);
    void ColliderChanged(Collider& c);
    /// Only what the collider may touch changed (its excluded layers): its pairs are filtered again, its
    /// shape is kept.
    void ColliderFilterChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);
    void JointChanged(CharacterJoint& j);

    void onFrame();

    struct HookLink;
    World* m_world;  // null once the World has gone
    std::unique_ptr<Impl> m_impl;
    std::weak_ptr<HookLink> m_hook;  // owned by the frame hook, so it tells us when the World drops it
    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    double m_accumulator = 0.0;
    uint64_t m_stepCount = 0;
    TableSizes m_sceneStartTables;
    uint64_t m_sceneStartOf = 0;  // the scene load m_sceneStartTables belongs to
    bool m_queriesHitTriggers = true;
    bool m_triggersDetectTriggers = false;
    uint32_t m_collisionGroups = 0;  // the last one handed out
};

}  // namespace ff
