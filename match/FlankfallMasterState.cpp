// The master's part of each --dump line: the phase, the clock, the board, the teams and what stands on it.

#include "match/FlankfallMaster.h"
#include "match/MatchStateReport.h"

#include <nlohmann/json.hpp>

namespace Flankfall {

namespace {

const char* modeName(FlankfallMaster::PlayingMode mode) {
    switch (mode) {
        case FlankfallMaster::PlayingMode::Setup: return "Setup";
        case FlankfallMaster::PlayingMode::Game: return "Game";
        case FlankfallMaster::PlayingMode::Result: return "Result";
    }
    // Reached only by a value outside the enumerators, so the dump still gets a valid name.
    return "Setup";
}

const char* reasonName(FlankfallMaster::EndReason reason) {
    switch (reason) {
        case FlankfallMaster::EndReason::None: return "None";
        case FlankfallMaster::EndReason::TimeUp: return "TimeUp";
        case FlankfallMaster::EndReason::NoSoldier: return "NoSoldier";
        case FlankfallMaster::EndReason::NoTiles: return "NoTiles";
    }
    return "None";
}

}  // namespace

// The rows are indexed z first and the grid x first, so the two indices swap here. Row 0 is z = 0,
// and the 'N' filler is overwritten in every cell.
std::vector<std::string> FlankfallMaster::BoardRows() const {
    std::vector<std::string> rows(size_t(GAME_FIELD_CELL_Z), std::string(size_t(GAME_FIELD_CELL_X), 'N'));
    for (int z = 0; z < GAME_FIELD_CELL_Z; ++z) {
        for (int x = 0; x < GAME_FIELD_CELL_X; ++x)
            rows[size_t(z)][size_t(x)] = CellLetter(m_tileCellStatus[size_t(x)][size_t(z)].m_colorId);
    }
    return rows;
}

// Adds the master's keys to the caller's object and replaces those of the same name; keys written
// by others stay.
void FlankfallMaster::fillState(nlohmann::json& ioState) const {
    ioState["mode"] = modeName(m_playingMode);
    ioState["playing"] = m_isGameWorking;
    ioState["timeLeft"] = m_timeLeft;
    ioState["endReason"] = reasonName(m_endReason);
    ioState["winner"] = ToString(m_winnerColorId);

    ioState["board"] = BoardRows();
    ioState["tileScore"] = {m_tileScore[0], m_tileScore[1]};
    // The JSON library turns a list of pairs that each begin with a string into an object, so this
    // becomes {"Blue": n, "Red": m}, while the two plain numbers above become an array. The sizes
    // count list entries, whereas fillUnits looks for soldiers in the world.
    ioState["soldiers"] = {{"Blue", m_soldiersList[0].size()}, {"Red", m_soldiersList[1].size()}};
    ioState["winningCount"] = ms_winningCount;
    ioState["opponent"] = m_opponentsParam.nameText;
    ioState["items"] = MatchStateReport::ListItems(world());
    ioState["paused"] = {m_teamPauseFlag[0], m_teamPauseFlag[1]};
    ioState["reviewRequests"] = ms_reviewRequests;
    fillUnits(ioState);
    fillMarkers(ioState);
}

}  // namespace Flankfall
