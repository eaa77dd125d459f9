/*
 * Copies the live match into a plain read-out once a frame, then tests that copy against the match
 * rules and ends the process when one is broken. LateUpdate drives it: Read fills the read-out,
 * and Check passes it through the check functions, which append their faults to one shared list.
 * The clock, end and footing checks also compare with what earlier frames left in MatchInvariants,
 * so one instance has to see the frames of one match in order. The read-out keeps plain soldier
 * pointers, which the fault texts follow for names, status and life, so it must be checked while
 * those soldiers still exist.
 */
#include "match/MatchInvariants.h"

#include "launch/Catapult.h"
#include "match/Tile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "units/CollisionCounter.h"
#include "units/Soldier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string_view>

namespace Flankfall {

namespace {

using Mode = FlankfallMaster::PlayingMode;
using Reason = FlankfallMaster::EndReason;
constexpr int CELLS_X = FlankfallMaster::GAME_FIELD_CELL_X;
constexpr int CELLS_Z = FlankfallMaster::GAME_FIELD_CELL_Z;

// The switch has no default, so a compiler can warn when a new reason lacks a name here; the "?"
// after it covers a value outside the enum.
const char* reasonName(Reason r) {
    switch (r) {
        case Reason::None: return "None";
        case Reason::TimeUp: return "TimeUp";
        case Reason::NoSoldier: return "NoSoldier";
        case Reason::NoTiles: return "NoTiles";
    }
    return "?";
}

// All three tests must pass: a soldier already marked destroyed, or one whose status is Dead,
// counts as dead whatever its life says. The destroyed test comes first, so nothing more is asked
// of such a soldier.
bool living(const Soldier& s) {
    return !s.destroyed() && s.IsAlive() && s.GetStatus() != Soldier::Status::Dead;
}

std::string nameOf(const Soldier* s) { return s ? s->gameObject().name() : std::string("(gone)"); }

// appended piece by piece: GCC 12 at -O3 misreads the chained operator+ as an overlapping copy
std::string cellName(int x, int z) {
    std::string out = "(";
    out += std::to_string(x);
    out += ", ";
    out += std::to_string(z);
    out += ')';
    return out;
}

// the board's rule colours, rows z = 0 first, as the dump writes them
std::string boardText(const MatchReadout& r) {
    std::string out;
    // The outer loop is over z because the text is written row by row, while the cells are stored
    // column by column (x * CELLS_Z + z). The slash goes in front of each row but the first, so
    // the text neither starts nor ends with one.
    for (int z = 0; z < CELLS_Z; ++z) {
        if (z) out += '/';
        for (int x = 0; x < CELLS_X; ++x) out += CellLetter(r.At(x, z).rule);
    }
    return out;
}

void fault(std::vector<MatchFault>& out, MatchRule rule, std::string detail) {
    out.push_back({rule, std::move(detail)});
}

}  // namespace

const char* ToString(MatchRule rule) {
    switch (rule) {
        case MatchRule::TeamLists: return "team lists";
        case MatchRule::TileColours: return "tile colours";
        case MatchRule::Scores: return "scores";
        case MatchRule::Clock: return "clock";
        case MatchRule::EndReason: return "end reason";
        case MatchRule::OnTheBoard:
            return "on the board";
        case MatchRule::WaitingLine:
            return "waiting line";
    }
    return "?";
}

// Refills the whole read-out in place. The waiting lines must be gathered before the units, since
// a unit's waiting flag is looked up in them; the other way round it would be judged by the line
// of the frame before.
void MatchReadout::Read(const FlankfallMaster& master, ff::World& world) {
    frame = world.time().frameCount();
    mode = master.GetPlayingMode();
    playing = master.IsGamePlaying();
    timeLeft = master.timeLeft();
    endReason = master.endReason();
    winner = master.winner();
    score = master.tileScore();

    const FlankfallMaster::TileGrid& grid = master.GetTileCell();
    for (int x = 0; x < CELLS_X; ++x) {
        for (int z = 0; z < CELLS_Z; ++z) {
            const FlankfallMaster::TileCell& c = grid[size_t(x)][size_t(z)];
            // All four fields are written for each cell, so nothing survives from the last frame.
            // A cell without a tile reads as Neutral and still: the colour check passes over it,
            // and it does not hold up the score check.
            Cell& out = At(x, z);
            out.rule = c.m_colorId;
            const Tile* tile = c.m_tile.get();
            out.hasTile = tile != nullptr;
            out.tile = tile ? tile->GetColorId() : ColorId::Neutral;
            out.turning = tile && tile->IsReversing();
        }
    }

    for (ColorId team : {ColorId::Blue, ColorId::Red}) {
        std::vector<const ff::GameObject*>& line = waitingLine[size_t(Index(team))];
        // Cleared before the catapult and its counter are looked for, so a team that lacks either
        // has an empty line and not the last frame's.
        line.clear();
        const Catapult* catapult = master.GetCatapult(team);
        const CollisionCounter* counter = catapult ? catapult->m_counterWaitersInLine.get() : nullptr;
        if (!counter) continue;
        for (const ff::Ref<ff::Collider>& c : counter->GetCollided(ProjectName::CommonDefines::OBJ_LAYER_SOLDIER))
            if (const ff::Collider* collider = c.get()) line.push_back(&collider->gameObject());
    }

    // inactive objects too: a soldier switched off is still a soldier of its team
    units.clear();
    std::vector<Soldier*> found;
    for (ff::GameObject* root : world.roots()) root->GetComponentsInChildren(found, true);
    for (const Soldier* s : found) {
        // Dead and destroyed soldiers found here are stored too, with alive false: they count
        // towards the peak of soldier objects, but the list and footing checks pass over them.
        Unit u{s, s->GetColorId(), living(*s)};
        u.status = int32_t(s->GetStatus());
        u.position = s->transform().position();
        u.onGround = s->IsOnGround();
        // A soldier that still has the status COUNT is judged by where it was born. Without that
        // second case, one just made under its tile would break the floor rule before its
        // BornFromTile status is set.
        u.rising = s->GetStatus() == Soldier::Status::BornFromTile ||
                   (s->GetStatus() == Soldier::Status::COUNT && s->GetBornRoots() == Soldier::BornRoots::BornFromTile);
        // Without a body both speeds stay 0. With one, a velocity of (3, -9, 4) gives a ground
        // speed of 5 and a climb speed of -9, so a fall never counts as speed across the ground.
        if (const ff::Rigidbody* body = s->GetRigidbody()) {
            const ff::Vec3 v = body->velocity();
            u.groundSpeed = std::sqrt(v.x * v.x + v.z * v.z);
            u.climbSpeed = v.y;
        }
        // The team number is tested before it is used as an index because there are just two
        // waiting lines, and a Neutral soldier has none. A soldier inside the line's sensor but
        // still over a cell of the board is not waiting either.
        const int team = Index(u.team);
        if (s->GetStatus() == Soldier::Status::ToCatapult && (team == 0 || team == 1) &&
            !FlankfallMaster::GetWorldToTileLocation(u.position)) {
            const std::vector<const ff::GameObject*>& line = waitingLine[size_t(team)];
            u.waiting = std::find(line.begin(), line.end(), &s->gameObject()) != line.end();
        }
        units.push_back(u);
    }

    for (size_t team = 0; team < lists.size(); ++team) {
        lists[team].clear();
        for (const ff::Ref<Soldier>& entry : master.GetSoldierList(ColorId(team))) {
            const Soldier* s = entry.get();
            if (s && s->destroyed()) s = nullptr;  // being removed at the end of this frame: gone already
            // An entry whose soldier has gone is still stored, as a null that checkLists skips, so
            // the read-out's list keeps the length of the master's.
            lists[team].push_back({s, s && living(*s), s ? s->GetColorId() : ColorId::Neutral});
        }
    }
}

// Every check runs even after an earlier one has found a fault, so a frame that breaks several
// rules reports them all. It also keeps the remembered clock, end and calm soldiers up to date for
// the next call.
std::vector<MatchFault> MatchInvariants::Check(const MatchReadout& now) {
    ++m_frames;
    const int living = int(std::count_if(now.units.begin(), now.units.end(), [](const auto& u) { return u.alive; }));
    m_peakSoldiers = std::max(m_peakSoldiers, int(now.units.size()));
    m_peakLiving = std::max(m_peakLiving, living);

    std::vector<MatchFault> out;
    checkLists(now, out);
    checkTiles(now, out);
    checkScores(now, out);
    checkClock(now, out);
    checkEnd(now, out);
    checkFooting(now, out);
    return out;
}

// Looks from both sides. The first pass goes from the lists to the soldiers and finds dead or
// misplaced entries; the second goes from the living soldiers to the lists and finds those listed
// nowhere or more than once, which the first cannot see. A living Blue soldier in both the Blue
// and Red lists gives two faults, one from each pass; one in the Red list alone gives a fault from
// the first pass only.
void MatchInvariants::checkLists(const MatchReadout& now, std::vector<MatchFault>& out) const {
    for (size_t team = 0; team < now.lists.size(); ++team) {
        const char* teamName = ToString(ColorId(team));
        for (const MatchReadout::Listed& e : now.lists[team]) {
            // every reader of the lists skips an entry whose object has gone, so one is no fault
            if (!e.soldier) continue;
            // Tested before the team, so a dead soldier in the wrong list is reported once, as
            // dead.
            if (!e.alive) {
                fault(out, MatchRule::TeamLists,
                      "dead " + nameOf(e.soldier) + " (status " + Soldier::ToString(e.soldier->GetStatus()) + ", life " +
                          std::to_string(e.soldier->GetLife()) + ") is still in the " + teamName + " list");
            } else if (size_t(Index(e.team)) != team) {
                fault(out, MatchRule::TeamLists,
                      nameOf(e.soldier) + " of " + ToString(e.team) + " is in the " + teamName + " list");
            }
        }
    }
    for (const MatchReadout::Unit& u : now.units) {
        if (!u.alive) continue;
        int listed = 0;
        std::string where;
        for (size_t team = 0; team < now.lists.size(); ++team) {
            for (const MatchReadout::Listed& e : now.lists[team]) {
                if (e.soldier != u.soldier) continue;
                ++listed;
                where += std::string(where.empty() ? "" : ", ") + ToString(ColorId(team));
            }
        }
        if (listed != 1) {
            fault(out, MatchRule::TeamLists,
                  "living " + nameOf(u.soldier) + " of " + ToString(u.team) + " is listed " + std::to_string(listed) +
                      " times" + (where.empty() ? std::string() : " (" + where + ")"));
        }
    }
}

void MatchInvariants::checkTiles(const MatchReadout& now, std::vector<MatchFault>& out) const {
    // a colour change during the result is refused by the tile, which stays as it stood
    if (now.mode == Mode::Result) return;
    for (int x = 0; x < CELLS_X; ++x) {
        for (int z = 0; z < CELLS_Z; ++z) {
            const MatchReadout::Cell& c = now.At(x, z);
            // A turning tile is not excused: its own colour has to match the rule colour from the
            // start of the turn. The turning flag only adds a word to the message.
            if (!c.hasTile || c.tile == c.rule) continue;
            fault(out, MatchRule::TileColours,
                  "cell " + cellName(x, z) + " is " + ToString(c.rule) + " but its tile shows " + ToString(c.tile) +
                      (c.turning ? " (turning)" : " (still)"));
        }
    }
}

void MatchInvariants::checkScores(const MatchReadout& now, std::vector<MatchFault>& out) const {
    if (now.endReason != Reason::None) return;  // the counts freeze at the end
    // One turning tile anywhere puts off the check for the whole board, because the scores may not
    // yet include its new colour.
    if (std::any_of(now.cells.begin(), now.cells.end(), [](const auto& c) { return c.turning; })) return;
    std::array<int, 2> counted{};
    // Counts the rule colours, not the tiles' own, and Neutral cells go to neither side. With 12
    // Blue, 10 Red and the rest Neutral, the scores must be exactly 12 and 10.
    for (const MatchReadout::Cell& c : now.cells) {
        if (c.rule == ColorId::Blue) ++counted[0];
        if (c.rule == ColorId::Red) ++counted[1];
    }
    if (counted == now.score) return;
    fault(out, MatchRule::Scores,
          "scores Blue " + std::to_string(now.score[0]) + " Red " + std::to_string(now.score[1]) +
              " but the still board counts Blue " + std::to_string(counted[0]) + " Red " + std::to_string(counted[1]) +
              " (board " + boardText(now) + ")");
}

void MatchInvariants::checkClock(const MatchReadout& now, std::vector<MatchFault>& out) {
    if (now.timeLeft > FlankfallMaster::GAME_PLAY_TIME) {
        fault(out, MatchRule::Clock, "timeLeft " + std::to_string(now.timeLeft) + " is above the play time");
    }
    // The first frame has nothing to compare with: measured against the initial 0, any time left
    // would look like a rise. An equal value passes, so the clock may stand still.
    if (m_seenClock && now.timeLeft > m_lastTimeLeft) {
        fault(out, MatchRule::Clock,
              "timeLeft rose from " + std::to_string(m_lastTimeLeft) + " to " + std::to_string(now.timeLeft));
    }
    m_seenClock = true;
    m_lastTimeLeft = now.timeLeft;
}

void MatchInvariants::checkEnd(const MatchReadout& now, std::vector<MatchFault>& out) {
    if (now.playing) m_seenPlay = true;
    if (now.mode == Mode::Result && now.endReason == Reason::None) {
        fault(out, MatchRule::EndReason, "the result shows with no end reason");
        return;
    }
    // No reason is normal until one has been seen; after that, going back to None is a fault.
    if (now.endReason == Reason::None) {
        if (m_seenEnd)
            fault(out, MatchRule::EndReason, std::string("the end reason ") + reasonName(m_firstReason) + " was cleared");
        return;
    }
    // The first reason and winner seen are kept as the reference for all later frames. On that
    // first frame the comparison below matches by itself, and the check goes straight on to
    // whether the winner fits.
    if (!m_seenEnd) {
        m_seenEnd = true;
        m_firstReason = now.endReason;
        m_firstWinner = now.winner;
    }
    if (now.endReason != m_firstReason || now.winner != m_firstWinner) {
        fault(out, MatchRule::EndReason,
              std::string("the end changed from ") + reasonName(m_firstReason) + " (" + ToString(m_firstWinner) + ") to " +
                  reasonName(now.endReason) + " (" + ToString(now.winner) + ")");
        // A changed end is reported once and not measured against the scores as well.
        return;
    }

    // the scores froze when the reason was set, so the winner must still fit them
    const std::array<int, 2>& s = now.score;
    std::string wrong;
    switch (now.endReason) {
        case Reason::TimeUp: {
            // Equal scores make Neutral the expected winner: 18 to 18 must end as a draw, 19 to 17
            // as a win for Blue. The clock is looked at only when the winner fits, so one frame
            // gives one complaint.
            const ColorId byScore = s[0] > s[1] ? ColorId::Blue : s[1] > s[0] ? ColorId::Red : ColorId::Neutral;
            if (now.winner != byScore) wrong = "the scores make " + std::string(ToString(byScore)) + " the winner";
            else if (now.timeLeft > 0.0f) wrong = "timeLeft " + std::to_string(now.timeLeft) + " is not up";
            break;
        }
        case Reason::NoTiles:
            // The winner must be a real team before Opponent and the two-entry score array are
            // used with it. If Red won, Blue's score has to be 0 and Red's above 0.
            if (now.winner != ColorId::Blue && now.winner != ColorId::Red) wrong = "no team won";
            else if (s[size_t(Index(Opponent(now.winner)))] != 0 || s[size_t(Index(now.winner))] == 0)
                wrong = "the loser still owns tiles or the winner none";
            break;
        case Reason::NoSoldier:
            // The scores say nothing about this ending, so all that is asked is that one of the
            // two teams won.
            if (now.winner != ColorId::Blue && now.winner != ColorId::Red) wrong = "no team won";
            break;
        case Reason::None: break;
    }
    if (!wrong.empty()) {
        fault(out, MatchRule::EndReason,
              std::string(reasonName(now.endReason)) + " won by " + ToString(now.winner) + " with scores Blue " +
                  std::to_string(s[0]) + " Red " + std::to_string(s[1]) + ": " + wrong);
    }
}

void MatchInvariants::checkFooting(const MatchReadout& now, std::vector<MatchFault>& out) {
    m_calmNow.clear();
    for (const MatchReadout::Unit& u : now.units) {
        if (!u.alive) continue;
        const ff::Vec3 p = u.position;
        const auto status = Soldier::Status(u.status);
        // The limits themselves are outside: x 4.6 is no longer over the board, and a soldier at y
        // exactly -0.8 is not yet below the floor.
        const bool overBoard = std::fabs(p.x) < BOARD_HALF_X && std::fabs(p.z) < BOARD_HALF_Z;
        // one sprung from a captured tile starts under it and rises through it
        if (overBoard && p.y < BOARD_FLOOR_Y && !u.rising) {
            fault(out, MatchRule::OnTheBoard,
                  "living " + nameOf(u.soldier) + " (" + Soldier::ToString(status) + ") is at y " +
                      std::to_string(p.y) + " over the board at x " + std::to_string(p.x) + ", z " +
                      std::to_string(p.z));
        }
        // One that is not waiting is also left out of the calm list, so after coming back into the
        // line it needs a calm frame again before it can be reported.
        if (!u.waiting) continue;
        // a soldier landing from a fall is on the ground too, but what it hits may send it sliding
        if (u.onGround && u.groundSpeed <= WAITING_WALK_SPEED && std::fabs(u.climbSpeed) <= WAITING_WALK_SPEED)
            m_calmNow.push_back(u.soldier);
        // The fault needs two frames in a row: calm in the last one, too fast in this one. Going
        // from 2.5 to 30 is reported. Going from 2.5 to 5 is not, but 5 is above walking speed, so
        // a jump to 30 after that is not reported either. The remembered pointers are only
        // compared, never followed, so a soldier that has gone since then does no harm here.
        const bool wasCalm = std::find(m_calmInLine.begin(), m_calmInLine.end(), u.soldier) != m_calmInLine.end();
        if (wasCalm && u.groundSpeed > WAITING_TOP_SPEED) {
            fault(out, MatchRule::WaitingLine,
                  nameOf(u.soldier) + " waiting in " + ToString(u.team) + "'s line was knocked to " +
                      std::to_string(u.groundSpeed) + " units/s at x " + std::to_string(p.x) + ", z " +
                      std::to_string(p.z));
        }
    }
    // This frame's calm soldiers become the reference for the next call. Swapping keeps the
    // storage of both vectors for reuse; the old list left in m_calmNow is cleared at the next
    // start.
    m_calmInLine.swap(m_calmNow);
}

void MatchInvariantChecker::LateUpdate() {
    const FlankfallMaster* master = FlankfallMaster::Instance();
    // Without a master nothing is read and the frame is not counted.
    if (!master) return;
    m_readout.Read(*master, world());
    const std::vector<MatchFault> faults = m_invariants.Check(m_readout);
    if (!faults.empty()) {
        // stop at the first broken frame: what follows it would only be the fault's echoes
        for (const MatchFault& f : faults)
            std::cerr << "MATCH INVARIANT BROKEN: rule '" << ToString(f.rule) << "' at frame " << m_readout.frame << ": "
                      << f.detail << "\n";
        // The number format set here stays on the stream, which does not matter because the
        // process ends next. A timeLeft of 1.5 is written as 1.5000.
        std::cerr << "  mode " << int(m_readout.mode) << ", playing " << m_readout.playing << ", timeLeft "
                  << std::fixed << std::setprecision(4) << m_readout.timeLeft << ", end " << reasonName(m_readout.endReason)
                  << ", winner " << ToString(m_readout.winner) << ", board " << boardText(m_readout) << std::endl;
        // abort runs no destructors, so everything worth knowing about the frame has to be written
        // before this point.
        std::abort();
    }
    // Comes after the fault test, so the summary appears only if the first result frame passed its
    // checks too. The flag keeps it to one line, and the frame count includes the current frame,
    // which Check has already counted.
    if (!m_reported && m_readout.mode == Mode::Result) {
        m_reported = true;
        std::cout << "invariants: frames " << m_invariants.FramesChecked() << ", end " << reasonName(m_readout.endReason)
                  << ", peak soldiers " << m_invariants.PeakSoldiers() << " (living " << m_invariants.PeakLiving() << ")"
                  << std::endl;
    }
}

}  // namespace Flankfall
