// The board rules of the master: cells and world positions, claiming and flanking, the tile count and the
// end by conquest, the computer's cell evaluation, the spawners and the bookkeeping of the two teams.

#include "framework/DebugLog.h"
#include "match/FlankfallMaster.h"
#include "match/MatchEvents.h"
#include "match/Tile.h"
#include "platform/core/Assert.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {

// Turns landings into board changes and board changes into a result. A landing point becomes a
// cell, the cell takes the team's colour at once, and estimateScore then looks along eight
// directions for runs that end at another cell of that colour. Each run found is turned by its own
// CoReverseTiles routine over the following moments, so several can work on the shared grid
// together. The computer's evaluation uses the same run count without changing anything.
// UpdateTileScore is a separate step that counts the grid and passes a conquest to setEnd; of the
// colour changes here, only ReverseTileOne calls it.
bool onBoard(int x, int z) {
    return x >= 0 && x < FlankfallMaster::GAME_FIELD_CELL_X && z >= 0 && z < FlankfallMaster::GAME_FIELD_CELL_Z;
}

}  // namespace

ColorId FlankfallMaster::GetTileColor(IVec2 location) const {
    FF_ASSERT(onBoard(location.x, location.y), "callers pass cells from the grid");
    return m_tileCellStatus[size_t(location.x)][size_t(location.y)].m_colorId;
}

// The grid is centred on the world origin: half the cell count is taken off, then half a cell
// added to reach the centre. Cell (2, 3) is therefore at the origin and cell (0, 0) at (-4, 0,
// -6).
ff::Vec3 FlankfallMaster::GetTileLocation(int x, int y) {
    const float halfX = float(GAME_FIELD_CELL_X) * 0.5f;
    const float halfZ = float(GAME_FIELD_CELL_Z) * 0.5f;
    return {((float(x) - halfX) + 0.5f) * TILE_WIDTH, 0.0f, ((float(y) - halfZ) + 0.5f) * TILE_WIDTH};
}

std::optional<IVec2> FlankfallMaster::GetWorldToTileLocation(ff::Vec3 point) {
    // each cell owns the half-open square [2x - 5, 2x - 3) x [2z - 7, 2z - 5)
    const float a = point.x + float(GAME_FIELD_CELL_X) * TILE_WIDTH * 0.5f;
    // Tested before the cast because int() truncates towards zero: x = -5.5 gives a = -0.5, which
    // would otherwise land in column 0.
    if (!(a >= 0.0f)) return std::nullopt;  // also refuses NaN
    const int column = int(a * (1.0f / TILE_WIDTH));
    // The far edge is off the board: x = 5 gives a = 10 and column 5.
    if (column > GAME_FIELD_CELL_X - 1) return std::nullopt;
    const float b = point.z + float(GAME_FIELD_CELL_Z) * TILE_WIDTH * 0.5f;
    if (!(b >= 0.0f)) return std::nullopt;
    const int row = int(b * (1.0f / TILE_WIDTH));
    if (row >= GAME_FIELD_CELL_Z) return std::nullopt;
    return IVec2{column, row};
}

// Counts the cells between the start and the next cell of colorId, neutral ones included. The
// start cell itself is never read, so the answer is the same before and after it is claimed. From
// (0, 3) along (1, 0), with Blue next found at x = 3, Blue gets 2; a Blue neighbour gives 0.
int FlankfallMaster::estimateScore(ColorId colorId, int startX, int startZ, IVec2 searchDir) const {
    int x = startX + searchDir.x;
    int z = startZ + searchDir.y;
    int count = 0;
    while (onBoard(x, z)) {
        if (m_tileCellStatus[size_t(x)][size_t(z)].m_colorId == colorId) return count;
        ++count;
        x += searchDir.x;
        z += searchDir.y;
    }
    // The run left the board without meeting the colour, so nothing is enclosed.
    return 0;
}

Tile* FlankfallMaster::ReverseTile(ColorId newColorId, Soldier* newSoldier) {
    if (!newSoldier) return nullptr;
    const std::optional<IVec2> cell = GetWorldToTileLocation(soldierPosition(newSoldier));
    if (!cell) return nullptr;
    return ClaimCell(newColorId, *cell, newSoldier);
}

Tile* FlankfallMaster::ClaimCell(ColorId newColorId, IVec2 cell, Soldier* newSoldier) {
    if (!onBoard(cell.x, cell.y)) return nullptr;
    TileCell& c = m_tileCellStatus[size_t(cell.x)][size_t(cell.y)];
    Tile* claimed = nullptr;
    if (c.m_colorId != newColorId) {
        const ff::Vec3 axis = newColorId == ColorId::Blue ? ff::Vec3(-1, 0, 0) : ff::Vec3(1, 0, 0);
        if (Tile* tile = c.m_tile.get()) tile->Reverse(newColorId, axis, false);
        c.m_colorId = newColorId;
        setGuardian(c, newSoldier);
        // Stays null when the cell has no tile object, even though its rule colour has changed.
        claimed = c.m_tile.get();
    }
    // a cell that already had the colour still closes the runs it ends
    for (const IVec2& dir : m_searchDirection) {
        if (estimateScore(newColorId, cell.x, cell.y, dir) > 0)
            StartRoutine(CoReverseTiles(newColorId, cell.x, cell.y, dir));
    }
    return claimed;
}

// The direction is taken by value because the routine outlives the loop that starts it.
ff::Routine FlankfallMaster::CoReverseTiles(ColorId colorId, int startX, int startZ, IVec2 searchDir) {
    int x = startX + searchDir.x;
    int z = startZ + searchDir.y;
    // The first cell turns after 0.5 s, the second after 0.7 s, and so on.
    co_await ff::Seconds{0.5f};
    const ff::Vec3 n = glm::normalize(ff::Vec3(float(searchDir.x), 0.0f, float(searchDir.y)));
    // A horizontal axis at right angles to the run: direction (1, 0) gives (0, 0, 1).
    const ff::Vec3 axis = glm::cross(n, ff::Vec3(0, 1, 0));
    // each cell is read when the run reaches it, so a cell that changed meanwhile counts as it is now
    while (onBoard(x, z)) {
        TileCell& c = m_tileCellStatus[size_t(x)][size_t(z)];
        if (c.m_colorId == colorId) co_return;
        c.m_colorId = colorId;
        // No soldier landed here, so the former guardian must stop counting in CalcLocatable.
        c.m_guardian.reset();
        if (Tile* tile = c.m_tile.get()) tile->Reverse(colorId, axis, true);
        co_await ff::Seconds{0.2f};
        x += searchDir.x;
        z += searchDir.y;
    }
}

void FlankfallMaster::ReverseTileOne(ColorId newColorId, int locationX, int locationZ, ff::Vec3 axis) {
    FF_ASSERT(onBoard(locationX, locationZ), "callers pass cells from the grid");
    TileCell& c = m_tileCellStatus[size_t(locationX)][size_t(locationZ)];
    // An unchanged colour also skips the recount and its event.
    if (c.m_colorId == newColorId) return;
    c.m_colorId = newColorId;
    c.m_guardian.reset();
    if (Tile* tile = c.m_tile.get()) tile->Reverse(newColorId, axis, false);
    UpdateTileScore();
}

void FlankfallMaster::UpdateTileScore() {
    if (m_endReason != EndReason::None) return;  // the counts freeze at the end
    m_tileScore = {0, 0};
    for (const auto& column : m_tileCellStatus) {
        for (const TileCell& c : column) {
            if (c.m_colorId == ColorId::Blue) ++m_tileScore[0];
            if (c.m_colorId == ColorId::Red) ++m_tileScore[1];
        }
    }
    // Sent before the conquest test, so listeners receive the final counts too.
    Publish(MatchEvent::ScoresChanged{m_tileScore});
    // Covers 0 to 0 as well: without this, a board with no coloured cells would go to Red through
    // the next test.
    if (m_tileScore[0] == m_tileScore[1]) return;
    if (m_tileScore[0] == 0) {
        setEnd(EndReason::NoTiles, ColorId::Red);
    } else if (m_tileScore[1] == 0) {
        setEnd(EndReason::NoTiles, ColorId::Blue);
    }
}

std::vector<FlankfallMaster::Locatable> FlankfallMaster::CalcLocatable(ColorId teamId, float warlike) const {
    std::vector<Locatable> list;
    CalcLocatable(teamId, warlike, list);
    return list;
}

void FlankfallMaster::CalcLocatable(ColorId teamId, float warlike, std::vector<Locatable>& list) const {
    list.clear();
    list.reserve(GAME_FIELD_CELL_X * GAME_FIELD_CELL_Z);
    for (int x = 0; x < GAME_FIELD_CELL_X; ++x) {
        for (int z = 0; z < GAME_FIELD_CELL_Z; ++z) {
            const TileCell& c = m_tileCellStatus[size_t(x)][size_t(z)];
            if (c.m_colorId == teamId) continue;
            // The landing cell counts as one, so a cell that closes no run still scores 100.
            int a = 1;
            for (const IVec2& dir : m_searchDirection) a += estimateScore(teamId, x, z, dir);
            // an enemy standing guard invites a fight
            const float guard = guardianAlive(c) ? warlike + 0.0f : 0.0f;
            // Runs of 2 and 1 give a = 4, so 400 points, or 450 with a living guardian and warlike
            // at 50.
            list.push_back({x, z, guard + float(a) * 100.0f});
        }
    }
}

// Only records the outcome; reason and winner are set together so they always match.
void FlankfallMaster::setEnd(EndReason reason, ColorId winner) {
    if (m_endReason != EndReason::None) return;  // the first reason stands
    m_endReason = reason;
    m_winnerColorId = winner;
}

}  // namespace Flankfall
