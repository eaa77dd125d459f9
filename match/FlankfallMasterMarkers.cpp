// The master's catapults and landing markers: one marker per team handed to its catapult, Blue's to the
// player's aim control and Red's to the computer; a team's pause reaching them; their --dump read-out.
// Each call skips what the loaded scene does not have, so a bare scene (tests, tools) still plays.

#include "match/FlankfallMaster.h"

#include "launch/Catapult.h"
#include "launch/EnemyAI.h"
#include "launch/JumpTarget.h"
#include "launch/JumpTargetController.h"
#include "platform/scene/World.h"

#include <nlohmann/json.hpp>

namespace Flankfall {

void FlankfallMaster::createJumpTargets() {
    for (int c = 0; c < 2; ++c) {
        ff::GameObject* object = world().Instantiate(m_jumpTargetPrefab, ff::Vec3(0.0f), ff::Quat(1, 0, 0, 0),
                                                     &transform());
        JumpTarget* target = object ? object->GetComponent<JumpTarget>() : nullptr;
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

void FlankfallMaster::pauseTeam(ColorId colorId, bool isPause) {
    pauseSoldiers(colorId, isPause);
    const size_t team = size_t(Index(colorId));
    if (team >= 2) return;
    if (Catapult* catapult = m_catapults[team].get()) catapult->SetGamePause(isPause);
    if (JumpTarget* target = m_jumpTargets[team].get()) target->SetGamePause(isPause);
}

Catapult* FlankfallMaster::GetCatapult(ColorId colorId) const {
    const size_t team = size_t(Index(colorId));
    return team < m_catapults.size() ? m_catapults[team].get() : nullptr;
}

LaunchPost FlankfallMaster::GetLaunchPost(ColorId colorId) const {
    const Catapult* catapult = GetCatapult(colorId);
    if (!catapult) return {};
    return {&catapult->gameObject(), catapult->m_localBackPos};
}

JumpTarget* FlankfallMaster::GetJumpTarget(ColorId colorId) const {
    const size_t team = size_t(Index(colorId));
    return team < m_jumpTargets.size() ? m_jumpTargets[team].get() : nullptr;
}

void FlankfallMaster::fillMarkers(nlohmann::json& ioState) const {
    nlohmann::json markers = nlohmann::json::object();
    for (int c = 0; c < 2; ++c) {
        const JumpTarget* target = m_jumpTargets[size_t(c)].get();
        if (!target) {
            markers[ToString(ColorId(c))] = nullptr;
            continue;
        }
        const ff::Vec3 p = target->GetTargetPosition();
        markers[ToString(ColorId(c))] = {{"active", target->IsActive()}, {"x", p.x}, {"y", p.y}, {"z", p.z}};
    }
    ioState["markers"] = std::move(markers);
}

}  // namespace Flankfall
