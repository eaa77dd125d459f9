#pragma once
// Attack ids shared by everything that damages soldiers (Soldier::PutDamage).

#include <cstdint>

namespace Flankfall {

/// The attack id of a bomb's blast. Fight blows take their ids from a serial that starts at 0 and only
/// grows, so a negative id never meets one: a soldier hit by any fight blow is still harmed by a blast.
inline constexpr int32_t BOMB_BLAST_ATTACK_ID = -100;

}  // namespace Flankfall
