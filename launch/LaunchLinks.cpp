#include "launch/LaunchLinks.h"

#include "launch/Catapult.h"
#include "match/FlankfallMaster.h"
#include "platform/scene/World.h"

namespace Flankfall {

float TeamDeltaTime(const ff::World& world, ColorId colorId) {
    if (const FlankfallMaster* master = FlankfallMaster::Instance()) return master->DeltaTime(colorId);
    return world.time().deltaTime();
}

Catapult* TeamCatapult(const ff::World& world, ColorId colorId) {
    if (const FlankfallMaster* master = FlankfallMaster::Instance()) {
        if (Catapult* catapult = master->GetCatapult(colorId)) return catapult;
    }
    // a scene without a master (a preview, a tool) still pairs each side's parts by colour
    for (Catapult* catapult : world.FindObjectsOfType<Catapult>())
        if (catapult->m_myColorId == colorId) return catapult;
    return nullptr;
}

}  // namespace Flankfall
