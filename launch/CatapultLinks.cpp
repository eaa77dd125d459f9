// The catapult's calls into the soldiers, the effects bank and the sound controller.

#include "launch/Catapult.h"

#include "match/FlankfallMaster.h"
#include "presentation/SoundController.h"
#include "presentation/VfxBank.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Flankfall {

// The rider queries here report no soldier, nobody waiting and nobody ready, and seating reports
// failure. The launch sound and the shock each go through a singleton, and without it that effect
// is skipped.
Soldier* Catapult::soldierToLaunch() const { return nullptr; }

Soldier* Catapult::seatedSoldier() const { return nullptr; }

int Catapult::GetCountOfPeopleWaiting() const { return 0; }

bool Catapult::isRiderUsable() const { return false; }

bool Catapult::isRiderReady() const { return false; }

void Catapult::recallCheck() {}

bool Catapult::seatRider() { return false; }

// Clears the pending reference without throwing anyone; the target position plays no part.
void Catapult::fireRider() { m_soldierToLaunch.reset(); }

void Catapult::playLaunchSound() {
    using ProjectName::SoundController;
    if (SoundController* sound = SoundController::Instance()) sound->Play(ProjectName::SEID::Launch, 2, 1.0f, 0.0f);
}

// Null when there is no bank or the bank creates nothing, so callers must check the result before
// using it.
ff::GameObject* Catapult::createShock() {
    VfxBank* bank = VfxBank::Instance();
    if (!bank) return nullptr;
    ff::GameObject* shock = bank->Create(VfxBank::Type::ElectricShock, ff::Vec3(0.0f, SHOCK_HEIGHT, 0.0f),
                                         ff::Quat(1, 0, 0, 0), &transform(), SHOCK_LIFETIME);
    if (shock) shock->transform().SetLocalScale(ff::Vec3(SHOCK_SCALE));
    return shock;
}

}  // namespace Flankfall
