#pragma once
// The launch parts' calls into the match master, in one place.

#include "match/BattleDefines.h"

namespace ff {
class World;
}

namespace Flankfall {

class Catapult;

/// The team's time step this frame (0 while it is paused); the plain frame time without a master.
float TeamDeltaTime(const ff::World& world, ColorId colorId);
/// The team's catapult: the master's, or without a master the first in the scene of that colour.
Catapult* TeamCatapult(const ff::World& world, ColorId colorId);

}  // namespace Flankfall
