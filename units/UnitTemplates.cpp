#include "units/UnitTemplates.h"

#include "platform/scene/World.h"
#include "units/RagdollTemplate.h"

namespace Flankfall {

void RegisterUnitTemplates(ff::World& world) { RegisterRagdollTemplate(world); }

}  // namespace Flankfall
