// The shared battle vocabulary: the text form of a board coordinate and the opposing team.
#include "match/BattleDefines.h"
#include "match/FlankfallMaster.h"
#include "match/Tile.h"
#include "units/Soldier.h"

#include <gtest/gtest.h>

namespace {

using Flankfall::ColorId;
using Flankfall::IVec2;

TEST(BattleDefines, CoordinateTextHasOneBlankAfterTheCommaAndAbsentIsXX) {
    // An absent coordinate has no blank after its comma, unlike a real one.
    EXPECT_EQ(IVec2::ToString(std::nullopt), "(x,x)");
    EXPECT_EQ(IVec2::ToString(IVec2{3, 6}), "(3, 6)");
    EXPECT_EQ(IVec2::ToString(IVec2{-1, 0}), "(-1, 0)");
}

TEST(BattleDefines, TheOpposingTeamIsTheLogicalNegation) {
    EXPECT_EQ(Flankfall::Opponent(ColorId::Red), ColorId::Blue);
    EXPECT_EQ(Flankfall::Opponent(ColorId::Blue), ColorId::Red);
    // Negation maps every non-zero colour to the same result, so Neutral gives Blue just as Red
    // does; it has no opponent of its own.
    EXPECT_EQ(Flankfall::Opponent(ColorId::Neutral), ColorId::Blue);
    // A default cell belongs to nobody and its tile and guardian are empty, so both need a check
    // before use.
    const Flankfall::FlankfallMaster::TileCell cell;
    EXPECT_EQ(cell.m_colorId, ColorId::Neutral);
    EXPECT_FALSE(cell.m_tile);
    EXPECT_FALSE(cell.m_guardian);
    EXPECT_EQ(cell.m_treasure, Flankfall::Treasure::None);
}

}  // namespace
