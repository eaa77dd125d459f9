/*
 * Keeps one list of colliders per object layer, filled and emptied by the trigger callbacks and
 * read through two getters. Both getters go through one range-checked lookup that warns, while the
 * callbacks do their own silent check, since a foreign layer is normal there.
 */
#include "units/CollisionCounter.h"

#include "framework/DebugLog.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <string>

namespace Flankfall {

namespace {
// Outlives every call, so GetCollided can return a reference even for a bad layer.
const CollisionCounter::ColliderList EMPTY_LIST;
}

const CollisionCounter::ColliderList* CollisionCounter::list(int layer) const {
    if (layer < 0 || layer >= int(m_countArray.size())) {
        GAME_DEBUG_WARNING([&] { return "[CollisionCounter] layer out of range: " + std::to_string(layer); });
        return nullptr;
    }
    return &m_countArray[size_t(layer)];
}

// Counts entries, including those whose collider was destroyed inside the volume and now read as
// null.
int CollisionCounter::GetCount(int layer) const {
    const ColliderList* l = list(layer);
    return l ? int(l->size()) : 0;
}

// The caller gets the live list: a later enter or exit changes it and can invalidate iterators.
const CollisionCounter::ColliderList& CollisionCounter::GetCollided(int layer) const {
    const ColliderList* l = list(layer);
    return l ? *l : EMPTY_LIST;
}

void CollisionCounter::Awake() { MakeRoom(8); }

void CollisionCounter::MakeRoom(size_t count) {
    using ProjectName::CommonDefines;
    // every layer the game puts colliders on, so a first entry never allocates mid-match
    for (int layer : {CommonDefines::OBJ_LAYER_DEFAULT, CommonDefines::OBJ_LAYER_GROUND, CommonDefines::OBJ_LAYER_TILE,
                      CommonDefines::OBJ_LAYER_CATAPULT, CommonDefines::OBJ_LAYER_SOLDIER, CommonDefines::OBJ_LAYER_CORPSE}) {
        // reserve never shrinks, so a call after Awake with 50 grows each list and one with 4
        // changes nothing.
        if (layer >= 0 && layer < int(m_countArray.size())) m_countArray[size_t(layer)].reserve(count);
    }
}

void CollisionCounter::OnTriggerEnter(ff::Collider& other) {
    const int layer = other.gameObject().layer();
    // objects may sit on engine layers above the game's; they are simply not counted
    if (layer < 0 || layer >= int(m_countArray.size())) return;
    ColliderList& l = m_countArray[size_t(layer)];
    // Zero capacity means a layer MakeRoom did not prepare.
    if (l.capacity() == 0) l.reserve(8);  // one allocation for a crowd rather than one per doubling
    if (std::find(l.begin(), l.end(), &other) == l.end()) l.emplace_back(&other);
}

void CollisionCounter::OnTriggerExit(ff::Collider& other) {
    const int layer = other.gameObject().layer();
    if (layer < 0 || layer >= int(m_countArray.size())) return;
    ColliderList& l = m_countArray[size_t(layer)];
    const auto it = std::find(l.begin(), l.end(), &other);
    // Erasing shifts later entries down, which keeps the order of entry; an unlisted collider is
    // ignored.
    if (it != l.end()) l.erase(it);
}

}  // namespace Flankfall
