// The master's lifecycle: setup (board, teams, markers, opponent), the game (starting tiles, start gate,
// the clock) and the result (dance, exit gate, review prompt, reload). What the HUD, the sound and the
// camera make of it they hear through the match's events (MatchEvents.h).

#include "match/FlankfallMaster.h"

#include "framework/FadeManager.h"
#include "framework/InputManager.h"
#include "framework/SceneNames.h"
#include "match/MatchEvents.h"
#include "match/Tile.h"
#include "persistence/GameAnalytics.h"
#include "persistence/GameSaveData.h"
#include "persistence/LocalSaveData.h"
#include "persistence/MatchRecord.h"
#include "persistence/ReviewManager.h"
#include "platform/app/Session.h"
#include "platform/random/Random.h"
#include "platform/scene/World.h"
#include "units/RagdollMaker.h"
#include "launch/EnemyAI.h"
#include "launch/JumpTargetController.h"

#include <nlohmann/json.hpp>

#include <numeric>

namespace Flankfall {

namespace {

// The first touch's sample when it is in the frame the finger came down, else null.
const BaseSystem::TouchInfo* beganTouch() {
    const BaseSystem::InputManager* input = BaseSystem::InputManager::instance();
    if (!input) return nullptr;
    const BaseSystem::TouchInfo* info = input->GetTouchInfo(0);
    return info && info->state() == BaseSystem::TouchState::Began ? info : nullptr;
}

}  // namespace

float FlankfallMaster::DeltaTime(ColorId colorId) const { return m_teamDeltaTime[size_t(Index(colorId))]; }

void FlankfallMaster::Awake() {
    RegisterInstance(this);
    // The callback captures this, so OnDestroy has to clear it before the master is gone.
    if (ff::Session* session = world().Get<ff::Session>())
        session->SetStateSource(this, [this](nlohmann::json& state) { fillState(state); });
}

void FlankfallMaster::OnDestroy() {
    if (ff::Session* session = world().Get<ff::Session>()) session->ClearStateSource(this);
    UnregisterInstance();
}

void FlankfallMaster::Start() {
    BaseSystem::FadeManager::Create(world());
    m_jumpTargetController = gameObject().GetComponent<JumpTargetController>();
    m_enemyAI = gameObject().GetComponent<EnemyAI>();
    m_ragdollMaker = gameObject().GetComponent<RagdollMaker>();
    for (auto& list : m_soldiersList) {
        list.clear();
        list.reserve(64);
    }
    m_teamPauseFlag = {false, false, false};
    Publish(MatchEvent::MatchSetup{world()});
    ff::RenderSettings& render = world().renderSettings();
    if (render.shadowDistance < SHADOW_QUALITY_DISTANCE) render.shadowDistance = SHADOW_QUALITY_DISTANCE;
    StartRoutine(CoModeSetup());
}

void FlankfallMaster::Update() {
    const float dt = time().deltaTime();
    // The steps are stored once per frame, so a change made by SetTeamColorPause shows in
    // DeltaTime only after the next Update.
    for (size_t i = 0; i < m_teamDeltaTime.size(); ++i) m_teamDeltaTime[i] = m_teamPauseFlag[i] ? 0.0f : dt;
}

ff::Routine FlankfallMaster::CoModeSetup() {
    m_playingMode = PlayingMode::Setup;
    if (auto* fade = BaseSystem::FadeManager::instance()) fade->FadeOut(0.0f);
    co_await ff::NextFrame{};

    ProjectName::GameSaveData::Create(world());
    Publish(MatchEvent::MatchSetup{world()});  // a sound controller lost since the start is made again
    BuildBoard();
    co_await ff::NextFrame{};

    placeStartingSoldiers();
    applyOpponent();
    createJumpTargets();

    m_timeLeft = GAME_PLAY_TIME;
    Publish(MatchEvent::ClockTicked{m_timeLeft});
    UpdateTileScore();
    Publish(MatchEvent::MatchPrepared{m_opponentsParam});
    StartRoutine(CoModeGame());
}

void FlankfallMaster::BuildBoard() {
    for (int x = 0; x < GAME_FIELD_CELL_X; ++x) {
        for (int z = 0; z < GAME_FIELD_CELL_Z; ++z) {
            TileCell& cell = m_tileCellStatus[size_t(x)][size_t(z)];
            // Drops any colour, guardian and treasure from earlier use, so the cell is Neutral
            // even if no tile can be made for it.
            cell = TileCell{};
            ff::GameObject* object = world().Instantiate(m_tilePrefab, GetTileLocation(x, z), ff::Quat(1, 0, 0, 0),
                                                         &transform());
            Tile* tile = object ? object->GetComponent<Tile>() : nullptr;
            if (!tile) continue;  // the rules still run on the bare grid
            tile->SetLocation(x, z);
            object->transform().SetPosition(GetTileLocation(x, z));
            cell.m_tile = tile;
        }
    }
}

void FlankfallMaster::applyOpponent() {
    // an empty list keeps the defaults rather than taking a remainder by zero
    const auto& list = m_opponentsData.data;
    // The win count wraps around the list: with 5 opponents, 0 wins picks entry 0 and 6 wins picks
    // entry 1. The count is static and outlives the scene reload, which is how the next match
    // moves up the ladder.
    if (!list.empty()) m_opponentsParam = list[size_t(ms_winningCount) % list.size()];
}

ff::Routine FlankfallMaster::CoModeGame() {
    m_playingMode = PlayingMode::Game;
    if (auto* fade = BaseSystem::FadeManager::instance()) fade->FadeIn(0.5f);
    co_await ff::Seconds{0.5f};

    // four distinct starting cells, Blue, Red, Blue, Red; the end the first one would cause is cleared
    std::vector<int> cells(GAME_FIELD_CELL_X * GAME_FIELD_CELL_Z);
    std::iota(cells.begin(), cells.end(), 0);
    for (int i = 0; i < 4; ++i) {
        const size_t pick = size_t(random().Range(0, int(cells.size())));
        const int n = cells[pick];
        ReverseTileOne(ColorId(i % 2), n % GAME_FIELD_CELL_X, n / GAME_FIELD_CELL_X, ff::Vec3(1, 0, 0));
        cells.erase(cells.begin() + std::ptrdiff_t(pick));
        m_endReason = EndReason::None;
        m_winnerColorId = ColorId::COUNT;
    }
    co_await ff::Seconds{0.5f};

    Publish(MatchEvent::TouchPrompt{true});
    co_await ff::Seconds{0.5f};

    while (!beganTouch()) co_await ff::NextFrame{};

    ProjectName::GameAnalytics::GameStarted(world());
    Publish(MatchEvent::MatchStarted{});
    Publish(MatchEvent::TouchPrompt{false});
    co_await ff::Seconds{0.2f};

    m_isGameWorking = true;
    for (;;) {
        if (m_endReason != EndReason::None) {
            m_isGameWorking = false;
            Publish(MatchEvent::PlayStopped{});
            StartRoutine(CoModeResult());
            co_return;
        }
        m_timeLeft -= time().deltaTime();  // the clock runs through a team's pause
        Publish(MatchEvent::ClockTicked{m_timeLeft});
        if (m_timeLeft <= 0.0f) {
            const ColorId winner = m_tileScore[0] > m_tileScore[1]   ? ColorId::Blue
                                   : m_tileScore[1] > m_tileScore[0] ? ColorId::Red
                                                                     : ColorId::Neutral;
            setEnd(EndReason::TimeUp, winner);
        }
        co_await ff::NextFrame{};
    }
}

ff::Routine FlankfallMaster::CoModeResult() {
    m_playingMode = PlayingMode::Result;
    // counted before the panel, which shows the record with this match
    using ProjectName::MatchRecord::Outcome;
    ProjectName::MatchRecord::Record(m_winnerColorId == ColorId::Blue  ? Outcome::Won
                                     : m_winnerColorId == ColorId::Red ? Outcome::Lost
                                                                       : Outcome::Drawn);
    // the record goes to disk now, not at quit: a crash, a kill or a flat battery later must not take it
    if (KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance()) store->Save();
    Publish(MatchEvent::MatchEnded{m_winnerColorId, m_endReason, m_tileScore});
    co_await ff::Seconds{0.5f};

    m_danceRoutine = StartRoutine(CoLetsDance());
    // the count, the event and the ladder stand on their own; only the camera move needs a camera
    const bool blueWon = m_winnerColorId == ColorId::Blue;
    if (blueWon) ++ms_winningCount;
    ProjectName::GameAnalytics::GameFinished(world(), blueWon);
    Publish(MatchEvent::ResultDance{world(), m_winnerColorId});
    if (ff::Session* session = world().Get<ff::Session>()) session->ReportMatchResult();

    while (!beganTouch()) co_await ff::NextFrame{};

    if (blueWon && ms_winningCount == 3) {
        ProjectName::ReviewManager& review = gameObject().AddComponent<ProjectName::ReviewManager>();
        ++ms_reviewRequests;
        ff::Ref<ProjectName::ReviewManager> handle(&review);
        // a store that never answers must not hold the player here; the time its card has the focus is its own
        float waited = 0.0f;
        while (handle && !handle->IsEnd() && waited < REVIEW_WAIT_LIMIT) {
            co_await ff::NextFrame{};
            if (m_hasFocus) waited += time().unscaledDeltaTime();
        }
    }

    if (auto* fade = BaseSystem::FadeManager::instance()) fade->FadeOut(0.5f);
    co_await ff::Seconds{0.75f};
    world().LoadScene(ProjectName::SceneNames::MATCH);
}

void FlankfallMaster::OnApplicationFocus(bool focused) {
    m_hasFocus = focused;
}

ff::Routine FlankfallMaster::CoLetsDance() {
    for (;;) {
        danceWinners();
        co_await ff::Seconds{0.5f};
    }
}

void FlankfallMaster::SetTeamColorPause(ColorId colorId, bool isPause) {
    const size_t i = size_t(Index(colorId));
    if (i >= m_teamPauseFlag.size() || m_teamPauseFlag[i] == isPause) return;
    m_teamPauseFlag[i] = isPause;
    pauseTeam(colorId, isPause);
    Publish(MatchEvent::TeamFrozen{colorId, isPause});
}

ff::Random& FlankfallMaster::random() { return world().random(ff::Stream::Board); }

}  // namespace Flankfall
