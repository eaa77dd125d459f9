// The match-rule checker on the whole game at a fixed step and seed, driven by the built-in player: a
// clean match breaks no rule from its first frame to its result, and faults planted in a running match
// (in the live state where the game can hold them, in a read-out where the master has no writer) are
// each reported under their rule.

#include "match/MatchInvariants.h"
#include "match/Tile.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/app/Session.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"
#include "tests/storage/TempFolder.h"
#include "units/Soldier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fftest {
namespace {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;
using Flankfall::MatchFault;
using Flankfall::MatchInvariants;
using Flankfall::MatchReadout;
using Flankfall::MatchRule;
using Flankfall::Soldier;

std::set<MatchRule> rulesOf(const std::vector<MatchFault>& faults) {
    std::set<MatchRule> rules;
    for (const MatchFault& f : faults) rules.insert(f.rule);
    return rules;
}

std::string describe(const std::vector<MatchFault>& faults) {
    std::string out;
    for (const MatchFault& f : faults) out += std::string(ToString(f.rule)) + ": " + f.detail + "\n";
    return out;
}

// The game with the built-in player, checked after every frame it steps.
struct CheckedGame {
    TempFolder folder;
    ff::Engine engine{Flankfall::MakeGameContent()};
    MatchInvariants invariants;
    MatchReadout readout;
    std::vector<MatchFault> faults;  // every fault of every checked frame

    CheckedGame() {
        Flankfall::FlankfallMaster::ResetRunCounters();
        ff::LaunchOptions o = ff::HeadlessLaunch(folder / "data");
        o.skipLogo = true;
        o.autoplay = true;
        o.seed = 5;  // a match that goes past 50 s (many end sooner, on a side with no tiles left)
        o.frames = 60 * 90;
        const ff::Result<void> started = engine.Start(o);
        EXPECT_TRUE(started) << started.error();
    }
    ~CheckedGame() { Flankfall::FlankfallMaster::ResetRunCounters(); }

    FlankfallMaster& master() const { return *FlankfallMaster::Instance(); }
    /// The live state as the checker reads it now.
    MatchReadout Read() {
        MatchReadout r;
        r.Read(master(), engine.world());
        return r;
    }
    /// Steps one frame and checks it; false when the game has stopped.
    bool Step() {
        if (!engine.Step() || !FlankfallMaster::Instance()) return false;
        readout.Read(master(), engine.world());
        const std::vector<MatchFault> f = invariants.Check(readout);
        faults.insert(faults.end(), f.begin(), f.end());
        return true;
    }
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Step()) return false;
        }
        return done();
    }
    bool BoardStill() const {
        const auto& grid = master().GetTileCell();
        for (const auto& column : grid) {
            for (const auto& c : column) {
                if (c.m_tile && c.m_tile->IsReversing()) return false;
            }
        }
        return true;
    }
    /// A living soldier of the team, listed in the team, that has a teammate (so taking it away does not
    /// end the match).
    Soldier* ListedSoldier(ColorId team) const {
        const auto& list = master().GetSoldierList(team);
        if (list.size() < 2) return nullptr;
        for (const ff::Ref<Soldier>& s : list) {
            if (s && s->IsAlive()) return s.get();
        }
        return nullptr;
    }
};

TEST(MatchInvariants, AWholeAutoplayedMatchBreaksNoRuleFromSetupToTheResult) {
    CheckedGame game;
    const bool ended = game.Until(
        [&] { return FlankfallMaster::Instance() && game.master().GetPlayingMode() == FlankfallMaster::PlayingMode::Result; },
        60 * 80);
    ASSERT_TRUE(ended) << "no result";
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(game.Step());  // into the result, while the winners dance
    EXPECT_TRUE(game.faults.empty()) << describe(game.faults);
    EXPECT_GT(game.invariants.FramesChecked(), 3000u);
    EXPECT_GT(game.invariants.PeakLiving(), 8) << "no soldier was ever released";
    EXPECT_NE(game.readout.endReason, FlankfallMaster::EndReason::None);
}

TEST(MatchInvariants, FaultsPlantedInARunningMatchAreReportedUnderTheirRule) {
    CheckedGame game;
    // well into play, with soldiers thrown and released and the board at rest
    ASSERT_TRUE(game.Until([&] { return FlankfallMaster::Instance() && game.master().IsGamePlaying(); }, 60 * 10));
    ASSERT_TRUE(game.Until([&] { return game.master().timeLeft() < 45.0f; }, 60 * 20));
    ASSERT_EQ(game.master().endReason(), FlankfallMaster::EndReason::None) << "the match ended too soon to plant in";
    ASSERT_TRUE(game.faults.empty()) << describe(game.faults);

    auto& grid = game.master().GetTileCell();
    struct Plant {
        const char* what;
        std::set<MatchRule> expected;
        std::function<void()> plant, undo;
    };
    auto& blueList = game.master().GetSoldierList(ColorId::Blue);
    auto& redList = game.master().GetSoldierList(ColorId::Red);
    auto erase = [](std::vector<ff::Ref<Soldier>>& list, Soldier* s) {
        std::erase_if(list, [&](const ff::Ref<Soldier>& e) { return e.get() == s; });
    };
    // each plant picks its soldier or its cell when it is planted: the match moves on between plants
    Soldier* target = nullptr;
    auto pick = [&](ColorId team) {
        target = game.ListedSoldier(team);
        ASSERT_NE(target, nullptr) << "too few soldiers";
    };
    int cx = 0, cz = 0;
    ColorId was = ColorId::Neutral;
    auto pickCell = [&] {
        for (int x = 0; x < 5; ++x) {
            for (int z = 0; z < 7; ++z) {
                if (grid[size_t(x)][size_t(z)].m_colorId != ColorId::Neutral && grid[size_t(x)][size_t(z)].m_tile) {
                    cx = x, cz = z, was = grid[size_t(x)][size_t(z)].m_colorId;
                    return;
                }
            }
        }
        FAIL() << "no claimed cell";
    };
    auto cellTile = [&]() -> Flankfall::Tile& { return *grid[size_t(cx)][size_t(cz)].m_tile; };
    ff::Vec3 was_at{0.0f};

    const std::vector<Plant> plants = {
        {"a living soldier taken out of its list", {MatchRule::TeamLists},
         [&] { pick(ColorId::Blue), erase(blueList, target); }, [&] { blueList.push_back(target); }},
        {"a living soldier listed in both teams", {MatchRule::TeamLists},
         [&] { pick(ColorId::Blue), redList.push_back(target); }, [&] { erase(redList, target); }},
        {"a dead soldier left in its list", {MatchRule::TeamLists},
         [&] {
             pick(ColorId::Red);
             target->PutDamage(987654, 1000.0f, ff::Vec3(0.0f), 0.0f, nullptr);  // reports itself and leaves
             redList.push_back(target);
         },
         [&] { erase(redList, target); }},
        {"a tile turned behind the master's back", {MatchRule::TileColours},
         [&] { pickCell(), cellTile().Reverse(Flankfall::Opponent(was), {1, 0, 0}, false); },
         [&] { cellTile().Reverse(was, {1, 0, 0}, false); }},
        {"a cell recoloured behind its tile's back", {MatchRule::TileColours, MatchRule::Scores},
         [&] { pickCell(), grid[size_t(cx)][size_t(cz)].m_colorId = ColorId::Neutral; },
         [&] { grid[size_t(cx)][size_t(cz)].m_colorId = was; }},
        {"a living soldier sunk under a cell", {MatchRule::OnTheBoard},
         [&] {
             target = nullptr;
             for (const ff::Ref<Soldier>& s : blueList)
                 if (s && s->IsAlive() && s->GetStatus() != Soldier::Status::BornFromTile &&
                     s->GetStatus() != Soldier::Status::COUNT)
                     target = s.get();
             ASSERT_NE(target, nullptr);
             was_at = target->transform().position();
             target->transform().SetPosition(FlankfallMaster::GetTileLocation(2, 3) + ff::Vec3(0.0f, -1.2f, 0.0f));
         },
         [&] { target->transform().SetPosition(was_at); }},
        // the lists' readers skip an entry whose object has gone: tests remove soldiers so, the game never does
        {"a listed soldier destroyed without its report", {},
         [&] { pick(ColorId::Blue), game.engine.world().Destroy(&target->gameObject()); }, [] {}},
    };
    for (const Plant& p : plants) {
        SCOPED_TRACE(p.what);
        ASSERT_TRUE(game.Until([&] { return game.BoardStill(); }, 600));
        MatchInvariants checker = game.invariants;  // its memory of the frames so far, apart from the game's
        ASSERT_TRUE(checker.Check(game.Read()).empty());
        p.plant();
        const std::vector<MatchFault> found = checker.Check(game.Read());
        EXPECT_EQ(rulesOf(found), p.expected) << describe(found);
        for (const MatchFault& f : found) EXPECT_FALSE(f.detail.empty());
        p.undo();
        EXPECT_TRUE(checker.Check(game.Read()).empty()) << describe(checker.Check(game.Read()));
    }
    // the game goes on from the undone state without a fault
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(game.Step());
    EXPECT_TRUE(game.faults.empty()) << describe(game.faults);

    // the master has no writer for its clock, its scores or its end: those faults are planted in the read-out
    ASSERT_TRUE(game.Until([&] { return game.BoardStill(); }, 600));
    const MatchReadout clean = game.Read();
    using Reason = FlankfallMaster::EndReason;
    struct ReadoutPlant {
        const char* what;
        std::set<MatchRule> expected;  // empty: a state the rules must let be
        std::function<void(MatchReadout&)> before;  // an earlier frame the checker sees first (may do nothing)
        std::function<void(MatchReadout&)> plant;
    };
    std::vector<ReadoutPlant> readoutPlants = {
        {"a Blue score one too high", {MatchRule::Scores}, [](MatchReadout&) {}, [](MatchReadout& r) { r.score[0] += 1; }},
        {"the clock raised", {MatchRule::Clock}, [](MatchReadout&) {}, [](MatchReadout& r) { r.timeLeft += 0.5f; }},
        {"the clock set above the play time", {MatchRule::Clock}, [](MatchReadout&) {},
         [](MatchReadout& r) { r.timeLeft = 61.0f; }},
        {"a result without a reason", {MatchRule::EndReason}, [](MatchReadout&) {},
         [](MatchReadout& r) { r.mode = FlankfallMaster::PlayingMode::Result; }},
        {"an end reason replaced", {MatchRule::EndReason},
         [](MatchReadout& r) { r.endReason = Reason::NoSoldier, r.winner = ColorId::Red; },
         [](MatchReadout& r) { r.endReason = Reason::TimeUp, r.timeLeft = -0.01f, r.winner = ColorId::Neutral, r.score = {3, 3}; }},
        {"an end reason cleared", {MatchRule::EndReason},
         [](MatchReadout& r) { r.endReason = Reason::NoSoldier, r.winner = ColorId::Red; }, [](MatchReadout&) {}},
        {"time up won by the lower score", {MatchRule::EndReason}, [](MatchReadout&) {},
         [](MatchReadout& r) { r.endReason = Reason::TimeUp, r.timeLeft = -0.01f, r.score = {4, 9}, r.winner = ColorId::Blue; }},
        {"a conquest with the loser still on the board", {MatchRule::EndReason}, [](MatchReadout&) {},
         [](MatchReadout& r) { r.endReason = Reason::NoTiles, r.score = {4, 2}, r.winner = ColorId::Blue; }},
    };
    // a unit of the read-out, living and walking, moved or sped up
    auto unit = [](MatchReadout& r) -> MatchReadout::Unit& {
        for (MatchReadout::Unit& u : r.units)
            if (u.alive) return u;
        ADD_FAILURE() << "nobody alive";
        return r.units.front();
    };
    auto walking = [&](MatchReadout& r) -> MatchReadout::Unit& {
        MatchReadout::Unit& u = unit(r);
        u.status = int32_t(Soldier::Status::ToCatapult), u.rising = false;
        return u;
    };
    readoutPlants.push_back({"a soldier sunk below the board's floor", {MatchRule::OnTheBoard}, [](MatchReadout&) {},
                             [&](MatchReadout& r) { walking(r).position = {-3.9f, -0.81f, 6.5f}; }});
    // what the footing rules let be: one rising out of its tile, one off the board's edge (in the sea, where
    // it sinks to its end), the dead, a soldier beside the line walking fast, one walking in it, one sliding
    // into it from the board, and one landing in it from a fall that the ground sends sliding
    auto nobodyWaiting = [](MatchReadout& r) {
        for (MatchReadout::Unit& u : r.units) u.waiting = false;
    };
    auto inLine = [&](MatchReadout& r, float groundSpeed) -> MatchReadout::Unit& {
        MatchReadout::Unit& u = walking(r);
        u.waiting = true, u.onGround = true, u.groundSpeed = groundSpeed, u.climbSpeed = 0.0f;
        return u;
    };
    const std::vector<ReadoutPlant> allowed = {
        {"rising out of a tile", {}, nobodyWaiting, [&](MatchReadout& r) {
             MatchReadout::Unit& u = unit(r);
             u.status = int32_t(Soldier::Status::BornFromTile), u.rising = true, u.position = {0.0f, -2.0f, 1.0f};
         }},
        {"in the sea beside the board", {}, nobodyWaiting, [&](MatchReadout& r) { walking(r).position = {4.7f, -5.0f, 0.0f}; }},
        {"dead under the board", {}, nobodyWaiting, [&](MatchReadout& r) {
             MatchReadout::Unit& u = unit(r);
             u.alive = false, u.position = {0.0f, -3.0f, 0.0f};
         }},
        {"walking fast outside the line", {}, nobodyWaiting, [&](MatchReadout& r) { walking(r).groundSpeed = 20.0f; }},
        {"walking in the line", {}, [&](MatchReadout& r) { inLine(r, 2.0f); }, [&](MatchReadout& r) { inLine(r, 2.5f); }},
        {"sliding into the line from the board", {}, nobodyWaiting, [&](MatchReadout& r) { inLine(r, 9.0f); }},
        {"landing in the line from a fall", {}, [&](MatchReadout& r) { inLine(r, 1.3f).climbSpeed = -13.0f; },
         [&](MatchReadout& r) { inLine(r, 6.5f); }},
    };
    readoutPlants.push_back({"a waiting soldier flung across the ground", {MatchRule::WaitingLine},
                             [&](MatchReadout& r) { inLine(r, 2.0f); }, [&](MatchReadout& r) { inLine(r, 20.0f); }});
    readoutPlants.insert(readoutPlants.end(), allowed.begin(), allowed.end());
    for (const ReadoutPlant& p : readoutPlants) {
        SCOPED_TRACE(p.what);
        MatchInvariants checker = game.invariants;
        MatchReadout earlier = clean;
        p.before(earlier);
        const std::vector<MatchFault> first = checker.Check(earlier);
        MatchReadout now = clean;
        p.plant(now);
        const std::vector<MatchFault> found = checker.Check(now);
        EXPECT_TRUE(first.empty()) << describe(first);
        EXPECT_EQ(rulesOf(found), p.expected) << describe(found);
    }
}


TEST(MatchInvariantsDeathTest, TheCheckerInTheSceneStopsTheGameOnTheFirstBrokenFrame) {
    CheckedGame game;
    ASSERT_TRUE(game.Until([&] { return FlankfallMaster::Instance() && game.master().IsGamePlaying(); }, 60 * 10));
    game.master().gameObject().AddComponent<Flankfall::MatchInvariantChecker>();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(game.Step());  // a clean frame passes
    auto& list = game.master().GetSoldierList(ColorId::Blue);
    ASSERT_FALSE(list.empty());
    list.push_back(list.front());
    EXPECT_DEATH(game.Step(), "MATCH INVARIANT BROKEN: rule 'team lists' at frame [0-9]+: living Soldier_[A-Za-z]+_[0-9]+ of "
                              "Blue is listed 2 times \\(Blue, Blue\\)");
}

}  // namespace
}  // namespace fftest
