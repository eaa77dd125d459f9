/*
 * Keeps one setter function per treasure kind in a table that lives for the process, and hands a
 * released item to the one matching its kind.
 */
#include "match/ItemTeams.h"

#include <array>

namespace Flankfall::ItemTeams {

namespace {

std::array<TeamSetter, 4>& setters() {
    static std::array<TeamSetter, 4> table{};  // by Treasure
    return table;
}

}  // namespace

void SetTeamSetter(Treasure kind, TeamSetter setter) {
    if (size_t(kind) < setters().size()) setters()[size_t(kind)] = setter;
}

void GiveTeam(Treasure kind, ff::GameObject& item, ColorId colorId) {
    // A kind beyond the table is ignored, just as SetTeamSetter ignores it.
    if (size_t(kind) >= setters().size()) return;
    if (TeamSetter setter = setters()[size_t(kind)]) setter(item, colorId);
}

}  // namespace Flankfall::ItemTeams
