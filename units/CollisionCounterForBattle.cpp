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
        if (m_observer.valid()) StopRoutine(m_observer);
        m_observer = StartRoutine(CoObserveEnemies());
    }
}

void CollisionCounterForBattle::OnTriggerExit(ff::Collider& other) {
    Soldier* soldier = other.gameObject().GetComponent<Soldier>();
    if (!soldier) return;
    const auto it = std::find(m_enemiesList.begin(), m_enemiesList.end(), soldier);
    if (it != m_enemiesList.end()) m_enemiesList.erase(it);
}

ff::Routine CollisionCounterForBattle::CoObserveEnemies() {
    while (!m_enemiesList.empty()) {
        const Soldier* first = m_enemiesList.front().get();
        if (first && first->IsAlive()) {
            co_await ff::Seconds{OBSERVE_INTERVAL};
        } else {
            m_enemiesList.erase(m_enemiesList.begin());
        }
    }
}

}  // namespace Flankfall
