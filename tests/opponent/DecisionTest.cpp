// The computer opponent's decision: its tuning from an opponent record, the ranking of the master's
// cell evaluation on a small fixture board, the pick range, ties, the fallback target and the steering
// step that always arrives.
#include "launch/EnemyAI.h"
#include "match/FlankfallMaster.h"
#include "platform/random/Random.h"
#include "platform/scene/World.h"
#include "units/Soldier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Flankfall {
namespace {

using Locatable = FlankfallMaster::Locatable;

// A master with only its rule grid in use. The world is never stepped, so no match runs and the
// colours stay as the test sets them. The world owns the master, and the pointer is good for the
// life of the fixture.
struct Board : ::testing::Test {
    ff::World world;
    FlankfallMaster* master = nullptr;

    void SetUp() override {
        master = &world.CreateObject("FlankfallMaster").AddComponent<FlankfallMaster>();
        for (auto& column : master->GetTileCell())
            for (auto& cell : column) cell.m_colorId = ColorId::Neutral;
    }
    void Set(int x, int z, ColorId c) { master->GetTileCell()[size_t(x)][size_t(z)].m_colorId = c; }
    // Rates the open cells for Red with no warlike bonus, then sorts them in place. Each call
    // builds a new list and draws from the generator, so tied cells may come out in another order
    // next time.
    std::vector<Locatable> Ranked(ff::Random& random) const {
        std::vector<Locatable> list = master->CalcLocatable(ColorId::Red, 0.0f);
        EnemyAI::RankCandidates(list, random);
        return list;
    }
};

TEST(EnemyAITuning, OpponentRecordSetsTheThreeValues) {
    struct Case {
        float wise, warlike, agility;
        int wiseValue;
        float warlikeValue, agilityValue;
    };
    // Each factor slides its value between two ends: wise from 33 down to 1, warlike from 0 up to
    // 1500, agility from 1 down to 0.1. With wise 0.9 that is 33 - 0.9 x 32 = 4.2, cut to 4.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 33, 0.0f, 1.0f},
        {0.5f, 0.5f, 0.5f, 17, 750.0f, 0.55f},  // lerp gives 17.0 exactly
        {1.0f, 1.0f, 1.0f, 1, 1500.0f, 0.1f},
        {0.9f, 0.0f, 0.0f, 4, 0.0f, 1.0f},       // 4.2 truncates to 4
        {-1.0f, 2.0f, 7.0f, 33, 1500.0f, 0.1f},  // factors are clamped to 0..1
    };
    for (const Case& c : cases) {
        // A new component for each case, so no value is carried over from the one before.
        ff::World world;
        EnemyAI& ai = world.CreateObject("AI").AddComponent<EnemyAI>();
        OpponentsParam p;
        p.wise = c.wise, p.warlike = c.warlike, p.agility = c.agility;
        ai.SetOpponentsParam(&p);
        SCOPED_TRACE("wise " + std::to_string(c.wise));
        EXPECT_EQ(ai.wiseValue(), c.wiseValue);
        EXPECT_FLOAT_EQ(ai.warlikeValue(), c.warlikeValue);
        EXPECT_FLOAT_EQ(ai.agilityValue(), c.agilityValue);
    }
}

TEST(EnemyAITuning, NoRecordKeepsTheEarlierValues) {
    ff::World world;
    EnemyAI& ai = world.CreateObject("AI").AddComponent<EnemyAI>();
    // Null on a fresh component leaves the starting values, which equal those of a record with all
    // factors at zero.
    ai.SetOpponentsParam(nullptr);
    EXPECT_EQ(ai.wiseValue(), 33);
    EXPECT_FLOAT_EQ(ai.warlikeValue(), 0.0f);
    EXPECT_FLOAT_EQ(ai.agilityValue(), 1.0f);
    OpponentsParam p;
    p.wise = 1.0f, p.warlike = 1.0f, p.agility = 1.0f;
    ai.SetOpponentsParam(&p);
    // Null after a real record must not fall back to the starting values: the sharp tuning stays,
    // and so does the stored record.
    ai.SetOpponentsParam(nullptr);
    EXPECT_EQ(ai.wiseValue(), 1);
    EXPECT_FLOAT_EQ(ai.agilityValue(), 0.1f);
    ASSERT_TRUE(ai.opponentsParam().has_value());
}

// A thinking pause is the draw times the agility multiplier, bit for bit, unless the opponent's record
// stretches it; a stretch outside its range (or not a number) is clamped, and it leaves the choice alone.
TEST(EnemyAITuning, PauseScaleStretchesOnlyThePauses) {
    struct Case {
        float agility, pauseScale, r;
        float seconds;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 1.0f},         {0.0f, 1.0f, 5.0f, 5.0f},   {1.0f, 1.0f, 2.0f, 2.0f * 0.1f},
        {0.5f, 1.0f, 3.0f, 3.0f * 0.55f}, {0.0f, 2.0f, 1.5f, 3.0f},   {1.0f, 0.5f, 4.0f, 4.0f * 0.1f * 0.5f},
        {0.0f, 10.0f, 1.0f, 4.0f},        {0.0f, 0.01f, 2.0f, 0.5f},  {0.0f, nan, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        ff::World world;
        EnemyAI& ai = world.CreateObject("AI").AddComponent<EnemyAI>();
        OpponentsParam p;
        p.wise = 0.5f, p.warlike = 0.5f, p.agility = c.agility, p.pauseScale = c.pauseScale;
        ai.SetOpponentsParam(&p);
        SCOPED_TRACE("agility " + std::to_string(c.agility) + " scale " + std::to_string(c.pauseScale));
        EXPECT_FLOAT_EQ(ai.ThinkPause(c.r), c.seconds);
        if (c.pauseScale == 1.0f) {
            EXPECT_EQ(ai.ThinkPause(c.r), c.r * ai.agilityValue()) << "the unscaled pause exactly";
        }
        EXPECT_EQ(ai.wiseValue(), 17);
        EXPECT_FLOAT_EQ(ai.warlikeValue(), 750.0f);
    }
    // a record without the field paces the opponent by agility alone
    ff::World world;
    EnemyAI& ai = world.CreateObject("AI").AddComponent<EnemyAI>();
    EXPECT_EQ(ai.pauseScale(), 1.0f);
    OpponentsParam plain;
    ai.SetOpponentsParam(&plain);
    EXPECT_EQ(ai.pauseScale(), 1.0f);
    EXPECT_EQ(ai.ThinkPause(1.25f), 1.25f);
}

// The range is count x wise / 100 in whole numbers, raised to at least 1: 20 x 33 / 100 gives 6,
// while 99 x 1 / 100 gives 0 and becomes 1. An empty list also yields 1, so the range alone does
// not prove that there is a cell to pick.
TEST(EnemyAIPick, PickRangeIsAShareOfTheListAndNeverEmpty) {
    const std::pair<std::pair<int, int>, int> cases[] = {
        {{20, 33}, 6}, {{34, 33}, 11}, {{99, 1}, 1}, {{34, 1}, 1}, {{2, 33}, 1}, {{0, 33}, 1}, {{35, 17}, 5}};
    for (const auto& [in, n] : cases) EXPECT_EQ(EnemyAI::PickRange(in.first, in.second), n) << in.first << " " << in.second;
}

// A Red board with a star of open cells around (2,3): claiming the centre closes a row, a column and both
// diagonals (1100); every other open cell rates 900 or less.
struct StarBoard : Board {
    void SetUp() override {
        // The base has to run first, as it creates the master that the lines below write to.
        Board::SetUp();
        for (auto& column : master->GetTileCell())
            for (auto& cell : column) cell.m_colorId = ColorId::Red;
        // The two arms share (2,3), so they open 3 + 5 - 1 = 7 cells. The four Blue corners bring
        // the candidates to 11, since only cells Red already holds are left out.
        for (int x = 1; x <= 3; ++x) Set(x, 3, ColorId::Neutral);
        for (int z = 1; z <= 5; ++z) Set(2, z, ColorId::Neutral);
        for (auto [x, z] : {std::pair{1, 2}, {3, 4}, {1, 4}, {3, 2}}) Set(x, z, ColorId::Blue);
    }
};

TEST_F(StarBoard, SharpestOpponentAlwaysTakesTheBestCell) {
    ff::Random random(7);
    const std::vector<Locatable> ranked = Ranked(random);
    ASSERT_EQ(ranked.size(), 11u);
    for (size_t i = 1; i < ranked.size(); ++i) EXPECT_GE(ranked[i - 1].m_evaluation, ranked[i].m_evaluation);
    EXPECT_EQ(std::pair(ranked.front().m_x, ranked.front().m_y), std::pair(2, 3));
    EXPECT_FLOAT_EQ(ranked.front().m_evaluation, 1100.0f);
    EXPECT_FLOAT_EQ(ranked[1].m_evaluation, 900.0f);
    // 11 x 1 / 100 is 0, raised to 1, so only the front of the list can be drawn. The list is
    // ranked anew each time, but a lead of 200 points is no tie and the centre stays in front.
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_EQ(EnemyAI::ChooseTarget(Ranked(random), 1, random), FlankfallMaster::GetTileLocation(2, 3));
}

TEST_F(StarBoard, PlainOpponentOnAFewCandidatesStillHasOne) {
    // 11 x 33 / 100 = 3: the centre and the two 900 cells
    ff::Random random(9);
    std::set<std::pair<int, int>> picked;
    for (int draw = 0; draw < 300; ++draw) {
        const ff::Vec3 t = EnemyAI::ChooseTarget(Ranked(random), 33, random);
        // Turns a world position back into a cell: tiles are 2 units apart and (2,3) lies on the
        // origin. A target at z = 2 gives (2 + 6) / 2 = 4. Rounding absorbs float error.
        picked.insert({int(std::lround((t.x + 4) / 2)), int(std::lround((t.z + 6) / 2))});
    }
    // Comparing whole sets checks both ways: each of the three cells is drawn at least once and no
    // other cell ever is.
    EXPECT_EQ(picked, (std::set<std::pair<int, int>>{{2, 2}, {2, 3}, {2, 4}}));
}

// An enemy soldier standing guard on a cell adds the opponent's warlike bonus to that cell alone.
TEST_F(StarBoard, GuardedCellDrawsAWarlikeOpponent) {
    Soldier& guard = world.CreateObject("Guard").AddComponent<Soldier>();
    master->GetTileCell()[2][5].m_guardian = &guard;
    // The guarded cell rates 700 by itself. A bonus of 1500 lifts it to 2200, past the centre's
    // 1100, but 300 only brings it to 1000 and the centre still wins.
    for (const auto& [warlike, bestX, bestZ, bestRating] :
         {std::tuple{0.0f, 2, 3, 1100.0f}, {1500.0f, 2, 5, 2200.0f}, {300.0f, 2, 3, 1100.0f}}) {
        // Called directly because Ranked fixes the warlike bonus at zero.
        std::vector<Locatable> list = master->CalcLocatable(ColorId::Red, warlike);
        ff::Random random(1);
        EnemyAI::RankCandidates(list, random);
        EXPECT_EQ(std::pair(list.front().m_x, list.front().m_y), std::pair(bestX, bestZ)) << warlike;
        EXPECT_FLOAT_EQ(list.front().m_evaluation, bestRating);
        for (const Locatable& l : list) {
            if (l.m_x == 2 && l.m_y == 5) {
                EXPECT_FLOAT_EQ(l.m_evaluation, 700.0f + warlike);
            }
        }
    }
}

TEST_F(Board, PlainOpponentPicksUniformlyAmongTheTopThird) {
    // one Red tile: 34 candidates, n = 34 x 33 / 100 = 11
    Set(2, 3, ColorId::Red);
    ff::Random random(11);
    // Ranked once and reused for all draws. Ranking again would reshuffle ties at the cut and let
    // cells outside the first 11 into the picks.
    const std::vector<Locatable> ranked = Ranked(random);
    ASSERT_EQ(ranked.size(), 34u);
    const int n = EnemyAI::PickRange(int(ranked.size()), 33);
    ASSERT_EQ(n, 11);
    std::set<std::pair<int, int>> allowed, picked;
    for (int i = 0; i < n; ++i) allowed.insert({ranked[size_t(i)].m_x, ranked[size_t(i)].m_y});
    // 600 draws over 11 cells come to about 55 each, so a cell that is never picked means it
    // cannot be reached.
    for (int draw = 0; draw < 600; ++draw) {
        const ff::Vec3 t = EnemyAI::ChooseTarget(ranked, 33, random);
        EXPECT_FLOAT_EQ(t.y, 0.0f);
        picked.insert({int(std::lround((t.x + 4) / 2)), int(std::lround((t.z + 6) / 2))});
    }
    EXPECT_EQ(picked, allowed);
}

TEST(EnemyAIRanking, EvaluationsLessThanOneApartAreATie) {
    struct Case {
        std::vector<float> evaluations;  // in candidate order x = 0, 1, ...
        bool tied;                       // candidates 0 and 1 may come either way round
    };
    const Case cases[] = {
        {{100.0f, 100.5f, 300.0f}, true},
        {{100.0f, 100.99f, 300.0f, 200.0f}, true},
        {{100.0f, 101.0f, 300.0f}, false},  // a whole point apart: always the higher first
        {{1600.0f, 1600.5f, 100.0f}, true},
    };
    // One generator serves all rounds, so the ties are broken differently from round to round.
    ff::Random random(3);
    for (const Case& c : cases) {
        int firstAhead = 0, secondAhead = 0;
        for (int round = 0; round < 100; ++round) {
            std::vector<Locatable> list;
            for (size_t i = 0; i < c.evaluations.size(); ++i) list.push_back({int(i), 0, c.evaluations[i]});
            EnemyAI::RankCandidates(list, random);
            // Neighbours may stand in the wrong order, but only by less than one point.
            for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i - 1].m_evaluation, list[i].m_evaluation - 1.0f);
            // Finds which of candidates 0 and 1 comes first. Higher rated entries ahead of them
            // are passed over, and the break keeps each round to one count.
            for (const Locatable& l : list) {
                if (l.m_x == 0) { ++firstAhead; break; }
                if (l.m_x == 1) { ++secondAhead; break; }
            }
        }
        SCOPED_TRACE(c.evaluations[1]);
        // Candidate 1 is the higher of the two in every case, so it must lead at least sometimes.
        // Only in a tie may candidate 0 lead as well.
        EXPECT_GT(secondAhead, 0);
        if (c.tied) EXPECT_GT(firstAhead, 0);
        else EXPECT_EQ(firstAhead, 0);
    }
}

TEST(EnemyAIFallback, NoCandidateAimsAtARandomReachablePoint) {
    ff::Random random(5);
    int onEdge = 0;
    for (int draw = 0; draw < 400; ++draw) {
        const ff::Vec3 t = EnemyAI::ChooseTarget({}, 33, random);
        EXPECT_LE(std::abs(t.x), EnemyAI::MARKER_RANGE_X);
        EXPECT_LE(std::abs(t.z), EnemyAI::MARKER_RANGE_Z);
        EXPECT_FLOAT_EQ(t.y, 0.0f);
        // Exact comparison works here because a point pulled in to the edge gets the limit itself
        // as its coordinate.
        if (std::abs(t.x) == EnemyAI::MARKER_RANGE_X || std::abs(t.z) == EnemyAI::MARKER_RANGE_Z) ++onEdge;
    }
    // drawn from the wider rectangle, about a third of the points are pulled in to the edge
    EXPECT_GT(onEdge, 60);
    // A third of 400 is about 133. The wide band from 60 to 260 checks that the pull-in happens
    // without depending on the exact sequence drawn.
    EXPECT_LT(onEdge, 260);
}

TEST(EnemyAISteering, AStepNeverPassesTheTarget) {
    // The step is flat, with its second part running along z, and the marker's height plays no
    // part in it. Its length is 10 units per second times dt, cut to the distance left: 0.5 s
    // would allow 5 units, but a target 3 away gives just 3.
    struct Case {
        ff::Vec3 target, shown;
        float dt;
        ff::Vec2 step;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0.03f, 7}, 1.0f / 60, {0, -10.0f / 60}},  // a full step towards Blue's side
        {{3, 0, 0}, {0, 0, 0}, 0.5f, {3, 0}},                     // 5 units of step, 3 to go: stop on it
        {{1, 0, 1}, {1, 0, 1}, 0.5f, {0, 0}},                     // already there
        {{2, 0, 2}, {1, 0, 1}, 0.0f, {0, 0}},                     // paused team: no move
    };
    for (const Case& c : cases) {
        const ff::Vec2 s = EnemyAI::SteerStep(c.target, c.shown, c.dt);
        EXPECT_NEAR(s.x, c.step.x, 1e-5f);
        EXPECT_NEAR(s.y, c.step.y, 1e-5f);
    }
    // An offset of 0.05 on both axes, about 0.07 in a straight line, counts as arrived. At 0.1 on
    // both, about 0.14, the marker still has to move.
    EXPECT_TRUE(EnemyAI::HasArrived({1, 0, 1}, {1.05f, 0.03f, 1.05f}));
    EXPECT_FALSE(EnemyAI::HasArrived({1, 0, 1}, {1.1f, 0.0f, 1.1f}));
}

}  // namespace
}  // namespace Flankfall
