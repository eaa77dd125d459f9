#pragma once
// A trigger volume that remembers, per object layer, the colliders now inside it. A soldier's ground sensor
// at its feet and the waiting line behind each catapult are made of it. It learns about its volume only
// from the physics' trigger enter and exit callbacks; it never queries the physics.

#include "match/BattleDefines.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstddef>
#include <vector>

namespace ff {
class Collider;
}

namespace Flankfall {

class CollisionCounter : public ff::Component {
public:
    using ColliderList = std::vector<ff::Ref<ff::Collider>>;

    /// Colliders of `layer` now inside the volume. 0, with a debug-log warning, for a layer outside
    /// 0..MAX_LAYER_COUNT-1.
    int GetCount(int layer) const;
    /// The list of `layer` itself, in order of entry, without duplicates; read only. Entries whose collider
    /// has been destroyed inside the volume read as null: skip them. An empty list, with a warning, for a
    /// layer out of range.
    const ColliderList& GetCollided(int layer) const;

    /// Makes room in the lists the game reads (ground, tiles, soldiers), so entering allocates nothing.
    void Awake() override;
    /// Gives each of those lists room for `count` colliders (a catapult's waiting line holds a crowd).
    void MakeRoom(size_t count);
    /// Appends the collider to its object's layer's list unless it is listed there already.
    void OnTriggerEnter(ff::Collider& other) override;
    /// Removes the collider from the list of its object's layer as it is now.
    void OnTriggerExit(ff::Collider& other) override;

private:
    /// The list of a layer, or null (with a warning) when the layer is out of range.
    const ColliderList* list(int layer) const;

    std::array<ColliderList, ProjectName::CommonDefines::MAX_LAYER_COUNT> m_countArray;
};

}  // namespace Flankfall
