#pragma once
// The items' calls into the rest of the match — the master, soldiers, tiles, the sound controller and the
// effects bank — in one place. Each call skips what the scene does not have (no master, no sound
// controller, no effects bank), so an item also runs on its own in a bare world.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"

#include <optional>

namespace ff {
class GameObject;
}

namespace Flankfall {

class Coin;
class Soldier;

namespace ItemLinks {

/// `v` scaled to length 1, or the zero vector when `v` has (almost) no length.
ff::Vec3 SafeNormalize(ff::Vec3 v);

// --- the master -------------------------------------------------------------------------------------------
/// The match is in play (false without a master).
bool IsGamePlaying();
/// FlankfallMaster::SetTeamColorPause; nothing without a master.
void SetTeamColorPause(ColorId colorId, bool isPause);
/// Whether the master holds that team paused (false without a master).
bool IsTeamPaused(ColorId colorId);
/// FlankfallMaster::ReverseTileOne for the cell; nothing without a master.
void ReverseTileOne(ColorId newColorId, IVec2 location, ff::Vec3 axis);

// --- tiles ------------------------------------------------------------------------------------------------
struct ClaimedTile {
    IVec2 location;
    ff::Vec3 position{0.0f};
};
/// The tile on the object itself when it shows Blue or Red and knows its cell; none otherwise.
std::optional<ClaimedTile> ClaimedTileOn(ff::GameObject& object);

// --- soldiers ---------------------------------------------------------------------------------------------
/// Hurts the soldier on the object or one of its parents (Soldier::PutDamage with no attacker). False when
/// there is no soldier there.
bool DamageSoldierIn(ff::GameObject& object, int attackId, float damage, ff::Vec3 forceDir, float forceValue);
/// The soldier on the object itself, or null.
Soldier* SoldierOn(ff::GameObject& object);
/// Offers the coin to every living soldier of `colorId`'s list.
void TemptEnemies(Coin& coin, ColorId colorId);
/// Turns a living soldier of another colour to `newColorId` (Soldier::ChangeSides). A soldier leaving a
/// frozen team is unfrozen first. False, changing nothing, for a dead soldier or one already of that colour.
bool ConvertSoldier(Soldier& soldier, ColorId newColorId);

// --- sound and effects ------------------------------------------------------------------------------------
/// Starts the bomb's ticking on loop; its serial, or -1 when nothing plays.
int PlayBombTimer(int priority);
/// Stops the play with this serial if it still sounds.
void StopSound(int serial);
/// One of the bomb's two explosion effects at `position`, scaled uniformly and removed after `lifeTime`.
void CreateExplosion(bool second, ff::Vec3 position, float lifeTime, float scale);

}  // namespace ItemLinks
}  // namespace Flankfall
