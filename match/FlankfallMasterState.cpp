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

char cellLetter(ColorId c) {
    switch (c) {
        case ColorId::Blue: return 'B';
        case ColorId::Red: return 'R';
        default: return 'N';
    }
}

}  // namespace

void FlankfallMaster::fillState(nlohmann::json& ioState) const {
    ioState["mode"] = modeName(m_playingMode);
    ioState["playing"] = m_isGameWorking;
    ioState["timeLeft"] = m_timeLeft;
    ioState["endReason"] = reasonName(m_endReason);
    ioState["winner"] = ToString(m_winnerColorId);

    nlohmann::json board = nlohmann::json::array();
    for (int z = 0; z < GAME_FIELD_CELL_Z; ++z) {
        std::string row(size_t(GAME_FIELD_CELL_X), 'N');
        for (int x = 0; x < GAME_FIELD_CELL_X; ++x) row[size_t(x)] = cellLetter(m_tileCellStatus[size_t(x)][size_t(z)].m_colorId);
        board.push_back(std::move(row));
    }
    ioState["board"] = std::move(board);
    ioState["tileScore"] = {m_tileScore[0], m_tileScore[1]};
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
