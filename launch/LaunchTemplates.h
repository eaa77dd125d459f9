#pragma once
// The templates this folder builds, registered by name with a world.

namespace ff {
class World;
}

namespace Flankfall {

void RegisterLaunchTemplates(ff::World& world);

}  // namespace Flankfall
