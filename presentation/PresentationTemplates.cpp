#include "presentation/PresentationTemplates.h"

#include "platform/scene/World.h"

namespace Flankfall {

void RegisterPresentationTemplates(ff::World& world) { (void)world; }

}  // namespace Flankfall
