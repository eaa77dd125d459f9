#pragma once
// Internal to platform/physics: the records behind colliders, bodies and joints, and the simulation state.
// Bullet classes are only forward-declared here; the .cpp files of this folder include Bullet itself.

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class btCollisionObject;
class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class btEmptyShape;
class btTypedConstraint;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;
struct btCollisionAlgorithmCreateFunc;

namespace ff {

struct BodyBackend;
class PhysicsDispatcher;  // PhysicsDispatcher.h

// userIndex of our btCollisionObjects: what their user pointer is
inline constexpr int OBJECT_IS_BODY = 1;
inline constexpr int OBJECT_IS_COLLIDER = 2;
// userIndex3 of a trigger's own object; userIndex2 of an object whose shape is one round collider is its index
// in Impl::rounds (else -1)
inline constexpr int OBJECT_IS_TRIGGER = 1;

/// A sphere or capsule collider as the trigger test reads it, kept in one dense array (Impl::rounds) and found
/// from its Bullet object's userIndex2, so the commonest trigger pairs are decided without chasing pointers.
struct RoundShape {
    ColliderBackend* collider = nullptr;
    uint32_t id = 0;  // the collider's
    float radius = 0;
    float half = 0;  // a capsule's half inner segment (0 for a sphere)
    int axis = -1;   // a capsule's axis 0..2; -1 for a sphere
};

struct ColliderBackend {
    Collider* collider = nullptr;
    PhysicsWorld::Impl* impl = nullptr;
    uint32_t id = 0;
    btCollisionShape* shape = nullptr;    // owned; its user pointer is this record
    btCollisionObject* object = nullptr;  // owned: own object of a static collider or of a trigger on a body
    BodyBackend* body = nullptr;          // the body it is part of (null: static)
    int child = -1;                       // index in body->solids
    int layer = 0;
    uint32_t version = 0;  // Transform version the simulation pose was taken at
    Vec3 scale{1.0f};      // lossy scale the shape was built with
    bool trigger = false;
    bool pending = false;  // waits for the next flush to be (re)placed
    bool shapeDirty = true;
    int round = -1;   // index in Impl::rounds while its shape is a sphere or capsule
    size_t slot = 0;  // index in Impl::colliders
};

struct BodyBackend {
    Rigidbody* rigidbody = nullptr;
    btRigidBody* body = nullptr;           // owned, kept for the record's life (joints point at it)
    btCompoundShape* compound = nullptr;   // owned when the body needs one
    std::vector<ColliderBackend*> solids;  // compound child order
    std::vector<ColliderBackend*> triggers;
    uint32_t layerBits = 0;    // layers of the solids
    uint32_t collideMask = 0;  // layers those layers collide with
    uint32_t version = 0;
    int depth = 0;
    bool inWorld = false;
    bool dirty = true;
    bool moved = false;  // a kinematic move was applied in this step
    int stillSteps = 0;  // steps a kinematic body has begun without being moved
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 velocityBefore{0.0f};  // at the start of the step, for contacts' relative velocity
    Vec3 movePosition{0.0f};
    Quat moveRotation{1, 0, 0, 0};
    size_t slot = 0;
};

struct JointBackend {
    CharacterJoint* joint = nullptr;
    btTypedConstraint* constraint = nullptr;  // owned
    BodyBackend* a = nullptr;
    BodyBackend* b = nullptr;
    bool dirty = true;
    size_t slot = 0;
};

/// A touching pair, keyed by its two collider ids (lower first).
struct PhysicsPair {
    uint64_t key = 0;
    ColliderBackend* a = nullptr;
    ColliderBackend* b = nullptr;
    bool trigger = false;
};

/// What one step found touching, with its contacts seen from side a.
struct PhysicsTouch {
    uint64_t key = 0;
    ColliderBackend* a = nullptr;
    ColliderBackend* b = nullptr;
    bool trigger = false;
    uint32_t contactBegin = 0;
    uint32_t contactCount = 0;
    Vec3 impulseOnA{0.0f};
    Vec3 relativeVelocity{0.0f};  // b minus a
};

/// A trigger pair seen overlapping, side a the lower id.
struct TriggerHit {
    uint64_t key = 0;
    ColliderBackend* a = nullptr;
    ColliderBackend* b = nullptr;
};

enum class PhysicsEventKind : uint8_t { TriggerExit, CollisionExit, TriggerEnter, CollisionEnter, CollisionStay };

struct PhysicsEvent {
    PhysicsEventKind kind;
    uint8_t sides;  // bit 0: deliver to side a, bit 1: to side b
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    int touch;  // index in touches, -1 for none
};

/// Puts the solver's per-row step on SSE (SolverRows.cpp): the same numbers as Bullet's scalar row, sooner.
/// Bullet sets its own row functions again at the start of every solve, so this is called after that.
void UseVectorRows(btSequentialImpulseConstraintSolver& solver);

/// Layers outside 0..31 have no bit of their own; they are treated as layer 0.
inline int PhysicsLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT ? layer : 0;
}

inline uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

/// A set of pair keys, open addressing with linear probing: asked for every pair each step, so a lookup is
/// one multiply and a probe or two in one array. Key 0 marks a free slot (no pair has it: its ids differ).
class PairKeySet {
public:
    bool empty() const { return m_count == 0; }
    size_t size() const { return m_count; }
    size_t slots() const { return m_keys.size(); }
    bool contains(uint64_t key) const {
        if (m_count == 0) return false;
        for (size_t i = slot(key);; i = (i + 1) & m_mask) {
            if (m_keys[i] == key) return true;
            if (m_keys[i] == 0) return false;
        }
    }
    /// Room for `pairs` keys without growing.
    void reserve(size_t pairs) {
        while (m_keys.size() < pairs * 2) grow();
    }
    /// False when it was there already.
    bool insert(uint64_t key) {
        if ((m_count + 1) * 2 > m_keys.size()) grow();
        size_t i = slot(key);
        for (; m_keys[i] != 0; i = (i + 1) & m_mask) {
            if (m_keys[i] == key) return false;
        }
        m_keys[i] = key;
        ++m_count;
        return true;
    }
    /// False when it was not there.
    bool erase(uint64_t key) {
        if (m_count == 0) return false;
        size_t i = slot(key);
        for (; m_keys[i] != key; i = (i + 1) & m_mask) {
            if (m_keys[i] == 0) return false;
        }
        // close the gap: later keys of the run move back to where a lookup meets them first
        for (size_t j = (i + 1) & m_mask; m_keys[j] != 0; j = (j + 1) & m_mask) {
            const size_t home = slot(m_keys[j]);
            if (((j - home) & m_mask) >= ((j - i) & m_mask)) {
                m_keys[i] = m_keys[j];
                i = j;
            }
        }
        m_keys[i] = 0;
        --m_count;
        return true;
    }

    /// Takes out every pair `id` is in; returns how many. One pass over the slots: an erase moves keys back
    /// only into its own gap, at or after the slot the pass is on or into slots the pass has seen (a run
    /// wrapping past the end), so each slot is looked at again until it holds a key of another pair.
    size_t eraseAllOf(uint32_t id) {
        size_t erased = 0;
        for (size_t i = 0; i < m_keys.size() && m_count > 0; ++i) {
            while (m_keys[i] != 0 && (uint32_t(m_keys[i] >> 32) == id || uint32_t(m_keys[i]) == id)) {
                erase(m_keys[i]);
                ++erased;
            }
        }
        return erased;
    }

private:
    size_t slot(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & m_mask; }
    void grow() {
        std::vector<uint64_t> old(m_keys.empty() ? 64 : m_keys.size() * 2, 0);
        old.swap(m_keys);
        m_mask = m_keys.size() - 1;
        m_count = 0;
        for (uint64_t k : old) {
            if (k != 0) insert(k);
        }
    }
    std::vector<uint64_t> m_keys;
    size_t m_mask = 0;
    size_t m_count = 0;
};

/// The raycasts' and overlap tests' scratch lists (PhysicsQueries.cpp, where their Bullet types are whole).
struct QueryScratch;
struct QueryScratchDelete {
    void operator()(QueryScratch* scratch) const;
};
std::unique_ptr<QueryScratch, QueryScratchDelete> MakeQueryScratch();

struct PhysicsWorld::Impl {
    PhysicsWorld* owner = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<PhysicsDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> createFuncs;  // outlive the dispatcher's use

    std::vector<std::unique_ptr<ColliderBackend>> colliders;
    std::vector<std::unique_ptr<BodyBackend>> bodies;  // kept in hierarchy-depth order once sorted
    std::vector<std::unique_ptr<JointBackend>> joints;
    std::vector<ColliderBackend*> pendingColliders;
    std::vector<ColliderBackend*> homing;  // the batch of pending colliders a flush is placing; room kept
    std::vector<ColliderBackend*> orphans;  // a removed body's colliders; room kept
    std::vector<btCollisionShape*> deadShapes;  // freed at the next flush, once no compound holds them
    bool structureDirty = false;
    bool bodiesUnsorted = false;
    bool flushing = false;

    uint32_t layerRows[PhysicsWorld::LAYER_COUNT];
    PairKeySet ignored;

    std::vector<PhysicsPair> pairs;  // touching after the last step, sorted by key
    std::vector<PhysicsPair> nextPairs;
    std::vector<PhysicsTouch> touches;  // this step's, in the order found (a pair may come twice)
    struct PairSlot {
        uint64_t key = 0;  // 0: empty (no pair has key 0: its two ids differ)
        uint32_t index = 0;
    };
    std::vector<PairSlot> pairSlots;  // pairs by key, for the step's merge
    size_t pairSlotMask = 0;
    std::vector<int32_t> matchedTouch;                        // per old pair: its touch this step, or -1
    std::vector<std::pair<uint64_t, uint32_t>> newTouches;    // (key, touch) of pairs that were not touching
    std::vector<ContactPoint> contacts;
    std::vector<ContactPoint> flipped;
    std::vector<PhysicsEvent> events;
    std::vector<PhysicsEvent> flippedEvents;  // scratch for ordering
    /// Trigger pairs found overlapping in this step (closed-form test, or manifolds when exactTriggers is off).
    std::vector<TriggerHit> triggerHits;
    /// The trigger pairs overlapping after the last step, by key (TriggerEvents.cpp); collision pairs are
    /// in `pairs`.
    // in three arrays by slot, so a step's lookups read only keys and write only stamps
    std::vector<uint64_t> openKeys;  // 0: empty (no pair has key 0: its two ids differ)
    std::vector<uint32_t> openStamps;  // the step that last saw the pair
    std::vector<std::pair<ColliderBackend*, ColliderBackend*>> openSides;
    size_t openMask = 0;
    size_t openCount = 0;
    uint32_t triggerStamp = 0;
    std::vector<TriggerHit> triggerChanges;  // scratch: the step's enters, then its exits
    std::vector<TriggerHit> endingTriggers;  // scratch of EndPairsOf
    std::vector<RoundShape> rounds;
    std::vector<int> freeRounds;
    /// False sends trigger pairs through Bullet's narrowphase too (the differential test compares both).
    bool exactTriggers = true;
    std::vector<uint32_t> passes[5];
    bool dispatching = false;
    /// Kept between queries, so a query allocates nothing once they have grown (made with the world).
    std::unique_ptr<QueryScratch, QueryScratchDelete> queryScratch;

    Impl();
    ~Impl();

    /// Our own narrowphase for pairs Bullet handles slowly (SphereCapsuleAlgorithm.cpp).
    void RegisterAlgorithms();
    /// Compounds of one child paired through that child (SingleChildCompound.cpp).
    void RegisterSingleChildCompounds();
    /// Capsule against box in closed form (CapsuleBoxAlgorithm.cpp).
    void RegisterCapsuleBox();

    // structure (PhysicsBodies.cpp)
    void Flush();
    /// Sizes the per-step lists for the colliders there are, so a step does not grow them one by one as
    /// a crowd gathers (PhysicsEvents.cpp).
    void ReserveStepScratch();
    size_t scratchReservedFor = 0;
    void Home(ColliderBackend& c);
    void Detach(ColliderBackend& c);
    void BuildShape(ColliderBackend& c);
    /// Keeps the collider's entry in `rounds` in step with its shape (TriggerPairs.cpp).
    void UpdateRound(ColliderBackend& c);
    void ReleaseRound(ColliderBackend& c);
    void RebuildBody(BodyBackend& b);
    void RemoveBodyFromWorld(BodyBackend& b);
    void BuildJoint(JointBackend& j);
    void DropJoint(JointBackend& j);
    void RefreshCollider(ColliderBackend& c);
    void RefreshAll();
    BodyBackend* FindBody(const Collider& c) const;
    void SyncPoses();
    void WritePoses();

    /// Decides a trigger pair in closed form and records it in triggerHits when it overlaps; false when a
    /// shape is not one the test knows (the pair then goes to Bullet's narrowphase).
    bool TestTriggerPair(ColliderBackend& trigger, const btCollisionObject& other);

    // filtering
    bool ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const;
    bool CollidersMayTouch(const ColliderBackend& a, const ColliderBackend& b) const;
    ColliderBackend* ColliderOf(const btCollisionObject* o, int childIndex) const;

    // events (PhysicsEvents.cpp)
    void CollectTouches();
    void MergePairs();
    void AddTriggerHit(ColliderBackend& x, ColliderBackend& y);
    /// The step's trigger enters and exits, into events and passes (called by MergePairs).
    void MergeTriggers();
    size_t FindOpen(uint64_t key) const;  // SIZE_MAX when absent
    void InsertOpen(const TriggerHit& hit);
    void EraseOpen(size_t index);
    void ReserveOpen(size_t entries);
    void OpenTriggersOf(const ColliderBackend& c, std::vector<TriggerHit>& out) const;
    void IndexPairs();
    int64_t FindPair(uint64_t key) const;
    size_t SlotOf(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & pairSlotMask; }
    void EndPairsOf(ColliderBackend& c, bool toOtherSideOnly);
    void Dispatch();
    void Deliver(const PhysicsEvent& e);
};

}  // namespace ff
