// The master's calls into the other match objects: HUD, sound, camera, catapults, markers and soldiers.
// Each call skips what the loaded scene does not have, so a bare scene (tests, tools) still plays.

#include "match/FlankfallMaster.h"

#include "launch/EnemyAI.h"
#include "platform/scene/World.h"
#include "units/RagdollMaker.h"

#include <nlohmann/json.hpp>

namespace Flankfall {

void FlankfallMaster::fetchOwnComponents() {
    m_enemyAI = gameObject().GetComponent<EnemyAI>();
    m_ragdollMaker = gameObject().GetComponent<RagdollMaker>();
}

void FlankfallMaster::createSoundController() {}

void FlankfallMaster::raiseShadowDistance() {
    ff::RenderSettings& render = world().renderSettings();
    if (render.shadowDistance < SHADOW_QUALITY_DISTANCE) render.shadowDistance = SHADOW_QUALITY_DISTANCE;
}

void FlankfallMaster::placeStartingSoldiers() {}

void FlankfallMaster::createJumpTargets() {
    // an empty ladder hands the computer nothing, so it keeps its own defaults
    if (EnemyAI* ai = m_enemyAI.get())
        ai->SetOpponentsParam(m_opponentsData.data.empty() ? nullptr : &m_opponentsParam);
}

void FlankfallMaster::showTime() {}

void FlankfallMaster::showScore() {}

void FlankfallMaster::prepareHud() { showTouchPrompt(false); }

void FlankfallMaster::showTouchPrompt(bool shown) {
    if (ff::GameObject* prompt = m_touchToStartText.get()) prompt->SetActive(shown);
}

void FlankfallMaster::startOpponentNameLeave() {}

void FlankfallMaster::playGameStartSound() {}

void FlankfallMaster::playGameEndSound() {}

void FlankfallMaster::playYouLoseSound() {}

void FlankfallMaster::showResult() {}

void FlankfallMaster::startResultCamera(bool blueWon) { (void)blueWon; }

void FlankfallMaster::danceWinners() {}

void FlankfallMaster::pauseTeam(ColorId colorId, bool isPause) {
    (void)colorId;
    (void)isPause;
}

void FlankfallMaster::fillUnitsAndMarkers(nlohmann::json& ioState) const { (void)ioState; }

}  // namespace Flankfall
