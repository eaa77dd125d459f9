/*
 * Lists the living enemies that enter the volume and drops them when they leave or die. The first
 * entry starts a routine that checks the front of the list at intervals and ends once the list is
 * empty.
 */
#include "units/CollisionCounterForBattle.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "units/Soldier.h"

#include <algorithm>

namespace Flankfall {

void CollisionCounterForBattle::OnTriggerEnter(ff::Collider& other) {
    const ff::GameObject& object = other.gameObject();
    if (object.layer() != ProjectName::CommonDefines::OBJ_LAYER_SOLDIER) return;
    Soldier* soldier = object.GetComponent<Soldier>();
    if (!soldier || soldier->GetColorId() == m_myColorId || !soldier->IsAlive()) return;
    if (std::find(m_enemiesList.begin(), m_enemiesList.end(), soldier) != m_enemiesList.end()) return;
    m_enemiesList.emplace_back(soldier);
    if (m_enemiesList.size() == 1) {
        // If the list emptied and filled again within one interval, the old routine is still
        // waiting; without the stop, two would run.
        if (m_observer.valid()) StopRoutine(m_observer);
        m_observer = StartRoutine(CoObserveEnemies());
    }
}

void CollisionCounterForBattle::OnTriggerExit(ff::Collider& other) {
    // matched by object rather than through GetComponent, which no longer sees a soldier being destroyed
    const ff::GameObject* object = &other.gameObject();
    std::erase_if(m_enemiesList, [&](const ff::Ref<Soldier>& entry) {
        const Soldier* s = entry.get();
        // Entries that already read as null are left for the routine to remove.
        return s && &s->gameObject() == object;
    });
}

ff::Routine CollisionCounterForBattle::CoObserveEnemies() {
    while (!m_enemiesList.empty()) {
        const Soldier* first = m_enemiesList.front().get();
        if (first && first->IsAlive()) {
            co_await ff::Seconds{OBSERVE_INTERVAL};
        } else {
            // Removal does not wait, so several dead at the front go in one pass. Those behind a
            // living enemy stay until they reach the front.
            m_enemiesList.erase(m_enemiesList.begin());
        }
    }
}

}  // namespace Flankfall
