#pragma once
// The match master: owns the board and the two teams and drives one match from the first frame to the
// reload of the scene. Its lifecycle (setup, play, result) is in FlankfallMaster.cpp, the board rules and
// the spawners in FlankfallMasterRules.cpp, the teams in FlankfallMasterTeams.cpp, the catapults and
// markers in FlankfallMasterMarkers.cpp, the --dump read-out in FlankfallMasterState.cpp. Reached from
// every match object through Instance(); it tells HUD, sound and camera what happens through the match's
// events (MatchEvents.h) and calls nothing of theirs.

#include "framework/SceneSingleton.h"
#include "match/BattleDefines.h"
#include "match/LaunchPost.h"
#include "match/OpponentsData.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ff {
class Canvas;
class World;
class GameObject;
class Random;
}  // namespace ff

namespace Flankfall {

class Tile;
class Soldier;
class Catapult;
class JumpTarget;
class JumpTargetController;
class EnemyAI;
class RagdollMaker;

class FlankfallMaster : public ff::Component, public BaseSystem::SceneSingleton<FlankfallMaster> {
public:
    // --- constants ---------------------------------------------------------------------------------------
    static constexpr float TILE_WIDTH = 2.0f;
    static constexpr int GAME_FIELD_CELL_X = 5;
    static constexpr int GAME_FIELD_CELL_Z = 7;
    static constexpr int START_SOLDIERS_NUM = 4;
    /// Horizontal speed of a thrown soldier (flight time = horizontal distance / this).
    static constexpr float SOLDER_THROWIN_SPEED_XZ = 9.0f;
    static constexpr float GAME_PLAY_TIME = 60.0f;
    /// Longest wait for the store's review dialogue after the third win, in real seconds while the game has
    /// focus; the scene reloads after it even when the store never answers. A review card that takes the
    /// focus (as a phone's does) holds the count for as long as it is open.
    static constexpr float REVIEW_WAIT_LIMIT = 5.0f;

    /// Least shadow draw distance the match scene keeps.
    static constexpr float SHADOW_QUALITY_DISTANCE = 50.0f;

    enum class PlayingMode : int32_t { Setup = 0, Game = 1, Result = 2 };
    enum class EndReason : int32_t { None = 0, TimeUp = 1, NoSoldier = 2, NoTiles = 3 };

    /// One board cell as the rules see it.
    struct TileCell {
        ff::Ref<Tile> m_tile;
        ColorId m_colorId = ColorId::Neutral;  ///< the rule colour (the tile animates towards it)
        ff::Ref<Soldier> m_guardian;           ///< whose landing last claimed the cell
        Treasure m_treasure = Treasure::None;
    };

    /// A candidate landing cell for the computer opponent.
    struct Locatable {
        int32_t m_x = 0;
        int32_t m_y = 0;
        float m_evaluation = 0.0f;
    };

    using TileGrid = std::array<std::array<TileCell, GAME_FIELD_CELL_Z>, GAME_FIELD_CELL_X>;  // [x][z]

    // --- scene data (set by the scene builder before the component wakes) --------------------------------
    std::string m_tilePrefab = "Tile";
    std::string m_soldierPrefab = "Soldier";
    std::string m_jumpTargetPrefab = "JumpTarget";
    std::string m_bombermanPrefab = "Bomberman";
    std::string m_clockPrefab = "StopClock";
    std::array<std::string, 2> m_coinPrefabs = {"CoinBlue", "CoinRed"};
    std::array<ff::Ref<Catapult>, 2> m_catapults;
    OpponentsData m_opponentsData;

    // --- services ---------------------------------------------------------------------------------------
    /// The master of the loaded match scene (null between scenes and in worlds without one).
    static FlankfallMaster* Instance() { return SceneSingleton::Instance(); }
    /// True from 0.2 s after the start touch until the frame the end of the match is noticed.
    bool IsGamePlaying() const { return m_isGameWorking; }
    PlayingMode GetPlayingMode() const { return m_playingMode; }
    /// This frame's time step for the team; 0 while the team is paused.
    float DeltaTime(ColorId colorId) const;
    /// The same through the loaded master; the plain frame time of `world` without one.
    static float TeamDeltaTime(const ff::World& world, ColorId colorId);
    /// Freezes or releases one team (soldiers, catapult and marker).
    void SetTeamColorPause(ColorId colorId, bool isPause);
    bool IsTeamPaused(ColorId colorId) const {
        return size_t(Index(colorId)) < m_teamPauseFlag.size() && m_teamPauseFlag[size_t(Index(colorId))];
    }

    // --- board and rules --------------------------------------------------------------------------------
    /// The board's rule colours, guardians and tiles, indexed [column][row].
    TileGrid& GetTileCell() { return m_tileCellStatus; }
    const TileGrid& GetTileCell() const { return m_tileCellStatus; }
    /// The rule colour of a cell on the board (no range test: a cell off the grid is a caller's mistake,
    /// stopped in a debug build).
    ColorId GetTileColor(IVec2 location) const;
    /// World position of the centre of cell (x, y): (2x - 4, 0, 2y - 6). No range test.
    static ff::Vec3 GetTileLocation(int x, int y);
    /// The cell a point is over (height ignored), or none off the board.
    static std::optional<IVec2> GetWorldToTileLocation(ff::Vec3 point);
    /// A thrown soldier has landed: claims its cell and starts every flanked run. The claimed tile, or
    /// null when the soldier is off the board or the cell already had its colour.
    Tile* ReverseTile(ColorId newColorId, Soldier* newSoldier);
    /// The claim of ReverseTile once the landing cell is known: turns the cell to newColorId (with
    /// `newSoldier`, which may be null, as its guardian) unless it has that colour, then starts every run it
    /// closes. Tools and tests call it without a soldier.
    Tile* ClaimCell(ColorId newColorId, IVec2 cell, Soldier* newSoldier);
    /// Builds the 5 x 7 grid with a tile on each cell (setup does this; tests and benchmarks call it on a
    /// master whose lifecycle is not running).
    void BuildBoard();
    /// Sets one cell's colour directly (no release), then recounts. The cell is on the grid (checked in a
    /// debug build).
    void ReverseTileOne(ColorId newColorId, int locationX, int locationZ, ff::Vec3 axis);
    /// Recounts both teams' tiles, shows them on the gauge and ends the match by conquest.
    void UpdateTileScore();
    /// Every cell not of teamId, scored for the computer opponent (unsorted, column-major).
    std::vector<Locatable> CalcLocatable(ColorId teamId, float warlike) const;
    /// The same into `out` (cleared first), so a caller that keeps its list allocates nothing.
    void CalcLocatable(ColorId teamId, float warlike, std::vector<Locatable>& out) const;

    // --- spawners (at the world root) ---------------------------------------------------------------------
    /// A soldier of the team springing out of a captured tile: coloured, listed in its team, told it was
    /// born from a tile. Null when the template is missing.
    Soldier* PopupNewSoldierFromTile(ColorId newColorId, ff::Vec3 newPosition, ff::Quat newRotation);
    /// What a captured tile lets out besides a soldier, at the position: a bomb character (turned to face the
    /// camera), a stop clock of the team (its template's rotation kept) or one coin of the team's template.
    /// Null for Treasure::None or when the template is missing.
    ff::GameObject* PopupItemFromTile(Treasure item, ff::Vec3 newPosition, ColorId colorId);

    // --- teams ---------------------------------------------------------------------------------------------
    /// A soldier of `hisColor` died: leaves its team's list; the team's last one ends the match (NoSoldier)
    /// unless it has ended already. One that was not listed only writes "[Death Report] not included
    /// soldier.:{name}" to the debug log.
    void SubmitDeathReport(Soldier* soldier, ColorId hisColor);
    /// A soldier joined `newColorId`: leaves the other team's list (its last one ends the match) and is
    /// listed once in the new team.
    void ChangeSidesSoldier(Soldier* soldier, ColorId newColorId);
    /// That team's living soldiers (entries may have gone; skip them).
    std::vector<ff::Ref<Soldier>>& GetSoldierList(ColorId colorId) { return m_soldiersList[Index(colorId)]; }
    const std::vector<ff::Ref<Soldier>>& GetSoldierList(ColorId colorId) const {
        return m_soldiersList[size_t(Index(colorId))];
    }
    Catapult* GetCatapult(ColorId colorId) const;
    /// Where the team's soldiers queue to be thrown (empty without a catapult).
    LaunchPost GetLaunchPost(ColorId colorId) const;
    RagdollMaker* GetRagdollMaker() const;
    JumpTarget* GetJumpTarget(ColorId colorId) const;

    // --- read-outs (HUD, dump, tests) -----------------------------------------------------------------
    /// The rule colours as text: one string of 5 letters ('B', 'R', 'N') per row, row z = 0 first.
    std::vector<std::string> BoardRows() const;
    float timeLeft() const { return m_timeLeft; }
    EndReason endReason() const { return m_endReason; }
    ColorId winner() const { return m_winnerColorId; }
    const std::array<int, 2>& tileScore() const { return m_tileScore; }
    const OpponentsParam& opponentsParam() const { return m_opponentsParam; }
    static int WinningCount() { return ms_winningCount; }
    /// Store reviews requested since the application started.
    static int ReviewRequests() { return ms_reviewRequests; }
    /// Tests and tools: starts a run of the app afresh (win count and review requests back to 0).
    static void ResetRunCounters() {
        ms_winningCount = 0;
        ms_reviewRequests = 0;
    }
    /// The winners dance while this is true (result phase).
    bool IsDancing() const { return m_danceRoutine.IsRunning(); }

    // --- component callbacks -------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    ff::Routine CoModeSetup();
    ff::Routine CoModeGame();
    ff::Routine CoModeResult();
    ff::Routine CoLetsDance();
    ff::Routine CoReverseTiles(ColorId colorId, int startX, int startZ, IVec2 searchDir);
    int estimateScore(ColorId colorId, int startX, int startZ, IVec2 searchDir) const;
    /// Sets the end once: later reasons do not replace the first.
    void setEnd(EndReason reason, ColorId winner);
    /// Fills the --dump fields this master owns.
    void fillState(nlohmann::json& ioState) const;
    void applyOpponent();
    ff::Random& random();

    // the catapults and markers (FlankfallMasterMarkers.cpp)
    void createJumpTargets();
    void pauseTeam(ColorId colorId, bool isPause);
    void fillMarkers(nlohmann::json& ioState) const;
    // the teams (FlankfallMasterTeams.cpp)
    void placeStartingSoldiers();
    void danceWinners();
    void pauseSoldiers(ColorId colorId, bool isPause);
    void fillUnits(nlohmann::json& ioState) const;
    static ff::Vec3 soldierPosition(Soldier* soldier);
    static bool guardianAlive(const TileCell& cell);
    static void setGuardian(TileCell& cell, Soldier* soldier);
    ff::GameObject* instantiateKeepingRotation(const std::string& prefab, ff::Vec3 position);

    PlayingMode m_playingMode = PlayingMode::Setup;
    bool m_isGameWorking = false;
    ff::Ref<JumpTargetController> m_jumpTargetController;
    ff::Ref<EnemyAI> m_enemyAI;
    ff::Ref<RagdollMaker> m_ragdollMaker;
    std::array<ff::Ref<JumpTarget>, 2> m_jumpTargets;
    std::array<std::vector<ff::Ref<Soldier>>, 3> m_soldiersList;
    std::vector<ff::Ref<Soldier>> m_walkCopy;  // the copy a walk over a team list goes through, kept between walks
    std::array<float, 3> m_teamDeltaTime{};
    std::array<bool, 3> m_teamPauseFlag{};
    std::array<int, 2> m_tileScore{};
    OpponentsParam m_opponentsParam;
    TileGrid m_tileCellStatus;
    float m_timeLeft = GAME_PLAY_TIME;
    static inline int ms_winningCount = 0;
    static inline int ms_reviewRequests = 0;
    ff::RoutineHandle m_danceRoutine;
    bool m_hasFocus = true;
    EndReason m_endReason = EndReason::None;
    ColorId m_winnerColorId = ColorId::Neutral;
    std::array<IVec2, 8> m_searchDirection = {
        IVec2{-1, 0}, IVec2{1, 0}, IVec2{0, -1}, IVec2{0, 1}, IVec2{-1, -1}, IVec2{1, -1}, IVec2{-1, 1}, IVec2{1, 1}};
};

}  // namespace Flankfall
