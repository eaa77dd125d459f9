// Contact and trigger events: what touched in a step is read from Bullet's manifolds after it, compared
// with the previous step's pairs, and delivered to the components in a fixed order (see PhysicsWorld.h).
#include "platform/physics/PhysicsBackend.h"
#include "platform/scene/GameObject.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsDispatcher.h"

#include <algorithm>

#include "platform/physics/BulletMath.inl"

namespace ff {

namespace {

// Bullet keeps manifold points a little before surfaces meet; those do not count as touching yet.
constexpr float TOUCH_SLOP = 0.01f;

// The contact callbacks overridden on the object that gets a collider's collision events.
uint8_t Listening(const ColliderBackend& c) {
    const GameObject& target = c.body ? c.body->rigidbody->gameObject() : c.collider->gameObject();
    return target.contactCallbacks();
}

Vec3 BodyVelocity(const ColliderBackend& c) {
    if (!c.body) return Vec3(0.0f);
    return c.body->velocityBefore;
}

}  // namespace

GameObject& Collision::gameObject() const {
    return collider->gameObject();
}

void PhysicsWorld::Impl::CollectTouches() {
    touches.clear();
    contacts.clear();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderBackend* c0 = ColliderOf(m->getBody0(), first.m_index0);
        ColliderBackend* c1 = ColliderOf(m->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const bool trigger = c0->trigger || c1->trigger;  // only with exactTriggers off
        const float slop = trigger ? 0.0f : TOUCH_SLOP;
        bool touching = false;
        for (int k = 0; k < n && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= slop;
        if (!touching) continue;
        if (trigger) {
            AddTriggerHit(*c0, *c1);
            continue;
        }

        const bool swap = c1->id < c0->id;  // side a is the lower id
        PhysicsTouch t;
        t.a = swap ? c1 : c0;
        t.b = swap ? c0 : c1;
        t.key = PairKey(c0->id, c1->id);
        t.trigger = trigger;
        // contact points only for an object that will read them
        constexpr uint8_t READS_POINTS = Component::CONTACT_COLLISION_ENTER | Component::CONTACT_COLLISION_STAY;
        if ((Listening(*c0) | Listening(*c1)) & READS_POINTS) {
            t.contactBegin = uint32_t(contacts.size());
            Vec3 impulse(0.0f);
            for (int k = 0; k < n; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (p.getDistance() > slop) continue;
                // Bullet's normal is on body 1 pointing at body 0: it pushes body 0
                Vec3 normal = FromBt(p.m_normalWorldOnB);
                if (swap) normal = -normal;
                ContactPoint cp;
                cp.point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
                cp.normal = normal;
                cp.separation = p.getDistance();
                cp.thisCollider = t.a->collider;
                cp.otherCollider = t.b->collider;
                contacts.push_back(cp);
                impulse += normal * p.getAppliedImpulse();
            }
            t.contactCount = uint32_t(contacts.size()) - t.contactBegin;
            t.impulseOnA = impulse;
            t.relativeVelocity = BodyVelocity(*t.b) - BodyVelocity(*t.a);
        }
        touches.push_back(t);
    }
}

// The previous step's pairs by key: an open-addressing table rebuilt each step, in storage kept between steps.
void PhysicsWorld::Impl::IndexPairs() {
    size_t capacity = 16;
    while (capacity < pairs.size() * 2) capacity *= 2;
    if (pairSlots.size() < capacity) pairSlots.resize(capacity);
    pairSlotMask = capacity - 1;
    std::fill(pairSlots.begin(), pairSlots.begin() + std::ptrdiff_t(capacity), PairSlot{});
    for (uint32_t i = 0; i < pairs.size(); ++i) {
        size_t s = SlotOf(pairs[i].key);
        while (pairSlots[s].key != 0) s = (s + 1) & pairSlotMask;
        pairSlots[s] = {pairs[i].key, i};
    }
}

int64_t PhysicsWorld::Impl::FindPair(uint64_t key) const {
    for (size_t s = SlotOf(key);; s = (s + 1) & pairSlotMask) {
        if (pairSlots[s].key == key) return pairSlots[s].index;
        if (pairSlots[s].key == 0) return -1;
    }
}

// The step's lists are sized at once for a crowd this large (a match peaks at about 400 colliders): were
// they grown as each new record came, every match that set one would move them, and the blocks they left
// would stay with the process. Beyond it they still grow, by half again.
constexpr size_t PRESIZED_STEP_COLLIDERS = 768;

void PhysicsWorld::Impl::ReserveStepScratch() {
    if (colliders.size() <= scratchReservedFor) return;
    scratchReservedFor = std::max(PRESIZED_STEP_COLLIDERS, colliders.size() + colliders.size() / 2);
    // a crowd's sensors overlap a handful of others each; its bodies touch a few things each
    const size_t pairCount = scratchReservedFor * 8, eventCount = scratchReservedFor * 2;
    triggerHits.reserve(pairCount);
    touches.reserve(pairCount);
    contacts.reserve(pairCount);
    pairs.reserve(pairCount);
    nextPairs.reserve(pairCount);
    matchedTouch.reserve(pairCount);
    newTouches.reserve(eventCount);
    triggerChanges.reserve(eventCount);
    events.reserve(eventCount);
    flippedEvents.reserve(eventCount);
    for (auto& p : passes) p.reserve(eventCount);
    flipped.reserve(64);
    size_t slots = 16;
    while (slots < pairCount * 2) slots *= 2;
    if (pairSlots.size() < slots) pairSlots.resize(slots);
    ReserveOpen(pairCount / 2);
}

void PhysicsWorld::Impl::MergePairs() {
    for (auto& p : passes) p.clear();
    nextPairs.clear();
    events.clear();
    MergeTriggers();
    auto exitOf = [&](const PhysicsPair& p) {
        events.push_back({p.trigger ? PhysicsEventKind::TriggerExit : PhysicsEventKind::CollisionExit, 3, p.a->collider,
                          p.b->collider, p.a->body ? p.a->body->rigidbody : nullptr,
                          p.b->body ? p.b->body->rigidbody : nullptr, -1});
        passes[p.trigger ? 0 : 1].push_back(uint32_t(events.size() - 1));
    };
    auto touchEvent = [&](const PhysicsTouch& t, int index, bool enter) {
        // a stay goes out every step for every resting body: skip it where no component would hear it
        if (!enter && !((Listening(*t.a) | Listening(*t.b)) & Component::CONTACT_COLLISION_STAY)) return;
        const PhysicsEventKind kind =
            enter ? (t.trigger ? PhysicsEventKind::TriggerEnter : PhysicsEventKind::CollisionEnter)
                  : PhysicsEventKind::CollisionStay;
        events.push_back({kind, 3, t.a->collider, t.b->collider, t.a->body ? t.a->body->rigidbody : nullptr,
                          t.b->body ? t.b->body->rigidbody : nullptr, index});
        passes[enter ? (t.trigger ? 2 : 3) : 4].push_back(uint32_t(events.size() - 1));
    };

    // most pairs go on from the last step: find each touch's pair by key and sort only the new ones. A pair
    // reported twice (by two manifolds) counts once, as its first touch.
    IndexPairs();
    matchedTouch.assign(pairs.size(), -1);
    newTouches.clear();
    for (uint32_t j = 0; j < touches.size(); ++j) {
        const int64_t i = FindPair(touches[j].key);
        if (i < 0) {
            newTouches.push_back({touches[j].key, j});
        } else if (matchedTouch[size_t(i)] < 0) {
            matchedTouch[size_t(i)] = int32_t(j);
        }
    }
    std::sort(newTouches.begin(), newTouches.end());

    // one walk in key order over the old pairs and the new touches keeps every pass in pair order
    size_t n = 0;
    auto enterNewBelow = [&](uint64_t key, bool all) {
        for (; n < newTouches.size() && (all || newTouches[n].first < key); ++n) {
            if (n > 0 && newTouches[n].first == newTouches[n - 1].first) continue;
            const PhysicsTouch& t = touches[newTouches[n].second];
            touchEvent(t, int(newTouches[n].second), true);
            nextPairs.push_back({t.key, t.a, t.b, t.trigger});
        }
    };
    for (size_t i = 0; i < pairs.size(); ++i) {
        enterNewBelow(pairs[i].key, false);
        const int32_t j = matchedTouch[i];
        if (j < 0) {
            exitOf(pairs[i]);
            continue;
        }
        const PhysicsTouch& t = touches[size_t(j)];
        if (pairs[i].trigger != t.trigger) {
            exitOf(pairs[i]);
            touchEvent(t, j, true);
        } else if (!t.trigger) {
            touchEvent(t, j, false);
        }
        nextPairs.push_back({t.key, t.a, t.b, t.trigger});
    }
    enterNewBelow(0, true);
    pairs.swap(nextPairs);
    // order the events by pass; within a pass they are already in pair order
    std::vector<PhysicsEvent>& ordered = flippedEvents;
    ordered.clear();
    for (auto& p : passes) {
        for (uint32_t k : p) ordered.push_back(events[k]);
    }
    events.swap(ordered);
}

void PhysicsWorld::Impl::EndPairsOf(ColliderBackend& c, bool toOtherSideOnly) {
    // its open triggers, in pair order, are merged with its collision pairs so the exits go out in pair order
    endingTriggers.clear();
    OpenTriggersOf(c, endingTriggers);
    std::sort(endingTriggers.begin(), endingTriggers.end(),
              [](const TriggerHit& x, const TriggerHit& y) { return x.key < y.key; });
    size_t t = 0;
    auto exitOf = [&](ColliderBackend* a, ColliderBackend* b, bool trigger) {
        const uint8_t sides = toOtherSideOnly ? (a == &c ? 2 : 1) : 3;
        events.push_back({trigger ? PhysicsEventKind::TriggerExit : PhysicsEventKind::CollisionExit, sides,
                          a->collider, b->collider, a->body ? a->body->rigidbody : nullptr,
                          b->body ? b->body->rigidbody : nullptr, -1});
    };
    auto triggersBelow = [&](uint64_t key) {
        for (; t < endingTriggers.size() && endingTriggers[t].key < key; ++t) {
            exitOf(endingTriggers[t].a, endingTriggers[t].b, true);
            EraseOpen(FindOpen(endingTriggers[t].key));
        }
    };
    // collision pairs are few per collider; a linear pass keeps them sorted
    size_t out = 0;
    for (size_t k = 0; k < pairs.size(); ++k) {
        const PhysicsPair p = pairs[k];
        if (p.a != &c && p.b != &c) {
            pairs[out++] = p;
            continue;
        }
        triggersBelow(p.key);
        exitOf(p.a, p.b, p.trigger);
    }
    pairs.resize(out);
    triggersBelow(UINT64_MAX);
}

void PhysicsWorld::Impl::Dispatch() {
    if (dispatching) return;
    dispatching = true;
    // index loop: callbacks may end pairs, which appends their exits here
    for (size_t k = 0; k < events.size(); ++k) {
        const PhysicsEvent e = events[k];
        Deliver(e);
    }
    events.clear();
    dispatching = false;
}

void PhysicsWorld::Impl::Deliver(const PhysicsEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    const bool exit = e.kind == PhysicsEventKind::TriggerExit || e.kind == PhysicsEventKind::CollisionExit;
    const bool trigger = e.kind == PhysicsEventKind::TriggerExit || e.kind == PhysicsEventKind::TriggerEnter;
    // an object marked destroyed takes part in no new contact; exits still reach the side that lives on
    if (!exit && (a->gameObject().destroyed() || b->gameObject().destroyed())) return;

    for (int side = 0; side < 2; ++side) {
        if (!(e.sides & (1 << side))) continue;
        Collider* self = side == 0 ? a : b;
        Collider* other = side == 0 ? b : a;
        Rigidbody* selfBody = (side == 0 ? e.bodyA : e.bodyB).get();
        Rigidbody* otherBody = (side == 0 ? e.bodyB : e.bodyA).get();
        GameObject& target = (trigger || !selfBody) ? self->gameObject() : selfBody->gameObject();
        if (target.destroyed() || !target.activeInHierarchy()) continue;

        Collision col;
        if (!trigger) {
            col.collider = other;
            col.rigidbody = otherBody;
            col.thisCollider = self;
            if (e.touch >= 0) {
                const PhysicsTouch& t = touches[size_t(e.touch)];
                const ContactPoint* begin = contacts.data() + t.contactBegin;
                if (side == 0) {
                    col.contacts = std::span<const ContactPoint>(begin, t.contactCount);
                    col.impulse = t.impulseOnA;
                    col.relativeVelocity = t.relativeVelocity;
                } else {
                    flipped.assign(begin, begin + t.contactCount);
                    for (ContactPoint& cp : flipped) {
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
                    col.contacts = std::span<const ContactPoint>(flipped.data(), flipped.size());
                    col.impulse = -t.impulseOnA;
                    col.relativeVelocity = -t.relativeVelocity;
                }
            }
        }
        // index loop: a callback may add components to the object
        const auto& components = target.components();
        for (size_t k = 0; k < components.size(); ++k) {
            Component* c = components[k].get();
            if (c->destroyed()) continue;
            switch (e.kind) {
                case PhysicsEventKind::TriggerEnter:
                    c->OnTriggerEnter(*other);
                    break;
                case PhysicsEventKind::TriggerExit:
                    c->OnTriggerExit(*other);
                    break;
                case PhysicsEventKind::CollisionEnter:
                    c->OnCollisionEnter(col);
                    break;
                case PhysicsEventKind::CollisionStay:
                    c->OnCollisionStay(col);
                    break;
                case PhysicsEventKind::CollisionExit:
                    c->OnCollisionExit(col);
                    break;
            }
            // the other side may have gone in the callback; later components must not see a dangling one
            if (!e.a.get() || !e.b.get()) return;
            if (target.destroyed() || !target.activeInHierarchy()) break;
        }
        if (!exit && (a->gameObject().destroyed() || b->gameObject().destroyed())) return;
    }
}

}  // namespace ff
