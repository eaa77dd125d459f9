// The spawners of what captured tiles release, and the bookkeeping of the two teams' soldiers.

#include "framework/DebugLog.h"
#include "items/Bomberman.h"
#include "items/Coin.h"
#include "items/StopClock.h"
#include "units/RagdollMaker.h"
#include "match/FlankfallMaster.h"
#include "platform/scene/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Flankfall {

Soldier* FlankfallMaster::PopupNewSoldierFromTile(ColorId newColorId, ff::Vec3 newPosition, ff::Quat newRotation) {
    (void)newColorId;
    world().Instantiate(m_soldierPrefab, newPosition, newRotation);
    return nullptr;
}

Bomberman* FlankfallMaster::PopupBombermanFromTile(ff::Vec3 newPosition, ff::Quat newRotation) {
    ff::GameObject* object = world().Instantiate(m_bombermanPrefab, newPosition, newRotation);
    return object ? object->GetComponent<Bomberman>() : nullptr;
}

StopClock* FlankfallMaster::PopupStopClockFromTile(ff::Vec3 newPosition) {
    ff::GameObject* object = instantiateKeepingRotation(m_clockPrefab, newPosition);
    return object ? object->GetComponent<StopClock>() : nullptr;
}

Coin* FlankfallMaster::PopupCoin(ff::Vec3 newPosition, ColorId colorId) {
    const size_t team = size_t(Index(colorId));
    if (team >= m_coinPrefabs.size()) return nullptr;
    ff::GameObject* object = instantiateKeepingRotation(m_coinPrefabs[team], newPosition);
    return object ? object->GetComponent<Coin>() : nullptr;
}

ff::GameObject* FlankfallMaster::instantiateKeepingRotation(const std::string& prefab, ff::Vec3 position) {
    // a copy is built at its template's own pose, then only moved
    ff::GameObject* object = world().Instantiate(prefab);
    if (object) object->transform().SetPosition(position);
    return object;
}

void FlankfallMaster::SubmitDeathReport(Soldier* soldier, ColorId hisColor) {
    (void)soldier;
    (void)hisColor;
}

void FlankfallMaster::ChangeSidesSoldier(Soldier* soldier, ColorId newColorId) {
    (void)soldier;
    (void)newColorId;
}

RagdollMaker* FlankfallMaster::GetRagdollMaker() const { return m_ragdollMaker.get(); }

void FlankfallMaster::placeStartingSoldiers() {}

void FlankfallMaster::danceWinners() {}

void FlankfallMaster::pauseSoldiers(ColorId colorId, bool isPause) {
    (void)colorId;
    (void)isPause;
}

void FlankfallMaster::fillUnits(nlohmann::json& ioState) const { (void)ioState; }

ff::Vec3 FlankfallMaster::soldierPosition(Soldier* soldier) {
    (void)soldier;
    return ff::Vec3(1e9f);
}

bool FlankfallMaster::guardianAlive(const TileCell& cell) {
    (void)cell;
    return false;
}

void FlankfallMaster::setGuardian(TileCell& cell, Soldier* soldier) {
    (void)cell;
    (void)soldier;
}

}  // namespace Flankfall
