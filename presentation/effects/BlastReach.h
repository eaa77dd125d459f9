#pragma once
// How much a bomb's blast is about to take, read off the board as its first flash shows (0.05 s before the
// blast itself): the claimed tiles and the living soldiers within its reach. The effects, the shake and the
// debris grow with it, so a blast that clears half the board looks it. Only reads the match; draws nothing
// from any random stream.

#include "platform/math/Types.h"

namespace Flankfall {

class FlankfallMaster;

struct BlastReach {
    /// The blast's radius in world units (the bomb's sphere).
    static constexpr float RADIUS = 4.0f;
    /// Tiles and soldiers taken together at which a blast reads as big as it gets.
    static constexpr int FULL_TAKE = 21;

    int tiles = 0;     ///< tiles of either team whose slab the sphere reaches
    int soldiers = 0;  ///< living soldiers of either team within the sphere

    /// 0 for a blast that takes nothing, rising to 1 at FULL_TAKE (eight soldiers and thirteen tiles).
    float Strength() const;

    static BlastReach Measure(const FlankfallMaster& master, ff::Vec3 at);
};

}  // namespace Flankfall
