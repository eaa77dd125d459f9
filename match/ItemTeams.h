#pragma once
// How a released item takes the team of the tile that let it out: each kind of item with a team of its own
// registers a setter for its kind (the stop clock does; a coin's team is its template's, the bomb has none),
// so the master names no item class, as with the items' --dump reporters (MatchStateReport.h).

#include "match/BattleDefines.h"

namespace ff {
class GameObject;
}

namespace Flankfall::ItemTeams {

using TeamSetter = void (*)(ff::GameObject& item, ColorId colorId);

/// Sets (or, with null, removes) the setter of one kind; a second call replaces the first, so installing
/// the game into several worlds is harmless.
void SetTeamSetter(Treasure kind, TeamSetter setter);
/// Gives `item` the team `colorId` through its kind's setter; nothing for a kind without one.
void GiveTeam(Treasure kind, ff::GameObject& item, ColorId colorId);

}  // namespace Flankfall::ItemTeams
