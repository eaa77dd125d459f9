#include "items/ItemTemplates.h"

#include "platform/scene/World.h"

namespace Flankfall {

void RegisterItemTemplates(ff::World& world) { (void)world; }

}  // namespace Flankfall
