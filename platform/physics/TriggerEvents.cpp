// Trigger pairs kept open across steps in one hash table: each step's overlaps stamp their entry, new ones are
// the enters and unstamped ones the exits. A crowd keeps thousands of sensor overlaps open and changes a few
// of them a step, so only the changes are sorted (into pair order) and nothing is rebuilt.
#include "platform/physics/PhysicsBackend.h"

#include <algorithm>

namespace ff {

namespace {

size_t HomeSlot(uint64_t key, size_t mask) {
    return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

bool ByKey(const TriggerHit& x, const TriggerHit& y) {
    return x.key < y.key;
}

}  // namespace

void PhysicsWorld::Impl::AddTriggerHit(ColliderBackend& x, ColliderBackend& y) {
    if (&x == &y) return;
    if (y.id < x.id) {
        triggerHits.push_back({PairKey(x.id, y.id), &y, &x});
    } else {
        triggerHits.push_back({PairKey(x.id, y.id), &x, &y});
    }
}

size_t PhysicsWorld::Impl::FindOpen(uint64_t key) const {
    if (openTriggers.empty()) return SIZE_MAX;
    for (size_t s = HomeSlot(key, openMask);; s = (s + 1) & openMask) {
        if (openTriggers[s].key == key) return s;
        if (openTriggers[s].key == 0) return SIZE_MAX;
    }
}

void PhysicsWorld::Impl::InsertOpen(const TriggerHit& hit) {
    size_t s = HomeSlot(hit.key, openMask);
    while (openTriggers[s].key != 0) s = (s + 1) & openMask;
    openTriggers[s] = {hit.key, hit.a, hit.b, triggerStamp};
    ++openCount;
}

void PhysicsWorld::Impl::EraseOpen(size_t i) {
    // linear probing: pull later entries of the run back so every key stays reachable from its home
    openTriggers[i] = OpenTrigger{};
    --openCount;
    for (size_t j = (i + 1) & openMask; openTriggers[j].key != 0; j = (j + 1) & openMask) {
        const size_t home = HomeSlot(openTriggers[j].key, openMask);
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        openTriggers[i] = openTriggers[j];
        openTriggers[j] = OpenTrigger{};
        i = j;
    }
}

void PhysicsWorld::Impl::ReserveOpen(size_t entries) {
    size_t capacity = openTriggers.empty() ? 64 : openTriggers.size();
    while (capacity < entries * 2) capacity *= 2;  // at most half full
    if (capacity == openTriggers.size()) return;
    std::vector<OpenTrigger> old;
    old.swap(openTriggers);
    openTriggers.assign(capacity, OpenTrigger{});
    openMask = capacity - 1;
    openCount = 0;
    for (const OpenTrigger& e : old) {
        if (e.key == 0) continue;
        size_t s = HomeSlot(e.key, openMask);
        while (openTriggers[s].key != 0) s = (s + 1) & openMask;
        openTriggers[s] = e;
        ++openCount;
    }
}

void PhysicsWorld::Impl::MergeTriggers() {
    if (++triggerStamp == 0) {  // after four billion steps: start the stamps again
        for (OpenTrigger& e : openTriggers) e.stamp = 0;
        triggerStamp = 1;
    }
    ReserveOpen(openCount + triggerHits.size());
    auto eventOf = [&](const TriggerHit& h, PhysicsEventKind kind, int pass) {
        events.push_back({kind, 3, h.a->collider, h.b->collider, h.a->body ? h.a->body->rigidbody : nullptr,
                          h.b->body ? h.b->body->rigidbody : nullptr, -1});
        passes[pass].push_back(uint32_t(events.size() - 1));
    };

    triggerChanges.clear();
    for (const TriggerHit& h : triggerHits) {
        const size_t s = FindOpen(h.key);
        if (s != SIZE_MAX) {
            openTriggers[s].stamp = triggerStamp;  // a pair found twice in one step counts once
        } else {
            InsertOpen(h);
            triggerChanges.push_back(h);
        }
    }
    std::sort(triggerChanges.begin(), triggerChanges.end(), ByKey);
    for (const TriggerHit& h : triggerChanges) eventOf(h, PhysicsEventKind::TriggerEnter, 2);

    triggerChanges.clear();
    for (const OpenTrigger& e : openTriggers) {
        if (e.key != 0 && e.stamp != triggerStamp) triggerChanges.push_back({e.key, e.a, e.b});
    }
    std::sort(triggerChanges.begin(), triggerChanges.end(), ByKey);
    for (const TriggerHit& h : triggerChanges) {
        eventOf(h, PhysicsEventKind::TriggerExit, 0);
        EraseOpen(FindOpen(h.key));
    }
}

void PhysicsWorld::Impl::OpenTriggersOf(const ColliderBackend& c, std::vector<TriggerHit>& out) const {
    for (const OpenTrigger& e : openTriggers) {
        if (e.key != 0 && (e.a == &c || e.b == &c)) out.push_back({e.key, e.a, e.b});
    }
}

}  // namespace ff
