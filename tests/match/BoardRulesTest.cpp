// The board rules on a real board: conversions, flanking runs over enemy and neutral cells, their timing and
// re-reading, the count with its end by conquest, and the computer's cell evaluation.

#include "MatchWorld.h"
#include "platform/core/Assert.h"

#include <algorithm>

namespace fftest {
namespace {

using Reason = FlankfallMaster::EndReason;

TEST(BoardGeometry, CellCentresAndTheHalfOpenSquaresTheyOwn) {
    EXPECT_EQ(FlankfallMaster::GetTileLocation(0, 0), ff::Vec3(-4, 0, -6));
    EXPECT_EQ(FlankfallMaster::GetTileLocation(4, 6), ff::Vec3(4, 0, 6));
    EXPECT_EQ(FlankfallMaster::GetTileLocation(2, 3), ff::Vec3(0, 0, 0));

    struct Case {
        ff::Vec3 point;
        std::optional<IVec2> cell;
    };
    const Case cases[] = {
        {{4.99f, 0, -7}, IVec2{4, 0}},  {{-5, 0, -7}, IVec2{0, 0}},   {{5, 0, 0}, std::nullopt},
        {{0, 0, 7}, std::nullopt},      {{-5.01f, 0, 0}, std::nullopt}, {{0, 0, -7.01f}, std::nullopt},
        {{-3.01f, 3, -5.01f}, IVec2{0, 0}}, {{-3, -2, -5}, IVec2{1, 1}},  {{4.9f, 0, 6.9f}, IVec2{4, 6}},
        {{NAN, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlankfallMaster::GetWorldToTileLocation(c.point), c.cell)
            << c.point.x << "," << c.point.z << " -> " << IVec2::ToString(c.cell);
    }
    for (int x = 0; x < 5; ++x) {
        for (int z = 0; z < 7; ++z) {
            EXPECT_EQ(FlankfallMaster::GetWorldToTileLocation(FlankfallMaster::GetTileLocation(x, z)), (IVec2{x, z}));
        }
    }
}

struct BoardRules : ::testing::Test {
    MatchWorld m;
};

// One landing, the board after every run has finished.
TEST_F(BoardRules, FlankedRunsTakeEnemyAndNeutralCellsUpToTheClosingCell) {
    struct Spelled {
        std::vector<std::string> before, after;
        IVec2 landing;
        ColorId team;
    };
    const Spelled spelled[] = {
        {{"NRNRB", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"},
         {"BBBBB", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"}, {0, 0}, ColorId::Blue},
        {{"NRNRR", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"},
         {"BRNRR", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN"}, {0, 0}, ColorId::Blue},
        // corner (4, 6): west along the row, south down the column, south-west on the diagonal
        {{"NNNNN", "NNNNN", "NNNNN", "NBNNB", "NNNNN", "NNNRR", "BRRNN"},
         {"NNNNN", "NNNNN", "NNNNN", "NBNNB", "NNBNB", "NNNBB", "BBBBB"}, {4, 6}, ColorId::Blue},
        // a landing in the middle closes a run in each of the eight directions
        {{"RNRNR", "NBBBN", "RBNBR", "NBBBN", "RNRNR", "NNNNN", "NNNNN"},
         {"RNRNR", "NRRRN", "RRRRR", "NRRRN", "RNRNR", "NNNNN", "NNNNN"}, {2, 2}, ColorId::Red},
    };
    for (const Spelled& c : spelled) {
        MatchWorld w;
        w.SetBoard(c.before);
        w.master->ClaimCell(c.team, c.landing, nullptr);
        w.Seconds(2.0f);
        EXPECT_EQ(w.Board(), c.after) << c.before[0] << " landing " << IVec2::ToString(c.landing);
    }
}

TEST_F(BoardRules, RunsTurnHalfASecondAfterTheLandingThenOneCellEveryFifthOfASecond) {
    m.SetBoard({"NRRRB"});
    Tile* claimed = m.master->ClaimCell(ColorId::Blue, {0, 0}, nullptr);
    ASSERT_EQ(claimed, &m.TileAt(0, 0));
    EXPECT_EQ(m.At(0, 0), 'B');
    EXPECT_EQ(claimed->GetColorId(), ColorId::Blue);  // the tile leads its animation
    EXPECT_EQ(m.At(1, 0), 'R');
    m.Frames(29);  // 0.483 s
    EXPECT_EQ(m.At(1, 0), 'R');
    m.Frames(1);  // 0.5 s
    EXPECT_EQ(m.Board()[0], "BBRRB");
    m.Frames(11);
    EXPECT_EQ(m.Board()[0], "BBRRB");
    m.Frames(1);  // 0.7 s
    EXPECT_EQ(m.Board()[0], "BBBRB");
    m.Frames(12);
    EXPECT_EQ(m.Board()[0], "BBBBB");
}

TEST_F(BoardRules, ARunReadsEachCellWhenItGetsThere) {
    // the closing cell is lost during the first half second: the run goes on to the next Blue cell
    m.SetBoard({"NRBRB"});
    m.master->ClaimCell(ColorId::Blue, {0, 0}, nullptr);
    m.Seconds(0.25f);
    m.master->ReverseTileOne(ColorId::Red, 2, 0, {1, 0, 0});
    m.Seconds(1.5f);
    EXPECT_EQ(m.Board()[0], "BBBBB");

    // a cell ahead taken by another run of the same colour closes this one there
    MatchWorld w;
    w.SetBoard({"NRRRB"});
    w.master->ClaimCell(ColorId::Blue, {0, 0}, nullptr);
    w.Seconds(0.25f);
    w.master->ReverseTileOne(ColorId::Blue, 2, 0, {1, 0, 0});
    w.Seconds(1.5f);
    EXPECT_EQ(w.Board()[0], "BBBRB") << "stopped at the cell that turned Blue meanwhile";
}

TEST_F(BoardRules, ALandingOnItsOwnColourClaimsNothingButStillClosesRuns) {
    m.SetBoard({"BRRBN"});
    EXPECT_EQ(m.master->ClaimCell(ColorId::Blue, {3, 0}, nullptr), nullptr);
    EXPECT_FALSE(m.TileAt(3, 0).IsReversing());
    m.Seconds(1.5f);
    EXPECT_EQ(m.Board()[0], "BBBBN");
    EXPECT_EQ(m.master->ClaimCell(ColorId::Blue, {5, 0}, nullptr), nullptr) << "off the board";
}

TEST_F(BoardRules, ScoresChangeWhenATurnEndsAndConquestEndsTheMatch) {
    m.master->UpdateTileScore();  // all neutral: 0 : 0 ends nothing
    EXPECT_EQ(m.master->endReason(), Reason::None);

    m.SetBoard({"RNNNN"});
    m.master->UpdateTileScore();
    EXPECT_EQ(m.master->endReason(), Reason::NoTiles);
    EXPECT_EQ(m.master->winner(), ColorId::Red);
    // the first reason stands and the counts freeze with it
    m.SetBoard({"BBNNN"});
    m.master->UpdateTileScore();
    EXPECT_EQ(m.master->endReason(), Reason::NoTiles);
    EXPECT_EQ(m.master->winner(), ColorId::Red);
    EXPECT_EQ(m.master->tileScore(), (std::array<int, 2>{0, 1}));
}

TEST_F(BoardRules, ATurnCountsTheBoardOnlyWhenItHasRolledOver) {
    MatchWorld& w = m;
    w.SetBoard({"RRNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNB"});
    w.master->ClaimCell(ColorId::Blue, {2, 0}, nullptr);  // claims (2,0), flanks nothing
    w.Seconds(0.5f);
    EXPECT_EQ(w.master->tileScore(), (std::array<int, 2>{0, 0})) << "nothing counted mid-turn";
    w.Seconds(0.2f);
    EXPECT_EQ(w.master->tileScore(), (std::array<int, 2>{2, 2}));
    EXPECT_EQ(w.master->endReason(), Reason::None);
}

TEST_F(BoardRules, RedWithoutTilesLosesByConquestAndTheGaugeKeepsOneToNothing) {
    m.SetBoard({"BNNNN"});
    m.master->UpdateTileScore();
    EXPECT_EQ(m.master->endReason(), Reason::NoTiles);
    EXPECT_EQ(m.master->winner(), ColorId::Blue);
    EXPECT_EQ(m.master->tileScore(), (std::array<int, 2>{1, 0}));
}

TEST_F(BoardRules, CalcLocatableScoresEveryCellNotOfTheTeamColumnByColumn) {
    m.SetBoard({"NNNNN", "NNNNN", "NNNNN", "NNRNN", "NNNNN", "NNNNN", "NNNNN"});
    auto list = m.master->CalcLocatable(ColorId::Red, 30.0f);
    ASSERT_EQ(list.size(), 34u);
    EXPECT_EQ(list[0].m_x, 0);
    EXPECT_EQ(list[0].m_y, 0);
    EXPECT_EQ(list[1].m_y, 1) << "rows inside columns";
    EXPECT_FLOAT_EQ(list[0].m_evaluation, 100.0f);

    // a Neutral and a Blue cell between Red ones: a landing at (0, 3) would take two
    m.SetBoard({"NNNNN", "NNNNN", "NNNNN", "NBNRN", "NNNNN", "NNNNN", "NNNNN"});
    list = m.master->CalcLocatable(ColorId::Red, 30.0f);
    const auto at = [&](int x, int z) {
        return std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.m_x == x && l.m_y == z; });
    };
    ASSERT_NE(at(0, 3), list.end());
    EXPECT_FLOAT_EQ(at(0, 3)->m_evaluation, 300.0f);
    EXPECT_FLOAT_EQ(at(1, 3)->m_evaluation, 200.0f) << "the Blue cell itself is a candidate";
    EXPECT_EQ(at(3, 3), list.end());
}

#if FF_ASSERTS_ON
// a cell off the grid is the caller's mistake: a debug build stops there instead of reading past the board
TEST_F(BoardRules, ACellOffTheGridStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(m.master->GetTileColor({5, 0}), "callers pass cells from the grid");
    EXPECT_DEATH(m.master->ReverseTileOne(ColorId::Blue, 0, 7, {1, 0, 0}), "callers pass cells from the grid");
    EXPECT_EQ(m.master->GetTileColor({4, 6}), ColorId::Neutral);
}
#endif

}  // namespace
}  // namespace fftest
