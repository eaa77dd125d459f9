#pragma once
// The rules a running match must keep in every frame, and the component that holds the game to them in
// the invariant build (the soak and the sanitizer builds). The checks are a plain class over a read-out of
// the live match, so a test can plant a fault and watch it being reported without the process stopping.
//
// "No turn pending" means no tile is turning: every change of a cell's rule colour starts its tile's turn
// in the same call, and the scores are recounted from the cells when each turn ends (or at once for a
// direct change), so once every tile is still the counts must match the board.

#include "match/FlankfallMaster.h"
#include "platform/math/Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ff {
class GameObject;
class World;
}

namespace Flankfall {

class Soldier;

/// The rules, by name.
enum class MatchRule : int32_t {
    TeamLists = 0,    ///< every living soldier in exactly one list, its own team's; no dead one in any (an entry
                      ///< whose object has gone is skipped, as every reader of the lists skips it)
    TileColours = 1,  ///< a tile shows its cell's rule colour (outside the result, where tiles stand still)
    Scores = 2,       ///< the scores are the board's counts while the match runs and no tile is turning
    Clock = 3,        ///< timeLeft never rises and never starts above the play time
    EndReason = 4,    ///< once the match has ended: exactly one reason, kept, with a winner that fits it
    OnTheBoard = 5,   ///< no living soldier over the board is below BOARD_FLOOR_Y, except one rising out of a tile
    WaitingLine = 6,  ///< no soldier standing or walking on the ground in its catapult's line (at most
                      ///< WAITING_WALK_SPEED, neither falling nor rising) is
                      ///< moving faster than WAITING_TOP_SPEED across the ground in the next frame while still
                      ///< in the line: the catapult never throws its own queue
};
/// "team lists", "tile colours", "scores", "clock", "end reason", "on the board", "waiting line".
const char* ToString(MatchRule rule);

/// One broken rule: which, and the values that break it.
struct MatchFault {
    MatchRule rule = MatchRule::TeamLists;
    std::string detail;
};

/// Over the board means |x| < BOARD_HALF_X and |z| < BOARD_HALF_Z (the cells and a little of their edges); a
/// soldier there stands on a tile, or at worst on the island between turning tiles, well above this height.
constexpr float BOARD_FLOOR_Y = -0.8f;
constexpr float BOARD_HALF_X = 4.6f;
constexpr float BOARD_HALF_Z = 6.6f;
/// Units a second across the ground: a walk is about 2.5; a soldier knocked by its catapult goes at tens. One
/// that slides into the line from the board (shoved by a tile) is fast already and slowing down: not thrown.
constexpr float WAITING_WALK_SPEED = 4.0f;
constexpr float WAITING_TOP_SPEED = 6.0f;

/// What the checks read of one frame of a match. Read() fills it from the live world; a test may edit
/// a copy to plant a fault the master has no writer for (its clock, its scores).
struct MatchReadout {
    struct Cell {
        ColorId rule = ColorId::Neutral;  ///< the master's rule colour
        bool hasTile = false;
        ColorId tile = ColorId::Neutral;  ///< the tile's own colour, when there is a tile
        bool turning = false;             ///< the tile's turn is running
    };
    struct Unit {
        const Soldier* soldier = nullptr;
        ColorId team = ColorId::Neutral;
        bool alive = false;  ///< life above 0, not in its Dead status, not being destroyed
        int32_t status = 0;  ///< its Soldier::Status
        ff::Vec3 position{0.0f};
        float groundSpeed = 0.0f;  ///< horizontal speed of its body
        float climbSpeed = 0.0f;   ///< vertical speed of its body (down is negative)
        bool waiting = false;      ///< walking back (ToCatapult), off the board's cells and inside its own
                                   ///< catapult's waiting line
        bool onGround = false;     ///< its ground sensor touches the ground or a tile
        bool rising = false;       ///< sprung from a captured tile and not yet standing: BornFromTile, or
                                   ///< spawned for it this frame and not yet first active
    };
    struct Listed {
        const Soldier* soldier = nullptr;  ///< null when the entry's object has gone or is being destroyed
        bool alive = false;
        ColorId team = ColorId::Neutral;   ///< the soldier's own team (when it is there)
    };

    uint64_t frame = 0;
    FlankfallMaster::PlayingMode mode = FlankfallMaster::PlayingMode::Setup;
    bool playing = false;
    float timeLeft = 0.0f;
    FlankfallMaster::EndReason endReason = FlankfallMaster::EndReason::None;
    ColorId winner = ColorId::Neutral;
    std::array<int, 2> score{};
    std::array<Cell, size_t(FlankfallMaster::GAME_FIELD_CELL_X * FlankfallMaster::GAME_FIELD_CELL_Z)> cells{};
    /// Every soldier component in the world, active or not, except those being destroyed.
    std::vector<Unit> units;
    /// The master's three team lists (Blue, Red, Neutral).
    std::array<std::vector<Listed>, 3> lists;
    /// The objects each catapult's waiting line lists on the soldier layer (Blue, Red); kept for Read.
    std::array<std::vector<const ff::GameObject*>, 2> waitingLine;

    Cell& At(int x, int z) { return cells[size_t(x * FlankfallMaster::GAME_FIELD_CELL_Z + z)]; }
    const Cell& At(int x, int z) const { return cells[size_t(x * FlankfallMaster::GAME_FIELD_CELL_Z + z)]; }

    /// The live state of `master` and of the soldiers in `world`, reusing this read-out's storage.
    void Read(const FlankfallMaster& master, ff::World& world);
};

/// The checks, with the little they remember from earlier frames of one match (the clock's last value,
/// the end first seen). One instance per match: a new master is a new match.
class MatchInvariants {
public:
    /// Every rule `now` breaks, in MatchRule order (empty when all hold). Call once per frame, in frame order.
    std::vector<MatchFault> Check(const MatchReadout& now);

    /// Most soldier objects (living and dead) and most living soldiers seen at once so far.
    int PeakSoldiers() const { return m_peakSoldiers; }
    int PeakLiving() const { return m_peakLiving; }
    /// Frames checked so far.
    uint64_t FramesChecked() const { return m_frames; }

private:
    void checkLists(const MatchReadout& now, std::vector<MatchFault>& out) const;
    void checkTiles(const MatchReadout& now, std::vector<MatchFault>& out) const;
    void checkScores(const MatchReadout& now, std::vector<MatchFault>& out) const;
    void checkClock(const MatchReadout& now, std::vector<MatchFault>& out);
    void checkEnd(const MatchReadout& now, std::vector<MatchFault>& out);
    void checkFooting(const MatchReadout& now, std::vector<MatchFault>& out);

    bool m_seenClock = false;
    float m_lastTimeLeft = 0.0f;
    bool m_seenPlay = false;
    bool m_seenEnd = false;
    FlankfallMaster::EndReason m_firstReason = FlankfallMaster::EndReason::None;
    ColorId m_firstWinner = ColorId::Neutral;
    std::vector<const Soldier*> m_calmInLine;  ///< waiting at walking speed in the last frame checked
    std::vector<const Soldier*> m_calmNow;
    int m_peakSoldiers = 0;
    int m_peakLiving = 0;
    uint64_t m_frames = 0;
};

/// Sits on the master's object in the invariant build. After everything else in each frame (LateUpdate)
/// it reads the match and checks it; on the first broken rule it writes the rule, the frame and the values
/// to stderr and aborts the process. When the result begins it writes one summary line to stdout:
/// "invariants: frames F, end R, peak soldiers S (living L)".
class MatchInvariantChecker : public ff::Component {
public:
    const MatchInvariants& invariants() const { return m_invariants; }

    void LateUpdate() override;

private:
    MatchInvariants m_invariants;
    MatchReadout m_readout;
    bool m_reported = false;
};

}  // namespace Flankfall
