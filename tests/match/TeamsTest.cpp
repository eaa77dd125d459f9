// The two teams' bookkeeping with real soldiers: landings claim and guard, deaths and side changes keep the
// lists and end the match when a team is empty, the first reason stands, and pause reaches a team.

#include "MatchWorld.h"

#include "framework/DebugLog.h"
#include "platform/animation/Animator.h"

#include <algorithm>

namespace fftest {
namespace {

using Flankfall::Soldier;
using Reason = FlankfallMaster::EndReason;

bool listed(FlankfallMaster& m, ColorId team, const Soldier& s) {
    const auto& list = m.GetSoldierList(team);
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &s; });
}

// Collects the debug log's lines while alive.
struct LogLines {
    std::vector<std::string> lines;
    BaseSystem::LogSink previous;
    LogLines() {
        previous = BaseSystem::DebugLog::SetSink(
            [this](BaseSystem::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogLines() { BaseSystem::DebugLog::SetSink(std::move(previous)); }
};

struct Teams : ::testing::Test {
    MatchWorld m;
};

TEST_F(Teams, ALandingClaimsTheCellUnderTheSoldierAndGuardsIt) {
    Soldier& s = m.SoldierOn(ColorId::Red, 3, 4);
    Tile* claimed = m.master->ReverseTile(ColorId::Red, &s);
    ASSERT_EQ(claimed, &m.TileAt(3, 4));
    EXPECT_EQ(m.master->GetTileCell()[3][4].m_guardian.get(), &s);
    // an enemy guarding a cell makes it worth a fight to the other side
    const auto list = m.master->CalcLocatable(ColorId::Blue, 250.0f);
    const auto it = std::find_if(list.begin(), list.end(), [](const auto& l) { return l.m_x == 3 && l.m_y == 4; });
    ASSERT_NE(it, list.end());
    EXPECT_FLOAT_EQ(it->m_evaluation, 350.0f);

    // a flank clears the guardian; a landing off the board claims nothing
    m.SetBoard({"NNNNN", "NNNNN", "NNNNN", "NNNBN"});
    m.master->GetTileCell()[3][4].m_colorId = ColorId::Red;
    m.master->ClaimCell(ColorId::Blue, {3, 5}, nullptr);
    m.Seconds(1.0f);
    EXPECT_EQ(m.At(3, 4), 'B');
    EXPECT_FALSE(m.master->GetTileCell()[3][4].m_guardian);
    s.transform().SetPosition({9.0f, 0.0f, 0.0f});
    EXPECT_EQ(m.master->ReverseTile(ColorId::Red, &s), nullptr);
}

TEST_F(Teams, ADeathReportForASoldierNotListedOnlyWarns) {
    Soldier& blue = m.SoldierOn(ColorId::Blue, 0, 0);
    LogLines log;
    m.master->SubmitDeathReport(&blue, ColorId::Red);
    EXPECT_TRUE(listed(*m.master, ColorId::Blue, blue));
    EXPECT_EQ(m.master->endReason(), Reason::None);
    if (BaseSystem::GameDebug::ENABLED) {
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "[Death Report] not included soldier.:" + blue.gameObject().name());
    }
}

TEST_F(Teams, TheLastSoldierLostEndsTheMatchAndTheFirstReasonStands) {
    Soldier& red1 = m.SoldierOn(ColorId::Red, 4, 6);
    Soldier& red2 = m.SoldierOn(ColorId::Red, 3, 6);
    Soldier& blue = m.SoldierOn(ColorId::Blue, 0, 0);
    m.master->SubmitDeathReport(&red1, ColorId::Red);
    EXPECT_FALSE(listed(*m.master, ColorId::Red, red1));
    EXPECT_EQ(m.master->endReason(), Reason::None);

    // the last Red soldier is won over by Blue: Red has none left
    m.master->ChangeSidesSoldier(&red2, ColorId::Blue);
    EXPECT_TRUE(listed(*m.master, ColorId::Blue, red2));
    EXPECT_EQ(m.master->GetSoldierList(ColorId::Red).size(), 0u);
    EXPECT_EQ(m.master->endReason(), Reason::NoSoldier);
    EXPECT_EQ(m.master->winner(), ColorId::Blue);

    // later reasons do not replace it
    m.master->SubmitDeathReport(&blue, ColorId::Blue);
    m.master->SubmitDeathReport(&red2, ColorId::Blue);
    m.SetBoard({"RNNNN"});
    m.master->UpdateTileScore();
    EXPECT_EQ(m.master->endReason(), Reason::NoSoldier);
    EXPECT_EQ(m.master->winner(), ColorId::Blue);

    // a side change of a soldier the old team never listed only adds it once
    MatchWorld w;
    Soldier& stray = w.SoldierOn(ColorId::Blue, 2, 2);
    w.master->ChangeSidesSoldier(&stray, ColorId::Blue);
    EXPECT_EQ(w.master->GetSoldierList(ColorId::Blue).size(), 1u);
    EXPECT_EQ(w.master->endReason(), Reason::None);
}

TEST_F(Teams, APauseReachesTheTeamsSoldiersNowButNotOnesThatJoinLater) {
    Soldier& before = m.SoldierOn(ColorId::Red, 2, 5);
    m.Frames(2);
    m.master->SetTeamColorPause(ColorId::Red, true);
    Soldier& after = m.SoldierOn(ColorId::Red, 1, 5);
    m.Frames(2);
    ASSERT_NE(before.GetAnimator(), nullptr);
    ASSERT_NE(after.GetAnimator(), nullptr);
    EXPECT_EQ(before.GetAnimator()->speed(), 0.0f);
    EXPECT_NE(after.GetAnimator()->speed(), 0.0f);
    m.master->SetTeamColorPause(ColorId::Red, false);
    EXPECT_NE(before.GetAnimator()->speed(), 0.0f);
}

}  // namespace
}  // namespace fftest
