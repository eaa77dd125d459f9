#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/BulletBlockPool.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/scene/World.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ff {

namespace {

// Every broadphase pair goes through the world's own rules (layers, ignores, trigger and static rules);
// Bullet's group/mask test is not used.
struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld::Impl* impl;
    explicit PairFilter(const PhysicsWorld::Impl* i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return impl->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// Children of compound bodies are filtered here, shape by shape: each collider's shape points at its record.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* c0 = static_cast<const ColliderBackend*>(s0->getUserPointer());
    const auto* c1 = static_cast<const ColliderBackend*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return c0->impl->CollidersMayTouch(*c0, *c1);
}

// Bullet's solver lists grow to the busiest step seen so far and never shrink; made that big up front, a
// crowded moment in the middle of a match does not allocate. Capacity alone: the solve is the same.
class PresizedSolver : public btSequentialImpulseConstraintSolver {
public:
    PresizedSolver(int bodies, int contacts, int joints) {
        m_tmpSolverBodyPool.reserve(bodies);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * contacts);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(contacts);
        m_tmpSolverNonContactConstraintPool.reserve(6 * joints);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderNonContactConstraintPool.reserve(6 * joints);
        m_orderFrictionConstraintPool.reserve(2 * contacts);
        m_tmpConstraintSizesPool.reserve(joints);
    }

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                          int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
        const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
        UseVectorRows(*this);
        return r;
    }
};
// A crowd at its peak with fifty-odd ragdolls lying among it: some 800 bodies, 600 joints, 4000 contact points.
constexpr int PRESIZED_BODIES = 1024;
constexpr int PRESIZED_CONTACTS = 4096;
constexpr int PRESIZED_JOINTS = 1024;
constexpr int PRESIZED_OBJECTS = 2048;        // bodies with the static colliders and the sensors riding on them
constexpr int PRESIZED_PAIR_PROXIES = 128;    // 128 · 127 / 2 = 8128 broadphase pairs before the table grows
constexpr int PRESIZED_IGNORED_PAIRS = 1024;  // pairs told to ignore each other
// Six passes of the solver per step hold the game's joints and piles as ten do (a corpse's limbs lie as still,
// a soldier stands on a tile without sinking) for some 40% less solver time in a crowded step.
constexpr int SOLVER_ITERATIONS = 6;

// The world's lists of objects, moving bodies and joints grow as the crowd does: made big enough up front.
class PresizedDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    PresizedDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                          btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        m_collisionObjects.reserve(PRESIZED_OBJECTS);
        m_nonStaticRigidBodies.reserve(PRESIZED_BODIES);
        m_constraints.reserve(PRESIZED_JOINTS);
        m_sortedConstraints.reserve(PRESIZED_JOINTS);
    }
};

// The broadphase pair table doubles (array, hash and links) as pairs first reach each new count. It is
// grown to its working size before the world's first step: pairs of stand-in proxies are added and taken
// out again, which leaves the storage behind. Runs before the world's filter is set: these proxies stand
// for no object.
void PresizePairCache(btOverlappingPairCache& cache, btDispatcher& dispatcher) {
    std::vector<btBroadphaseProxy> proxies(PRESIZED_PAIR_PROXIES);
    for (int i = 0; i < PRESIZED_PAIR_PROXIES; ++i) {
        proxies[size_t(i)].m_uniqueId = -1 - i;
        proxies[size_t(i)].m_collisionFilterGroup = -1;
        proxies[size_t(i)].m_collisionFilterMask = -1;
    }
    for (int i = 0; i < PRESIZED_PAIR_PROXIES; ++i) {
        for (int j = i + 1; j < PRESIZED_PAIR_PROXIES; ++j) cache.addOverlappingPair(&proxies[size_t(i)], &proxies[size_t(j)]);
    }
    for (int i = 0; i < PRESIZED_PAIR_PROXIES; ++i) {
        for (int j = i + 1; j < PRESIZED_PAIR_PROXIES; ++j) {
            cache.removeOverlappingPair(&proxies[size_t(i)], &proxies[size_t(j)], &dispatcher);
        }
    }
}

}  // namespace

uint64_t PhysicsWorld::bulletAllocationCount() { return BulletBlockPool::allocationCount(); }

PhysicsWorld::Impl::Impl() {
    // before Bullet's first allocation of this world; blocks made earlier carry no mark and are freed as
    // they were made
    BulletBlockPool::Install();
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<PhysicsDispatcher>(config.get(), this);
    RegisterAlgorithms();
    broadphase = std::make_unique<btDbvtBroadphase>();
    PresizePairCache(*broadphase->getOverlappingPairCache(), *dispatcher);
    solver = std::make_unique<PresizedSolver>(PRESIZED_BODIES, PRESIZED_CONTACTS, PRESIZED_JOINTS);
    dynamics = std::make_unique<PresizedDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // pairs told to ignore each other (a rider and its spoon, a soldier and its own sensors) come and go all match
    ignored.reserve(PRESIZED_IGNORED_PAIRS);
    queryScratch = MakeQueryScratch();
    // the island pass re-sizes this to the object count every step: as above, made big enough up front
    dynamics->getSimulationIslandManager()->getUnionFind().allocate(PRESIZED_OBJECTS);
    filter = std::make_unique<PairFilter>(this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    // static objects are re-boxed by hand when their Transform moves
    dynamics->setForceUpdateAllAabbs(false);
    emptyShape = std::make_unique<btEmptyShape>();
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
    std::fill(std::begin(layerRows), std::end(layerRows), ALL_LAYERS);
    dynamics->getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) {
        j->joint->m_backend = nullptr;
        j->joint->m_physics = nullptr;
        DropJoint(*j);
    }
    for (auto& c : colliders) {
        c->collider->m_backend = nullptr;
        c->collider->m_physics = nullptr;
        if (c->object) {
            dynamics->removeCollisionObject(c->object);
            delete c->object;
        }
        delete c->shape;
    }
    for (auto& b : bodies) {
        b->rigidbody->m_backend = nullptr;
        b->rigidbody->m_physics = nullptr;
        if (b->inWorld) dynamics->removeRigidBody(b->body);
        delete b->body;
        delete b->compound;
    }
    for (btCollisionShape* s : deadShapes) delete s;
}

// Lives inside the World's frame hook: whichever of the two goes first, the other learns of it.
struct PhysicsWorld::HookLink {
    PhysicsWorld* owner;
    explicit HookLink(PhysicsWorld* o) : owner(o) {}
    ~HookLink() {
        if (owner) owner->m_world = nullptr;
    }
};

PhysicsWorld::PhysicsWorld(World& world) : m_world(&world), m_impl(std::make_unique<Impl>()) {
    m_impl->owner = this;
    m_impl->dynamics->setGravity(btVector3(m_gravity.x, m_gravity.y, m_gravity.z));
    auto link = std::make_shared<HookLink>(this);
    m_hook = link;
    world.Provide<PhysicsWorld>(this);
    world.AddPhaseHook(FramePhase::Physics, [link] {
        if (link->owner) link->owner->onFrame();
    });
}

PhysicsWorld::~PhysicsWorld() {
    if (auto link = m_hook.lock()) link->owner = nullptr;
    if (m_world && m_world->Get<PhysicsWorld>() == this) m_world->Provide<PhysicsWorld>(nullptr);
}

void PhysicsWorld::SetGravity(Vec3 g) {
    m_gravity = g;
    m_impl->dynamics->setGravity(btVector3(g.x, g.y, g.z));
    for (auto& b : m_impl->bodies) b->rigidbody->applyProperties();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= LAYER_COUNT || b >= LAYER_COUNT) {
        LogWarning("SetLayerCollision: layer out of range");
        return;
    }
    const uint32_t before = m_impl->layerRows[a];
    if (collide) {
        m_impl->layerRows[a] |= 1u << b;
        m_impl->layerRows[b] |= 1u << a;
    } else {
        m_impl->layerRows[a] &= ~(1u << b);
        m_impl->layerRows[b] &= ~(1u << a);
    }
    if (before != m_impl->layerRows[a]) m_impl->RefreshAll();
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= LAYER_COUNT || b >= LAYER_COUNT) return false;
    return (m_impl->layerRows[a] >> b) & 1u;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const uint64_t key = PairKey(a.id(), b.id());
    const bool changed = ignore ? m_impl->ignored.insert(key) : m_impl->ignored.erase(key);
    if (!changed) return;
    // re-adding the objects re-runs the pair filter; a pair that stops ends with its exit after the next step
    if (a.m_backend) m_impl->RefreshCollider(*a.m_backend);
    if (b.m_backend) m_impl->RefreshCollider(*b.m_backend);
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    return m_impl->ignored.contains(PairKey(a.id(), b.id()));
}

void PhysicsWorld::SetExactTriggerTests(bool on) {
    if (m_impl->exactTriggers == on) return;
    m_impl->exactTriggers = on;
    // re-adding the triggers drops their pairs with any collision algorithm the other path made
    for (auto& c : m_impl->colliders) {
        if (c->trigger && c->object) m_impl->RefreshCollider(*c);
    }
}

bool PhysicsWorld::exactTriggerTests() const { return m_impl->exactTriggers; }

void PhysicsWorld::SetTriggersDetectTriggers(bool on) {
    if (m_triggersDetectTriggers == on) return;
    m_triggersDetectTriggers = on;
    m_impl->RefreshAll();
}

size_t PhysicsWorld::colliderCount() const {
    return m_impl->colliders.size();
}
size_t PhysicsWorld::bodyCount() const {
    return m_impl->bodies.size();
}
size_t PhysicsWorld::touchingPairCount() const {
    return m_impl->pairs.size() + m_impl->openCount;
}
PhysicsWorld::TableSizes PhysicsWorld::tableSizes() const {
    const Impl& im = *m_impl;
    TableSizes t;
    t.colliders = im.colliders.size();
    t.bodies = im.bodies.size();
    t.joints = im.joints.size();
    t.ignoredPairs = im.ignored.size();
    t.ignoredSlots = im.ignored.slots();
    t.touchingPairs = im.pairs.size();
    t.openTriggers = im.openCount;
    t.openTriggerSlots = im.openKeys.size();
    t.roundShapes = im.rounds.size();
    return t;
}

void PhysicsWorld::onFrame() {
    const Time& t = m_world->time();
    const float dt = t.deltaTime();
    if (dt <= 0.0f) return;
    if (t.fixedStep() && dt == Time::FIXED_DELTA) {
        Step(STEP);
        return;
    }
    m_accumulator += dt;
    int steps = 0;
    // the small tolerance keeps float deltas of exactly one step from being carried to the next frame
    while (m_accumulator >= double(STEP) - 1e-6 && steps < MAX_STEPS_PER_FRAME) {
        Step(STEP);
        m_accumulator -= double(STEP);
        ++steps;
    }
    if (m_accumulator > double(STEP)) m_accumulator = 0.0;  // a stall is not replayed
}

void PhysicsWorld::Step(float dt) {
    Impl& im = *m_impl;
    if (im.dispatching || im.flushing) {
        LogWarning("PhysicsWorld::Step called from inside a physics callback; ignored");
        return;
    }
    im.Flush();
    if (m_world && m_world->sceneLoads() != m_sceneStartOf) {
        m_sceneStartOf = m_world->sceneLoads();
        m_sceneStartTables = tableSizes();
    }
    im.SyncPoses();
    im.triggerHits.clear();
    im.dynamics->stepSimulation(dt, 0, dt);
    ++m_stepCount;
    im.WritePoses();
    im.CollectTouches();
    im.MergePairs();
    im.Dispatch();
}

// --- component registration ---------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.m_backend) return;
    auto rec = std::make_unique<ColliderBackend>();
    rec->collider = &c;
    rec->impl = m_impl.get();
    rec->id = c.id();
    rec->trigger = c.isTrigger();
    rec->layer = PhysicsLayer(c.gameObject().layer());
    rec->slot = m_impl->colliders.size();
    rec->pending = true;
    c.m_backend = rec.get();
    m_impl->pendingColliders.push_back(rec.get());
    m_impl->colliders.push_back(std::move(rec));
    m_impl->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool notify) {
    ColliderBackend* rec = c.m_backend;
    if (!rec) return;
    Impl& im = *m_impl;
    const size_t eventsBefore = im.events.size();
    im.EndPairsOf(*rec, true);
    if (!notify && !im.dispatching) im.events.resize(eventsBefore);
    im.Detach(*rec);
    im.ReleaseRound(*rec);
    // its ignored pairs go with it (ids are never reused, so none could apply again): a world that makes
    // and ends soldiers all day holds only the live ones' pairs
    if (!im.ignored.empty()) im.ignored.eraseAllOf(rec->id);
    std::erase(im.pendingColliders, rec);
    // a compound may still hold the shape until its body is rebuilt at the next flush
    if (rec->shape) im.deadShapes.push_back(rec->shape);
    im.structureDirty = true;
    c.m_backend = nullptr;
    // swap-remove; the moved record keeps its slot number right
    const size_t slot = rec->slot;
    if (slot + 1 != im.colliders.size()) {
        std::swap(im.colliders[slot], im.colliders.back());
        im.colliders[slot]->slot = slot;
    }
    im.colliders.pop_back();
    if (notify && !im.dispatching) im.Dispatch();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderBackend* rec = c.m_backend;
    if (!rec) return;
    if (rec->trigger != c.isTrigger()) {
        m_impl->EndPairsOf(*rec, false);
        rec->trigger = c.isTrigger();
        m_impl->Detach(*rec);
        if (!m_impl->dispatching) m_impl->Dispatch();
    }
    rec->shapeDirty = true;
    if (!rec->pending) {
        rec->pending = true;
        m_impl->pendingColliders.push_back(rec);
    }
    m_impl->structureDirty = true;
}

void PhysicsWorld::ColliderFilterChanged(Collider& c) {
    ColliderBackend* rec = c.m_backend;
    if (!rec || rec->pending) return;  // a collider waiting to be placed takes the new filter when it is
    m_impl->RefreshCollider(*rec);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.m_backend) return;
    Impl& im = *m_impl;
    auto rec = std::make_unique<BodyBackend>();
    rec->rigidbody = &rb;
    // a body that takes over its settled neighbours' colliders (a corpse's hips) gains them without the heap
    rec->solids.reserve(8);
    rec->triggers.reserve(4);
    rec->slot = im.bodies.size();
    auto* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, im.emptyShape.get()));
    body->setUserPointer(rec.get());
    body->setUserIndex(OBJECT_IS_BODY);
    rec->body = body;
    rb.m_backend = rec.get();
    im.bodies.push_back(std::move(rec));
    im.bodiesUnsorted = true;
    im.structureDirty = true;
    // the colliders below this body now belong to it
    std::vector<Collider*> below;
    rb.gameObject().GetComponentsInChildren(below);
    for (Collider* c : below) {
        if (c->m_backend && !c->m_backend->pending) {
            c->m_backend->pending = true;
            im.pendingColliders.push_back(c->m_backend);
        }
    }
    for (auto& j : im.joints) j->dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyBackend* rec = rb.m_backend;
    if (!rec) return;
    Impl& im = *m_impl;
    rb.m_velocity = rb.velocity();
    rb.m_angularVelocity = rb.angularVelocity();
    for (auto& j : im.joints) {
        if (j->a == rec || j->b == rec) im.DropJoint(*j);
    }
    // its colliders find their next home at the next flush (a parent body, or static)
    std::vector<ColliderBackend*>& members = im.orphans;
    members.assign(rec->solids.begin(), rec->solids.end());
    members.insert(members.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderBackend* c : members) {
        im.Detach(*c);
        if (!c->pending) {
            c->pending = true;
            im.pendingColliders.push_back(c);
        }
    }
    im.RemoveBodyFromWorld(*rec);
    delete rec->body;
    delete rec->compound;
    rb.m_backend = nullptr;
    const size_t slot = rec->slot;
    if (slot + 1 != im.bodies.size()) {
        std::swap(im.bodies[slot], im.bodies.back());
        im.bodies[slot]->slot = slot;
        im.bodiesUnsorted = true;
    }
    im.bodies.pop_back();
    im.structureDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (!rb.m_backend) return;
    rb.m_backend->dirty = true;
    m_impl->structureDirty = true;
}

void PhysicsWorld::AddJoint(CharacterJoint& j) {
    if (j.m_backend) return;
    auto rec = std::make_unique<JointBackend>();
    rec->joint = &j;
    rec->slot = m_impl->joints.size();
    j.m_backend = rec.get();
    m_impl->joints.push_back(std::move(rec));
    m_impl->structureDirty = true;
}

void PhysicsWorld::RemoveJoint(CharacterJoint& j) {
    JointBackend* rec = j.m_backend;
    if (!rec) return;
    Impl& im = *m_impl;
    im.DropJoint(*rec);
    j.m_backend = nullptr;
    const size_t slot = rec->slot;
    if (slot + 1 != im.joints.size()) {
        std::swap(im.joints[slot], im.joints.back());
        im.joints[slot]->slot = slot;
    }
    im.joints.pop_back();
}

void PhysicsWorld::JointChanged(CharacterJoint& j) {
    if (!j.m_backend) return;
    m_impl->DropJoint(*j.m_backend);
    m_impl->structureDirty = true;
}

}  // namespace ff
