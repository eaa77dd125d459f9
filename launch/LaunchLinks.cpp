#include "launch/LaunchLinks.h"

#include "launch/Catapult.h"
#include "match/FlankfallMaster.h"
#include "platform/scene/World.h"

// the master's services are not in the tree yet: until they are, team time is game time and the
// catapult is looked up in the scene
#define FF_MASTER_SERVICES 0

namespace Flankfall {

float TeamDeltaTime(const ff::World& world, ColorId colorId) {
#if FF_MASTER_SERVICES
    if (const FlankfallMaster* master = FlankfallMaster::Instance()) return master->DeltaTime(colorId);
#else
    (void)colorId;
#endif
    return world.time().deltaTime();
}

Catapult* TeamCatapult(ColorId colorId) {
#if FF_MASTER_SERVICES
    if (const FlankfallMaster* master = FlankfallMaster::Instance()) return master->GetCatapult(colorId);
    return nullptr;
#else
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master) return nullptr;
    for (Catapult* c : master->world().FindObjectsOfType<Catapult>())
        if (c->m_myColorId == colorId) return c;
    return nullptr;
#endif
}

}  // namespace Flankfall
