#pragma once
// The templates this folder builds, registered by name with a world: "Bomberman", "StopClock", "CoinBlue"
// and "CoinRed". Their looks come from assets/Scenes/Items.json.

namespace ff {
class World;
}

namespace Flankfall {

void RegisterItemTemplates(ff::World& world);

/// The items' reporters for the --dump state (RegisterItemTemplates installs them).
void RegisterItemReporters();

/// The bomb character alone (RegisterItemTemplates registers it too).
void RegisterBombermanTemplate(ff::World& world);

}  // namespace Flankfall
