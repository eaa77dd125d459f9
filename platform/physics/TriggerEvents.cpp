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
    if (openKeys.empty()) return SIZE_MAX;
    for (size_t s = HomeSlot(key, openMask);; s = (s + 1) & openMask) {
        if (openKeys[s] == key) return s;
        if (openKeys[s] == 0) return SIZE_MAX;
    }
}

void PhysicsWorld::Impl::InsertOpen(const TriggerHit& hit) {
    if ((openCount + 1) * 4 > openKeys.size() * 3) ReserveOpen(openCount + 1);
    size_t s = HomeSlot(hit.key, openMask);
    while (openKeys[s] != 0) s = (s + 1) & openMask;
    openKeys[s] = hit.key;
    openStamps[s] = triggerStamp;
    openSides[s] = {hit.a, hit.b};
    ++openCount;
}

void PhysicsWorld::Impl::EraseOpen(size_t i) {
    // linear probing: pull later entries of the run back so every key stays reachable from its home
    openKeys[i] = 0;
    --openCount;
    for (size_t j = (i + 1) & openMask; openKeys[j] != 0; j = (j + 1) & openMask) {
        const size_t home = HomeSlot(openKeys[j], openMask);
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        openKeys[i] = openKeys[j];
        openStamps[i] = openStamps[j];
        openSides[i] = openSides[j];
        openKeys[j] = 0;
        i = j;
    }
}

void PhysicsWorld::Impl::ReserveOpen(size_t entries) {
    size_t capacity = openKeys.empty() ? 64 : openKeys.size();
    while (capacity * 3 < entries * 4) capacity *= 2;  // at most three quarters full: a smaller table to scan
    if (capacity == openKeys.size()) return;
    std::vector<uint64_t> keys(capacity, 0);
    std::vector<uint32_t> stamps(capacity, 0);
    std::vector<std::pair<ColliderBackend*, ColliderBackend*>> sides(capacity);
    const size_t mask = capacity - 1;
    for (size_t k = 0; k < openKeys.size(); ++k) {
        if (openKeys[k] == 0) continue;
        size_t s = HomeSlot(openKeys[k], mask);
        while (keys[s] != 0) s = (s + 1) & mask;
        keys[s] = openKeys[k];
        stamps[s] = openStamps[k];
        sides[s] = openSides[k];
    }
    openKeys.swap(keys);
    openStamps.swap(stamps);
    openSides.swap(sides);
    openMask = mask;
}

void PhysicsWorld::Impl::MergeTriggers() {
    if (++triggerStamp == 0) {  // after four billion steps: start the stamps again
        std::fill(openStamps.begin(), openStamps.end(), 0u);
        triggerStamp = 1;
    }
    auto eventOf = [&](const TriggerHit& h, PhysicsEventKind kind, int pass) {
        events.push_back({kind, 3, h.a->collider, h.b->collider, h.a->body ? h.a->body->rigidbody : nullptr,
                          h.b->body ? h.b->body->rigidbody : nullptr, -1});
        passes[pass].push_back(uint32_t(events.size() - 1));
    };

    triggerChanges.clear();
    for (const TriggerHit& h : triggerHits) {
        const size_t s = FindOpen(h.key);
        if (s != SIZE_MAX) {
            openStamps[s] = triggerStamp;  // a pair found twice in one step counts once
        } else {
            InsertOpen(h);
            triggerChanges.push_back(h);
        }
    }
    std::sort(triggerChanges.begin(), triggerChanges.end(), ByKey);
    for (const TriggerHit& h : triggerChanges) eventOf(h, PhysicsEventKind::TriggerEnter, 2);

    triggerChanges.clear();
    for (size_t s = 0; s < openKeys.size(); ++s) {
        if (openKeys[s] != 0 && openStamps[s] != triggerStamp)
            triggerChanges.push_back({openKeys[s], openSides[s].first, openSides[s].second});
    }
    std::sort(triggerChanges.begin(), triggerChanges.end(), ByKey);
    for (const TriggerHit& h : triggerChanges) {
        eventOf(h, PhysicsEventKind::TriggerExit, 0);
        EraseOpen(FindOpen(h.key));
    }
}

void PhysicsWorld::Impl::OpenTriggersOf(const ColliderBackend& c, std::vector<TriggerHit>& out) const {
    for (size_t s = 0; s < openKeys.size(); ++s) {
        if (openKeys[s] != 0 && (openSides[s].first == &c || openSides[s].second == &c))
            out.push_back({openKeys[s], openSides[s].first, openSides[s].second});
    }
}

}  // namespace ff
