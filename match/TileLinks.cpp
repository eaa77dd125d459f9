// The tile's calls into the soldier, the stop clock and the sound controller.

#include "match/FlankfallMaster.h"
#include "match/Tile.h"
#include "items/StopClock.h"
#include "platform/physics/Rigidbody.h"

namespace Flankfall {

bool Tile::shovable(const ff::Rigidbody& body, ff::Vec3 contactPoint, float baseHeight) {
    (void)body;
    return contactPoint.y > baseHeight;
}

void Tile::setClockColor(StopClock* clock, ColorId colorId) {
    if (clock) clock->SetColorId(colorId);
}

void Tile::playReverseSound() {}

void Tile::playItemSound() {}

}  // namespace Flankfall
