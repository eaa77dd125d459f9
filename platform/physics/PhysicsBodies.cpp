// How colliders, bodies and joints are placed in the Bullet world, and how poses move between the
// simulation and the Transforms.
#include "platform/physics/PhysicsBackend.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.inl"

namespace ff {

namespace {

// Places the scene's colliders and rigid bodies in the Bullet world and carries poses both ways.
// Structural changes are queued and settled by Flush: colliders are homed on a body or given an
// object of their own, dirty bodies are rebuilt from their solids, then joints are built, and
// replaced shapes are deleted last. SyncPoses takes Transform changes into Bullet and WritePoses
// takes poses back out, with recorded Transform versions telling an outside move from one written
// here. The filters at the end decide which objects may meet and turn a Bullet object back into a
// collider.
Vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

// The collider's shape pose in the world: its object's pose with the (scaled) centre applied.
btTransform ColliderPose(const Collider& c, Vec3 scale) {
    const Transform& t = c.transform();
    const Quat q = t.rotation();
    // The centre is scaled first and rotated after, so it follows the object's own axes: centre
    // (1, 0, 0) at scale 2 lands two units along the object's rotated x axis.
    return ToBt(t.position() + q * (c.center() * scale), q);
}

// Scale has no place in a rigid pose; it is built into the shapes instead, which is why a change
// of scale needs a new shape.
btTransform BodyPose(const Rigidbody& rb) {
    return ToBt(rb.transform().position(), rb.transform().rotation());
}

// Compares each axis with a small tolerance so that rounding in the world scale does not force a
// new shape: 1 and 1.000005 count as equal, 1 and 1.001 do not.
bool SameScale(Vec3 a, Vec3 b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f)));
}

// Floor for half extents and radii, so a zero size or scale still gives a shape with some volume.
constexpr float MIN_EXTENT = 1e-4f;

}  // namespace

// Climbs from the collider's own object to the root and takes the nearest Rigidbody that has a
// backend; one without a backend is passed over and the climb goes on. Null means the collider
// stands alone.
BodyBackend* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) {
            if (rb->m_backend) return rb->m_backend;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::BuildShape(ColliderBackend& c) {
    // The old shape may still be in use by a body or its compound, so it is only queued here;
    // Flush deletes it once the dirty bodies have been rebuilt.
    if (c.shape) deadShapes.push_back(c.shape);
    const Collider& col = *c.collider;
    const Vec3 s = AbsScale(col.transform());
    c.scale = s;
    btCollisionShape* shape = nullptr;
    switch (col.kind()) {
        case Collider::Kind::Box: {
            // Bullet takes half extents: size (2, 1, 0) at scale 1 becomes (1, 0.5, 0.0001).
            const Vec3 half =
                glm::max(glm::abs(static_cast<const BoxCollider&>(col).size() * s) * 0.5f, Vec3(MIN_EXTENT));
            auto* box = new btBoxShape(ToBt(half));
            // thin boxes (tiles) would lose their shape inside Bullet's default margin
            const float thinnest = std::min({half.x, half.y, half.z});
            if (thinnest < 2.0f * box->getMargin()) box->setMargin(thinnest * 0.5f);
            shape = box;
            break;
        }
        case Collider::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale
            // (1, 2, 1) gives 1.
            const float r =
                std::max(static_cast<const SphereCollider&>(col).radius() * std::max({s.x, s.y, s.z}), MIN_EXTENT);
            shape = new btSphereShape(r);
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(col);
            const int axis = cap.direction();
            const float along = s[axis];
            // The modulo picks the two axes other than the capsule's own: for axis 1 these are 2
            // and 0.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(cap.radius() * across, MIN_EXTENT);
            // Bullet's capsule height leaves out the round caps. Height 2 with radius 0.5 gives a
            // cylinder of 1; height 0.5 with the same radius would give -0.5, so it is clamped to
            // 0 and the capsule becomes a ball.
            const float cylinder = std::max(cap.height() * along - 2.0f * r, 0.0f);
            if (axis == 0) {
                shape = new btCapsuleShapeX(r, cylinder);
            } else if (axis == 2) {
                shape = new btCapsuleShapeZ(r, cylinder);
            } else {
                shape = new btCapsuleShape(r, cylinder);
            }
            break;
        }
    }
    shape->setUserPointer(&c);
    c.shape = shape;
    c.shapeDirty = false;
    UpdateRound(c);
}

// Undoes whatever Home set up. A trigger riding on a body has both an object and a body, so both
// parts are checked. The shape is kept, because Home may use it again.
void PhysicsWorld::Impl::Detach(ColliderBackend& c) {
    if (c.object) {
        dynamics->removeCollisionObject(c.object);
        delete c.object;
        c.object = nullptr;
    }
    if (c.body) {
        BodyBackend& b = *c.body;
        if (c.trigger) {
            std::erase(b.triggers, &c);
        } else if (std::find(b.solids.begin(), b.solids.end(), &c) != b.solids.end()) {
            std::erase(b.solids, &c);
            // The body's shape, inertia and filter bits were all built from its solids, so losing
            // one calls for a rebuild.
            b.dirty = true;
            structureDirty = true;
        } else {
            std::erase(b.triggers, &c);  // the trigger flag was switched while it sat on the body
        }
        c.body = nullptr;
        c.child = -1;
    }
}

// Gives a collider one of three places: a solid under a body joins that body's shape and has no
// object, a trigger under a body gets a kinematic object, and a collider without a body gets a
// static one.
void PhysicsWorld::Impl::Home(ColliderBackend& c) {
    Collider& col = *c.collider;
    BodyBackend* target = FindBody(col);
    const bool placed = c.object || c.body;
    // Nothing to do if the shape is current and both the body and the trigger flag are as they
    // were at the last homing.
    if (!c.shapeDirty && placed && c.body == target && c.trigger == col.isTrigger()) return;
    Detach(c);
    c.trigger = col.isTrigger();
    if (c.shapeDirty || !c.shape || !SameScale(c.scale, AbsScale(col.transform()))) BuildShape(c);
    c.layer = PhysicsLayer(col.gameObject().layer());
    c.version = col.transform().version();
    c.body = target;
    // The shape reaches Bullet only through RebuildBody, which Flush runs for dirty bodies after
    // all homing is done.
    if (target && !c.trigger) {
        target->solids.push_back(&c);
        target->dirty = true;
        return;
    }
    auto* o = new btCollisionObject();
    o->setCollisionShape(c.shape);
    o->setUserPointer(&c);
    o->setUserIndex(OBJECT_IS_COLLIDER);
    o->setUserIndex2(c.round);
    o->setUserIndex3(c.trigger ? OBJECT_IS_TRIGGER : 0);
    o->setWorldTransform(ColliderPose(col, c.scale));
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (target) {
        // a trigger riding on a body: moved by us every step, never by the solver
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Kept active so that its box goes on being refreshed as the body carries it.
        o->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // asleep, as Bullet keeps its static bodies: no box refresh each step, and the broadphase moves it to
        // its tree of things that do not move (we re-box it by hand when its Transform moves)
        o->setActivationState(ISLAND_SLEEPING);
    }
    o->setCollisionFlags(flags);
    c.object = o;
    dynamics->addCollisionObject(o);
    if (target) target->triggers.push_back(&c);
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyBackend& b) {
    if (!b.inWorld) return;
    // A Bullet constraint holds references to its bodies, so joints at either end go before the
    // body does. The joint pass in Flush comes after the rebuilds and builds the dirty ones that
    // have no constraint.
    for (auto& j : joints) {
        if (j->a == &b || j->b == &b) DropJoint(*j);
    }
    dynamics->removeRigidBody(b.body);
    b.inWorld = false;
}

// Takes the body out of the world, renews its shape, filters and mass, and adds it again. Leaving
// the world also clears the overlapping pairs Bullet had cached for it, so old filter results do
// not linger.
void PhysicsWorld::Impl::RebuildBody(BodyBackend& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody* body = b.body;
    // Must be read before the removal below, which clears inWorld. Version 0 marks a body that has
    // not been placed yet.
    const bool fresh = !b.inWorld && b.version == 0;
    RemoveBodyFromWorld(b);
    const btTransform pose = BodyPose(rb);
    body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two poses; setting
    // both keeps a rebuild from looking like movement.
    body->setInterpolationWorldTransform(pose);
    b.version = rb.transform().version();

    b.layerBits = 0;
    b.collideMask = 0;
    for (ColliderBackend* s : b.solids) {
        // The bits are the union over all solids: layers 2 and 5 give binary 100100. This is a
        // coarse filter for the whole body; CollidersMayTouch tests single colliders.
        b.layerBits |= 1u << s->layer;
        b.collideMask |= layerRows[s->layer] & ~s->collider->excludeLayers();
    }
    btCollisionShape* shape = emptyShape.get();
    // A compound does not own its children, so the colliders' shapes survive this.
    delete b.compound;
    b.compound = nullptr;
    // A lone shape can be used directly only if it sits exactly at the body's origin, on the same
    // object and with no centre offset. Otherwise a compound is needed to hold the offset.
    if (b.solids.size() == 1 && &b.solids[0]->collider->gameObject() == &rb.gameObject() &&
        b.solids[0]->collider->center() == Vec3(0.0f)) {
        shape = b.solids[0]->shape;
        b.solids[0]->child = 0;
    } else if (!b.solids.empty()) {
        // The first argument turns on the compound's bounding tree, which is used from five solids
        // up.
        b.compound = new btCompoundShape(b.solids.size() > 4, int(b.solids.size()));
        const btTransform inv = pose.inverse();
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderBackend& s = *b.solids[i];
            // The child index must equal the position in solids: SyncPoses updates children by it
            // and ColliderOf looks colliders up by it.
            s.child = int(i);
            s.version = s.collider->transform().version();
            b.compound->addChildShape(inv * ColliderPose(*s.collider, s.scale), s.shape);
        }
        shape = b.compound;
    }
    body->setCollisionShape(shape);
    body->setUserIndex2(shape != emptyShape.get() && !b.compound ? b.solids[0]->round : -1);

    if (rb.isKinematic()) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // awake only while it moves (SyncPoses wakes it and puts it back to sleep): an awake kinematic body
        // keeps everything resting on it awake
        body->forceActivationState(ACTIVE_TAG);
        b.stillSteps = 0;
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        const float m = rb.mass();
        // With no solids there is no shape to compute inertia from, and Bullet treats zero inertia
        // as unable to turn. A mass of 2 gets 0.2 on each axis.
        if (shape == emptyShape.get()) {
            const float i = 0.4f * m * 0.25f;  // a solid ball of radius 0.5
            inertia = btVector3(i, i, i);
        } else {
            shape->calculateLocalInertia(m, inertia);
        }
        const bool wasKinematic = body->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(m, inertia);
        body->updateInertiaTensor();
        // A plain change of state does not get a body out of DISABLE_DEACTIVATION, so it has to be
        // forced.
        if (wasKinematic || body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    // The component's stored velocities are handed over only at the first placement; a later
    // rebuild of a dynamic body keeps the speed Bullet already has.
    if (fresh && !rb.isKinematic()) {
        body->setLinearVelocity(ToBt(rb.m_velocity));
        body->setAngularVelocity(ToBt(rb.m_angularVelocity));
    }
    dynamics->addRigidBody(body);
    b.inWorld = true;
    // Comes after the add, since adding a dynamic body can make Bullet set its gravity from the
    // world's.
    rb.applyProperties();
    b.dirty = false;
}

// Removing and adding an object makes Bullet drop its pairs and look for them afresh. A solid has
// no object of its own, so its body is marked instead and changes at the next Flush.
void PhysicsWorld::Impl::RefreshCollider(ColliderBackend& c) {
    if (c.object) {
        dynamics->removeCollisionObject(c.object);
        dynamics->addCollisionObject(c.object);
    } else if (c.body) {
        c.body->dirty = true;
        structureDirty = true;
    }
}

// Solids are skipped in the first loop because every body is marked for rebuild anyway. Separate
// objects are refreshed at once, bodies at the next Flush.
void PhysicsWorld::Impl::RefreshAll() {
    for (auto& c : colliders) {
        if (c->object) RefreshCollider(*c);
    }
    for (auto& b : bodies) b->dirty = true;
    structureDirty = true;
}

void PhysicsWorld::Impl::Flush() {
    // The flushing flag stops a nested call from working on lists that are being walked.
    if (!structureDirty || flushing) return;
    flushing = true;
    while (!pendingColliders.empty()) {
        // the two lists trade buffers, so neither gives its room back
        homing.swap(pendingColliders);
        for (ColliderBackend* c : homing) {
            // Cleared before homing so the collider can be queued again; the outer loop runs until
            // no more arrive.
            c->pending = false;
            Home(*c);
        }
        homing.clear();
    }
    if (bodiesUnsorted) {
        // parents write their pose before their children, or a child's world pose would be moved after it
        for (auto& b : bodies) {
            b->depth = 0;
            for (const Transform* t = b->rigidbody->transform().parent(); t; t = t->parent()) ++b->depth;
        }
        // ids are unique, so the order is total and a plain sort needs no buffer
        std::sort(bodies.begin(), bodies.end(), [](const auto& x, const auto& y) {
            return x->depth != y->depth ? x->depth < y->depth : x->rigidbody->m_id < y->rigidbody->m_id;
        });
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->slot = i;
        bodiesUnsorted = false;
    }
    for (auto& b : bodies) {
        if (b->dirty) RebuildBody(*b);
    }
    // Joints wait until the dirty bodies are back in the world with their new mass and pose.
    for (auto& j : joints) {
        if (j->dirty && !j->constraint) BuildJoint(*j);
    }
    // Detach marked the bodies that lost a solid, and the loop above has rebuilt them, so they no
    // longer point at these shapes.
    for (btCollisionShape* s : deadShapes) delete s;
    deadShapes.clear();
    ReserveStepScratch();
    structureDirty = false;
    flushing = false;
}

// Brings Bullet up to date with the Transforms: first bodies and the children of their compounds,
// then colliders with objects of their own. Structural changes found on the way are settled by the
// Flush at the end.
void PhysicsWorld::Impl::SyncPoses() {
    for (auto& bp : bodies) {
        BodyBackend& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.rigidbody;
        btRigidBody* body = b.body;
        const Transform& t = rb.transform();
        const bool kinematic = rb.isKinematic();
        bool placed = false;
        // A requested move overrides only the part it names. If the Transform went to (0, 5, 0)
        // and a move to (1, 0, 0) is pending, the body ends at (1, 0, 0) with the Transform's
        // rotation.
        if (b.hasMovePosition || b.hasMoveRotation) {
            placed = true;
            btTransform target = body->getWorldTransform();
            if (t.version() != b.version) target = BodyPose(rb);  // the Transform moved as well: start there
            if (b.hasMovePosition) target.setOrigin(ToBt(b.movePosition));
            if (b.hasMoveRotation) target.setRotation(ToBt(b.moveRotation));
            b.hasMovePosition = b.hasMoveRotation = false;
            body->setWorldTransform(target);
            if (kinematic) {
                // The Transform has not followed this move yet; the flag makes WritePoses copy the
                // pose out once.
                b.moved = true;
                body->activate(true);
            } else {
                body->setInterpolationWorldTransform(target);
                body->activate(true);
            }
            b.version = t.version();
        } else if (t.version() != b.version) {
            placed = true;
            const btTransform pose = BodyPose(rb);
            body->setWorldTransform(pose);
            // a kinematic body travels (its velocity comes from the move); a dynamic one is placed
            if (!kinematic) body->setInterpolationWorldTransform(pose);
            body->activate(true);
            b.version = t.version();
        }
        // The solver will change the velocity, so it is saved here; collision events compute their
        // relative velocity from the saved value.
        b.velocityBefore = FromBt(body->getLinearVelocity());
        if (b.compound) {
            const btTransform inv = body->getWorldTransform().inverse();
            for (size_t i = 0; i < b.solids.size(); ++i) {
                ColliderBackend& s = *b.solids[i];
                const Transform& st = s.collider->transform();
                // A collider on the body's own object moves with the body and keeps its local
                // offset, so only those on other Transforms are looked at.
                if (&st == &t || st.version() == s.version) continue;
                s.version = st.version();
                b.compound->updateChildTransform(int(i), inv * ColliderPose(*s.collider, s.scale), true);
                placed = true;
                body->activate(true);
            }
        }
        if (kinematic) {
            // Bullet gives a kinematic body (mass 0, so flagged static too) no sleep timer of its own. Once
            // a step has seen it still its velocity reads zero, and it sleeps from the next: what rests on
            // it may then sleep as well, and moving it wakes them (the island pass wakes what touches an
            // awake kinematic body).
            if (placed) {
                // After a move the count goes 0, 1, 2 over successive calls, so the body is put to
                // sleep on the second call without a move.
                b.stillSteps = 0;
            } else if (++b.stillSteps >= 2 && body->getActivationState() != ISLAND_SLEEPING) {
                body->forceActivationState(ISLAND_SLEEPING);
            }
        }
    }
    for (auto& cp : colliders) {
        ColliderBackend& c = *cp;
        const GameObject& o = c.collider->gameObject();
        if (PhysicsLayer(o.layer()) != c.layer) {
            c.layer = PhysicsLayer(o.layer());
            RefreshCollider(c);
        }
        // Solids on a body have no object; the compound update above has dealt with them.
        if (!c.object) continue;
        const Transform& t = o.transform();
        if (t.version() == c.version) continue;
        c.version = t.version();
        // A new scale needs a new shape, so the collider is queued and Home sets its pose as well.
        // The pending flag keeps it from being queued twice.
        if (!c.body && !SameScale(c.scale, AbsScale(t))) {
            c.shapeDirty = true;
            if (!c.pending) {
                c.pending = true;
                pendingColliders.push_back(&c);
            }
            structureDirty = true;
            continue;
        }
        c.object->setWorldTransform(ColliderPose(*c.collider, c.scale));
        if (!c.body) {
            // a static that moves is awake from then on, as before it slept: pairs with bodies asleep
            // against it are tested again, so leaving them ends their contact
            c.object->setActivationState(ACTIVE_TAG);
            dynamics->updateSingleAabb(c.object);
        }
    }
    if (structureDirty) Flush();
}

// Copies simulated poses to the Transforms. Sleeping dynamic bodies are skipped, and kinematic
// ones are written only after a requested move, since otherwise their Transform is the source.
void PhysicsWorld::Impl::WritePoses() {
    for (auto& bp : bodies) {
        BodyBackend& b = *bp;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.rigidbody;
        const btRigidBody* body = b.body;
        if (rb.isKinematic()) {
            if (!b.moved) continue;
            b.moved = false;
        } else if (!body->isActive()) {
            continue;
        }
        const btTransform& pose = body->getWorldTransform();
        Transform& t = rb.transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Recording the new version keeps SyncPoses from taking this write for an outside move and
        // placing the body again.
        b.version = t.version();
        // The solids moved along with the body, so their versions are brought level too; otherwise
        // SyncPoses would update each child and wake the body. Riding triggers are left out on
        // purpose: their changed version is what makes SyncPoses move their objects.
        for (ColliderBackend* s : b.solids) s->version = s->collider->transform().version();
    }
}

// --- filtering ------------------------------------------------------------------------------------------

namespace {

// One form for both kinds of object, so ShouldPair need not tell them apart. A null body means a
// collider standing alone; a null single means a body with several solids.
struct Side {
    const BodyBackend* body = nullptr;
    const ColliderBackend* single = nullptr;
    bool trigger = false;
    bool dynamic = false;
    uint32_t bits = 0;
    uint32_t mask = 0;
};

// Fails for a body without solids and for objects of other kinds, and ShouldPair then refuses the
// pair.
bool Describe(const btCollisionObject* o, const uint32_t* rows, Side& s) {
    if (o->getUserIndex() == OBJECT_IS_BODY) {
        const auto* b = static_cast<const BodyBackend*>(o->getUserPointer());
        if (b->solids.empty()) return false;
        s.body = b;
        s.single = b->solids.size() == 1 ? b->solids[0] : nullptr;
        s.dynamic = !b->rigidbody->isKinematic();
        s.bits = b->layerBits;
        s.mask = b->collideMask;
        return true;
    }
    if (o->getUserIndex() == OBJECT_IS_COLLIDER) {
        const auto* c = static_cast<const ColliderBackend*>(o->getUserPointer());
        s.body = c->body;
        s.single = c;
        s.trigger = c->trigger;
        s.bits = 1u << c->layer;
        s.mask = rows[c->layer] & ~c->collider->excludeLayers();
        return true;
    }
    return false;
}

}  // namespace

bool PhysicsWorld::Impl::ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
    Side a, b;
    if (!Describe(o0, layerRows, a) || !Describe(o1, layerRows, b)) return false;
    // Parts of one body do not meet, which includes a trigger and the body it rides on.
    if (a.body && a.body == b.body) return false;
    if (a.body && b.body && !a.trigger && !b.trigger) {
        const uint32_t group = a.body->rigidbody->collisionGroup();
        // Group 0 means no group. Two bodies sharing any other number pass through each other,
        // while triggers still notice them.
        if (group != 0 && group == b.body->rigidbody->collisionGroup()) return false;
    }
    if (a.trigger || b.trigger) {
        if (a.trigger && b.trigger && !owner->m_triggersDetectTriggers) return false;
        // A trigger pair needs a body on at least one side.
        if (!a.body && !b.body) return false;
    } else if (!a.dynamic && !b.dynamic) {
        // Two solids that are both static or kinematic cannot push each other, so the pair is
        // dropped.
        return false;
    }
    // Both sides must accept: if a covers b's layer but b excludes a's, there is no pair.
    if (!(a.mask & b.bits) || !(b.mask & a.bits)) return false;
    // An ignored pair can be settled here only when each side is a single collider; with several
    // solids, others on the body may still touch.
    if (a.single && b.single && ignored.contains(PairKey(a.single->id, b.single->id))) return false;
    return true;
}

// The exact test for two colliders, with no union over a body's solids. Only a's layer row is
// read, so the layer table has to be symmetric for the order of the arguments not to matter.
bool PhysicsWorld::Impl::CollidersMayTouch(const ColliderBackend& a, const ColliderBackend& b) const {
    if (!((layerRows[a.layer] >> b.layer) & 1u)) return false;
    if (((a.collider->excludeLayers() >> b.layer) & 1u) || ((b.collider->excludeLayers() >> a.layer) & 1u)) return false;
    return !ignored.contains(PairKey(a.id, b.id));
}

ColliderBackend* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == OBJECT_IS_COLLIDER) return static_cast<ColliderBackend*>(o->getUserPointer());
    if (o->getUserIndex() != OBJECT_IS_BODY) return nullptr;
    const auto* b = static_cast<const BodyBackend*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    // A lone solid may be in place without a compound, so the child index is not consulted.
    if (b->solids.size() == 1) return b->solids[0];
    // An index outside the list, such as -1, falls through to the first solid.
    if (childIndex >= 0 && size_t(childIndex) < b->solids.size()) return b->solids[size_t(childIndex)];
    return b->solids[0];
}

}  // namespace ff
