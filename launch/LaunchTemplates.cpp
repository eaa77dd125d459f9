#include "launch/LaunchTemplates.h"

#include "platform/scene/World.h"

namespace Flankfall {

void RegisterLaunchTemplates(ff::World& world) { (void)world; }

}  // namespace Flankfall
