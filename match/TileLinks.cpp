// The tile's calls into the soldier, the stop clock and the sound controller.

#include "match/FlankfallMaster.h"
#include "match/Tile.h"
#include "items/StopClock.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "presentation/SoundController.h"
#include "units/Soldier.h"

namespace Flankfall {

bool Tile::shovable(const ff::Rigidbody& body, ff::Vec3 contactPoint, float baseHeight) {
    const Soldier* soldier = body.gameObject().GetComponent<Soldier>();
    if (!soldier) return true;  // loose bodies on the soldier layer roll off too
    // the dead lie where they fell, and a contact at or under the slab's middle is a soldier beside it
    return soldier->GetLife() > 0.0f && contactPoint.y > baseHeight;
}

void Tile::setClockColor(StopClock* clock, ColorId colorId) {
    if (clock) clock->SetColorId(colorId);
}

void Tile::playReverseSound() {
    // the flip is heard only in play: the starting tiles turn silently
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master || !master->IsGamePlaying()) return;
    if (ProjectName::SoundController* sound = ProjectName::SoundController::Instance()) sound->PlayWithVolume(ProjectName::SEID::ReverseTile, 0, 0.5f);
}

void Tile::playItemSound() {
    if (ProjectName::SoundController* sound = ProjectName::SoundController::Instance()) sound->Play(ProjectName::SEID::Item, 2, 1.0f, 0.0f);
}

}  // namespace Flankfall
