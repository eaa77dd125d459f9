// The catapult's riders: the waiting line, seating one on the spoon, recalling a guard, the release.

#include "launch/Catapult.h"

#include "framework/DebugLog.h"
#include "match/FlankfallMaster.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "units/CollisionCounter.h"
#include "units/Soldier.h"

namespace Flankfall {

using ProjectName::CommonDefines;

Soldier* Catapult::soldierToLaunch() const { return m_soldierToLaunch.get(); }

Soldier* Catapult::seatedSoldier() const { return m_soldierToFire.get(); }

int Catapult::GetCountOfPeopleWaiting() const {
    const CollisionCounter* line = m_counterWaitersInLine.get();
    return line ? line->GetCount(CommonDefines::OBJ_LAYER_SOLDIER) : 0;
}

bool Catapult::isRiderUsable() const {
    const Soldier* rider = m_soldierToFire.get();
    // killed, turned by a coin, destroyed, or knocked off the spoon: not this catapult's rider any more
    return rider && !rider->destroyed() && rider->IsAlive() && rider->GetColorId() == m_myColorId &&
           rider->GetStatus() == Soldier::Status::RideOnSpoon;
}

bool Catapult::isRiderReady() const {
    const Soldier* rider = m_soldierToFire.get();
    return rider && rider->IsReadyOnSpoon();
}

void Catapult::recallCheck() {
    FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master) return;
    const std::vector<ff::Ref<Soldier>>& team = master->GetSoldierList(m_myColorId);
    if (team.empty()) return;
    int free = 0;
    for (const ff::Ref<Soldier>& s : team) {
        if (const Soldier* soldier = s.get(); soldier && !soldier->IsGuarding() && soldier->IsAlive()) ++free;
    }
    if (free != 0) return;
    // everybody guards a tile: one of them, picked at random, comes back to be thrown
    const int pick = world().random(ff::Stream::Recall).Range(0, int(team.size()));
    if (Soldier* soldier = team[size_t(pick)].get(); soldier && soldier->IsAlive()) soldier->ComeBackToCatapult();
}

bool Catapult::seatRider() {
    const CollisionCounter* line = m_counterWaitersInLine.get();
    ff::GameObject* spoon = m_spoonCenterTr.get();
    if (!line || !spoon) return false;
    // a copy: a soldier taking the spoon may leave the volume inside RideOnSpoon and change the list
    const CollisionCounter::ColliderList& listed = line->GetCollided(CommonDefines::OBJ_LAYER_SOLDIER);
    std::vector<ff::Ref<ff::Collider>>& waiting = m_waitingCopy;
    waiting.assign(listed.begin(), listed.end());
    for (const ff::Ref<ff::Collider>& entry : waiting) {
        ff::Collider* collider = entry.get();
        if (!collider || collider->destroyed()) continue;
        Soldier* soldier = collider->gameObject().GetComponent<Soldier>();
        if (!soldier || soldier->GetColorId() != m_myColorId) continue;
        if (soldier->RideOnSpoon(spoon->transform(), m_bodyCollider.get())) {
            m_soldierToFire = soldier;
            return true;
        }
    }
    return false;
}

void Catapult::fireRider() {
    Soldier* rider = m_soldierToLaunch.get();
    m_soldierToLaunch.reset();
    if (!rider) return;
    // a rider that died, was turned or left the spoon before the release is not thrown
    if (rider->destroyed() || !rider->IsAlive() || rider->GetColorId() != m_myColorId ||
        rider->GetStatus() != Soldier::Status::RideOnSpoon) {
        GAME_DEBUG_WARNING("[Catapult] the rider is no longer on the spoon: ", rider->gameObject().name());
        return;
    }
    rider->LaunchFromCatapult(m_targetPosition);
}

Catapult* Catapult::OfTeam(const ff::World& world, ColorId colorId) {
    if (const FlankfallMaster* master = FlankfallMaster::Instance()) {
        if (Catapult* catapult = master->GetCatapult(colorId)) return catapult;
    }
    // a scene without a master (a preview, a tool) still pairs each side's parts by colour
    for (Catapult* catapult : world.FindObjectsOfType<Catapult>())
        if (catapult->m_myColorId == colorId) return catapult;
    return nullptr;
}

}  // namespace Flankfall
