/*
 * Turns the state of the board into one figure for the size of a blast. Measure counts the
 * coloured tiles and the living soldiers of both teams against a sphere round the given point, and
 * Strength brings that count into 0..1. Nothing is kept, so a count holds only for the moment it
 * was taken.
 */
#include "presentation/effects/BlastReach.h"

#include "match/BattleDefines.h"
#include "match/FlankfallMaster.h"
#include "platform/scene/Transform.h"
#include "units/Soldier.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

// Seven taken give a third; more than FULL_TAKE still gives 1.
float BlastReach::Strength() const {
    return std::clamp(float(tiles + soldiers) / float(FULL_TAKE), 0.0f, 1.0f);
}

BlastReach BlastReach::Measure(const FlankfallMaster& master, ff::Vec3 at) {
    BlastReach reach;
    // a tile is reached when the sphere meets its 2 x 2 slab: the nearest point of the square within RADIUS
    constexpr float HALF = 1.0f;
    for (int x = 0; x < FlankfallMaster::GAME_FIELD_CELL_X; ++x) {
        for (int z = 0; z < FlankfallMaster::GAME_FIELD_CELL_Z; ++z) {
            if (master.GetTileColor({x, z}) == ColorId::Neutral) continue;
            const ff::Vec3 c = FlankfallMaster::GetTileLocation(x, z);
            // Zero while the point is over the square. At tile height, offsets of 4.5 and 3 leave
            // 3.5 and 2: 12.25 + 4 is over 16, a miss.
            const float dx = std::max(0.0f, std::abs(at.x - c.x) - HALF);
            const float dz = std::max(0.0f, std::abs(at.z - c.z) - HALF);
            const float dy = at.y - c.y;
            if (dx * dx + dy * dy + dz * dz <= RADIUS * RADIUS) ++reach.tiles;
        }
    }
    // a soldier's body reaches a little beyond its centre
    constexpr float BODY = 0.4f;
    for (ColorId team : {ColorId::Blue, ColorId::Red}) {
        for (const ff::Ref<Soldier>& ref : master.GetSoldierList(team)) {
            const Soldier* soldier = ref.get();
            if (!soldier || !soldier->IsAlive()) continue;
            const ff::Vec3 d = soldier->transform().position() - at;
            if (glm::dot(d, d) <= (RADIUS + BODY) * (RADIUS + BODY)) ++reach.soldiers;
        }
    }
    return reach;
}

}  // namespace Flankfall
