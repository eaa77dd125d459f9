#pragma once
// A soldier's battle volume: the living enemy soldiers now inside it, in order of entry. A walking or
// guarding soldier starts a fight as soon as it lists anyone. A soldier that dies inside the volume leaves
// the list within 0.1 s through the sensor's observer, since a death need not raise a trigger exit.

#include "match/BattleDefines.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace ff {
class Collider;
}

namespace Flankfall {

class Soldier;

class CollisionCounterForBattle : public ff::Component {
public:
    // room for a pile-up round one soldier (a dozen enemies in reach are seen in crowded matches), made with
    // the soldier, so a fight that fills the list in mid-match needs no heap
    CollisionCounterForBattle() { m_enemiesList.reserve(16); }

    /// Seconds between the observer's looks at the first entry.
    static constexpr float OBSERVE_INTERVAL = 0.1f;

    /// The colour of the soldier that owns the sensor: soldiers of another colour are enemies. The owner
    /// sets it when first active and on a side change; the list is not re-read.
    void SetColorId(ColorId myColorId) { m_myColorId = myColorId; }
    ColorId GetColorId() const { return m_myColorId; }
    /// Number of listed enemies (an entry may have died or gone since; the observer prunes it).
    int GetCount() const { return int(m_enemiesList.size()); }
    /// The list itself, in order of entry; read only.
    const std::vector<ff::Ref<Soldier>>& GetEnemiesList() const { return m_enemiesList; }

    /// Lists a living soldier of another colour whose collider on layer OBJ_LAYER_SOLDIER carries the
    /// Soldier on its own object; the first entry (re)starts the observer.
    void OnTriggerEnter(ff::Collider& other) override;
    /// Removes the soldier on the collider's object, whatever its colour now.
    void OnTriggerExit(ff::Collider& other) override;

    /// While the list is not empty: drops the first entry at once if it has gone or died, otherwise waits
    /// 0.1 s and looks again. Ends when the list is empty.
    ff::Routine CoObserveEnemies();

private:
    std::vector<ff::Ref<Soldier>> m_enemiesList;
    ColorId m_myColorId = ColorId::Blue;
    ff::RoutineHandle m_observer;
};

}  // namespace Flankfall
