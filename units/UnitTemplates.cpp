#include "units/UnitTemplates.h"

#include "platform/scene/World.h"

namespace Flankfall {

void RegisterUnitTemplates(ff::World& world) { (void)world; }

}  // namespace Flankfall
