// The spawners of what captured tiles release, and the bookkeeping of the two teams' soldiers.

#include "framework/DebugLog.h"
#include "match/FlankfallMaster.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace Flankfall {

Soldier* FlankfallMaster::PopupNewSoldierFromTile(ColorId newColorId, ff::Vec3 newPosition, ff::Quat newRotation) {
    (void)newColorId;
    world().Instantiate(m_soldierPrefab, newPosition, newRotation);
    return nullptr;
}

Bomberman* FlankfallMaster::PopupBombermanFromTile(ff::Vec3 newPosition, ff::Quat newRotation) {
    (void)newPosition;
    (void)newRotation;
    BaseSystem::GameDebug::Log("[Popup] bomb character not in this build yet");
    return nullptr;
}

StopClock* FlankfallMaster::PopupStopClockFromTile(ff::Vec3 newPosition) {
    (void)newPosition;
    BaseSystem::GameDebug::Log("[Popup] stop clock not in this build yet");
    return nullptr;
}

Coin* FlankfallMaster::PopupCoin(ff::Vec3 newPosition, ColorId colorId) {
    (void)newPosition;
    (void)colorId;
    BaseSystem::GameDebug::Log("[Popup] coin not in this build yet");
    return nullptr;
}

void FlankfallMaster::SubmitDeathReport(Soldier* soldier, ColorId hisColor) {
    (void)soldier;
    (void)hisColor;
}

void FlankfallMaster::ChangeSidesSoldier(Soldier* soldier, ColorId newColorId) {
    (void)soldier;
    (void)newColorId;
}

Catapult* FlankfallMaster::GetCatapult(ColorId colorId) const {
    (void)colorId;
    return nullptr;
}

RagdollMaker* FlankfallMaster::GetRagdollMaker() const { return nullptr; }

JumpTarget* FlankfallMaster::GetJumpTarget(ColorId colorId) const {
    (void)colorId;
    return nullptr;
}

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
