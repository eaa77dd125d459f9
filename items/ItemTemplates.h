#pragma once
// The templates this folder builds, registered by name with a world.

namespace ff {
class World;
}

namespace Flankfall {

void RegisterItemTemplates(ff::World& world);

}  // namespace Flankfall
