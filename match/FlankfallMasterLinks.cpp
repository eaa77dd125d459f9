// The master's calls into the other match objects: HUD, sound, camera, catapults, markers and soldiers.
// Each call skips what the loaded scene does not have, so a bare scene (tests, tools) still plays.

#include "match/FlankfallMaster.h"

#include "launch/Catapult.h"
#include "launch/EnemyAI.h"
#include "launch/JumpTarget.h"
#include "launch/JumpTargetController.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "presentation/GameCamera.h"
#include "presentation/OpponentsName.h"
#include "presentation/PowerGaugeUI.h"
#include "presentation/ResultUI.h"
#include "presentation/SoundController.h"
#include "presentation/TimerUI.h"
#include "units/RagdollMaker.h"

#include <nlohmann/json.hpp>

namespace Flankfall {

// Must run before createJumpTargets, which links the markers to these components and skips the
// ones that are null.
void FlankfallMaster::fetchOwnComponents() {
    m_jumpTargetController = gameObject().GetComponent<JumpTargetController>();
    m_enemyAI = gameObject().GetComponent<EnemyAI>();
    m_ragdollMaker = gameObject().GetComponent<RagdollMaker>();
}

void FlankfallMaster::createSoundController() { ProjectName::SoundController::Create(world()); }

void FlankfallMaster::raiseShadowDistance() {
    ff::RenderSettings& render = world().renderSettings();
    // Only ever raises the distance: 30 becomes 50, while 80 stays as it is.
    if (render.shadowDistance < SHADOW_QUALITY_DISTANCE) render.shadowDistance = SHADOW_QUALITY_DISTANCE;
}

// Makes one marker for Blue (0) and one for Red (1) under the master. Each is linked to its team's
// catapult; Blue's also goes to the JumpTargetController and Red's to the EnemyAI.
// fetchOwnComponents and applyOpponent must have run first.
void FlankfallMaster::createJumpTargets() {
    for (int c = 0; c < 2; ++c) {
        ff::GameObject* object = world().Instantiate(m_jumpTargetPrefab, ff::Vec3(0.0f), ff::Quat(1, 0, 0, 0),
                                                     &transform());
        JumpTarget* target = object ? object->GetComponent<JumpTarget>() : nullptr;
        // Stored before the null test, so a marker that could not be made is recorded as null, and
        // pauseTeam, GetJumpTarget and fillMarkers can all tell.
        m_jumpTargets[size_t(c)] = target;
        if (!target) continue;
        target->SetColorId(ColorId(c));
        if (Catapult* catapult = m_catapults[size_t(c)].get()) catapult->LinkJumpTarget(target);
    }
    // a missing marker is skipped rather than linked as nothing
    JumpTargetController* controller = m_jumpTargetController.get();
    if (controller && m_jumpTargets[0]) controller->LinkJumpTarget(m_jumpTargets[0].get());
    if (EnemyAI* ai = m_enemyAI.get()) {
        if (m_jumpTargets[1]) ai->LinkJumpTarget(m_jumpTargets[1].get());
        // an empty ladder hands the computer nothing, so it keeps its own defaults
        ai->SetOpponentsParam(m_opponentsData.data.empty() ? nullptr : &m_opponentsParam);
    }
}

void FlankfallMaster::showTime() {
    if (TimerUI* timer = m_timerUI.get()) timer->SetTime(m_timeLeft);
}

void FlankfallMaster::showScore() {
    if (PowerGaugeUI* gauge = m_powerGaugeUI.get()) gauge->SetScore(m_tileScore[0], m_tileScore[1]);
}

// Puts the HUD in its state before play. The result panel stays hidden until showResult switches
// it on, and the touch prompt until CoModeGame asks for it.
void FlankfallMaster::prepareHud() {
    if (ResultUI* result = m_resultUI.get()) result->gameObject().SetActive(false);
    showTouchPrompt(false);
    if (OpponentsName* name = m_opponentsNameUI.get()) name->SetName(m_opponentsParam.nameText, m_opponentsParam.flagImage);
}

void FlankfallMaster::showTouchPrompt(bool shown) {
    if (ff::GameObject* prompt = m_touchToStartText.get()) prompt->SetActive(shown);
}

void FlankfallMaster::startOpponentNameLeave() {
    OpponentsName* name = m_opponentsNameUI.get();
    if (!name) return;
    // The goal is half the canvas plus the box's anchored position: on a 720 x 1280 canvas, a box
    // at (100, 50) gives (460, 690). Without a gauge or a box, the name heads for the middle of
    // the canvas.
    ff::Vec2 goal = m_canvasSize * 0.5f;
    if (PowerGaugeUI* gauge = m_powerGaugeUI.get()) {
        if (ff::RectTransform* box = gauge->GetRightBoxTr()) goal += box->anchoredPosition();
    }
    // Started on the name's own component and not awaited, so CoModeGame carries on while the
    // animation plays.
    name->StartRoutine(name->CoLeaveAnim(goal));
}

void FlankfallMaster::playGameStartSound() {
    if (ProjectName::SoundController* sound = ProjectName::SoundController::Instance()) sound->Play(ProjectName::SEID::GameStart, 3, 1.0f, 0.0f);
}

void FlankfallMaster::playGameEndSound() {
    if (ProjectName::SoundController* sound = ProjectName::SoundController::Instance()) sound->Play(ProjectName::SEID::GameEnd, 3, 1.0f, 0.0f);
}

void FlankfallMaster::playYouLoseSound() {
    if (ProjectName::SoundController* sound = ProjectName::SoundController::Instance()) sound->Play(ProjectName::SEID::YouLose, 3, 1.0f, 0.5f);
}

// Relies on m_winnerColorId, m_endReason and m_tileScore being final, which is why CoModeResult
// calls it only after the clock loop has seen the end.
void FlankfallMaster::showResult() {
    ResultUI* result = m_resultUI.get();
    if (!result) return;
    result->gameObject().SetActive(true);
    result->SetResult(m_winnerColorId, m_endReason, m_tileScore);
}

// A draw arrives here as blueWon = false and gets the loser camera, although the losing sound is
// kept for a Red win.
void FlankfallMaster::startResultCamera(bool blueWon) {
    ff::Camera* camera = ff::Camera::Main(world());
    GameCamera* gameCamera = camera ? camera->gameObject().GetComponent<GameCamera>() : nullptr;
    if (!gameCamera) return;
    if (blueWon) {
        gameCamera->StartWinnerCamera();
    } else {
        gameCamera->StartLoserCamera();
    }
}

// Called by SetTeamColorPause only when the flag really changes, so each object is told once per
// change.
void FlankfallMaster::pauseTeam(ColorId colorId, bool isPause) {
    pauseSoldiers(colorId, isPause);
    const size_t team = size_t(Index(colorId));
    // Neutral (2) may have its soldiers paused, but the catapult and marker tables hold only Blue
    // and Red, so reading on would go past their end.
    if (team >= 2) return;
    if (Catapult* catapult = m_catapults[team].get()) catapult->SetGamePause(isPause);
    if (JumpTarget* target = m_jumpTargets[team].get()) target->SetGamePause(isPause);
}

Catapult* FlankfallMaster::GetCatapult(ColorId colorId) const {
    // Neutral and COUNT fall outside the table of two and give null, just as a team without a
    // catapult does; callers have to test the result.
    const size_t team = size_t(Index(colorId));
    return team < m_catapults.size() ? m_catapults[team].get() : nullptr;
}

// Null for both teams until createJumpTargets has run during setup, and for colours other than
// Blue and Red.
JumpTarget* FlankfallMaster::GetJumpTarget(ColorId colorId) const {
    const size_t team = size_t(Index(colorId));
    return team < m_jumpTargets.size() ? m_jumpTargets[team].get() : nullptr;
}

void FlankfallMaster::fillMarkers(nlohmann::json& ioState) const {
    nlohmann::json markers = nlohmann::json::object();
    for (int c = 0; c < 2; ++c) {
        const JumpTarget* target = m_jumpTargets[size_t(c)].get();
        if (!target) {
            // Written as an explicit null, so the dump has both the "Blue" and "Red" keys whether
            // or not the markers exist.
            markers[ToString(ColorId(c))] = nullptr;
            continue;
        }
        const ff::Vec3 p = target->GetTargetPosition();
        markers[ToString(ColorId(c))] = {{"active", target->IsActive()}, {"x", p.x}, {"y", p.y}, {"z", p.z}};
    }
    ioState["markers"] = std::move(markers);
}

}  // namespace Flankfall
