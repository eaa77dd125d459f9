#include "presentation/stage/GameCamera.h"

#include "match/MatchEvents.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Flankfall {

namespace {

// the result camera: a Blue win takes the winner's view, a loss or a draw the loser's
void onResultDance(MatchEvent::ResultDance& e) {
    ff::Camera* camera = ff::Camera::Main(e.world);
    GameCamera* gameCamera = camera ? camera->gameObject().GetComponent<GameCamera>() : nullptr;
    if (!gameCamera) return;
    if (e.winner == ColorId::Blue) {
        gameCamera->StartWinnerCamera();
    } else {
        gameCamera->StartLoserCamera();
    }
}

}  // namespace

void GameCamera::Awake() { Listen<MatchEvent::ResultDance, onResultDance>(); }

void GameCamera::StartWinnerCamera() { StartRoutine(CoCameraWork(m_winnerData)); }

void GameCamera::StartLoserCamera() { StartRoutine(CoCameraWork(m_loserData)); }

ff::Routine GameCamera::CoCameraWork(Data data) {
    ff::Transform& tr = transform();
    const ff::Vec3 startPosition = tr.position();
    const ff::Quat startRotation = tr.rotation();
    // the data is scene content: too few angles hold still, a cycle of 0 or less does not sway
    const ff::Quat q0 = data.m_angle.empty() ? startRotation : ff::EulerDegrees(data.m_angle[0]);
    const ff::Quat q1 = data.m_angle.size() < 2 ? q0 : ff::EulerDegrees(data.m_angle[1]);
    const bool sways = data.m_cycleTime > 0.0f && std::isfinite(data.m_cycleTime);
    float elapsed = 0.0f;
    for (;;) {
        elapsed += time().deltaTime();
        const float ease = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * std::clamp(elapsed / MOVE_TIME, 0.0f, 1.0f));
        float phase = 0.5f;
        if (sways) {
            const double t = time().realtimeSinceStartup();
            phase = float(0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * t / double(data.m_cycleTime)));
        }
        const ff::Quat sway = glm::slerp(q0, q1, phase);
        tr.SetPositionAndRotation(glm::mix(startPosition, data.m_position, ease), glm::slerp(startRotation, sway, ease));
        co_await ff::NextFrame{};
    }
}

}  // namespace Flankfall
