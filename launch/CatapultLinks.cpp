// The catapult's calls into the soldiers, the effects bank and the sound controller.

#include "launch/Catapult.h"

#include "match/FlankfallMaster.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Flankfall {

Soldier* Catapult::soldierToLaunch() const { return nullptr; }

Soldier* Catapult::seatedSoldier() const { return nullptr; }

int Catapult::GetCountOfPeopleWaiting() const { return 0; }

bool Catapult::isRiderUsable() const { return false; }

bool Catapult::isRiderReady() const { return false; }

void Catapult::recallCheck() {}

bool Catapult::seatRider() { return false; }

void Catapult::fireRider() { m_soldierToLaunch.reset(); }

void Catapult::playLaunchSound() {}

ff::GameObject* Catapult::createShock() { return nullptr; }

}  // namespace Flankfall
