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

void GameCamera::Awake() {
    RegisterInstance(this);
    Listen<MatchEvent::ResultDance, onResultDance>();
}

void GameCamera::StartWinnerCamera() {
    stopShake();
    m_moving = true;
    StartRoutine(CoCameraWork(m_winnerData));
}

void GameCamera::StartLoserCamera() {
    stopShake();
    m_moving = true;
    StartRoutine(CoCameraWork(m_loserData));
}

void GameCamera::Shake(float amplitude, float seconds) {
    if (m_moving || !(amplitude > 0.0f) || !(seconds > 0.0f)) return;
    // the stronger of the running jolt (what is left of it) and the new one
    const float left = m_shakeLength > 0.0f ? m_shakeAmplitude * m_shakeLeft / m_shakeLength : 0.0f;
    if (left >= amplitude && m_shakeLeft >= seconds) return;
    m_shakeAmplitude = std::max(amplitude, left);
    m_shakeLength = std::max(seconds, m_shakeLeft);
    m_shakeLeft = m_shakeLength;
}

ff::Vec3 GameCamera::ShakeAt(float amplitude, float seconds, float elapsed) {
    if (!(seconds > 0.0f) || !(elapsed < seconds) || elapsed < 0.0f) return ff::Vec3(0.0f);
    const float fade = 1.0f - elapsed / seconds;
    const float a = amplitude * fade * fade;
    // fixed frequencies (Hz) and phases: the same jolt every time, nothing drawn from a random stream
    constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
    return a * ff::Vec3(std::sin(TAU * 23.0f * elapsed + 0.3f), 0.8f * std::sin(TAU * 29.0f * elapsed + 1.9f),
                        0.3f * std::sin(TAU * 17.0f * elapsed + 4.1f));
}

void GameCamera::LateUpdate() {
    ff::Transform& tr = transform();
    // the still pose: ours from last frame unless something else placed the camera since
    const ff::Vec3 still = tr.position() == m_written ? tr.position() - m_applied : tr.position();
    if (m_shakeLeft <= 0.0f) {
        if (m_applied != ff::Vec3(0.0f)) tr.SetPosition(still);
        m_applied = ff::Vec3(0.0f);
        m_written = tr.position();
        return;
    }
    m_shakeLeft = std::max(0.0f, m_shakeLeft - time().deltaTime());
    const ff::Vec3 local = ShakeAt(m_shakeAmplitude, m_shakeLength, m_shakeLength - m_shakeLeft);
    m_applied = tr.right() * local.x + tr.up() * local.y + tr.forward() * local.z;
    tr.SetPosition(still + m_applied);
    m_written = tr.position();
}

void GameCamera::stopShake() {
    ff::Transform& tr = transform();
    if (m_applied != ff::Vec3(0.0f) && tr.position() == m_written) tr.SetPosition(tr.position() - m_applied);
    m_applied = ff::Vec3(0.0f);
    m_written = tr.position();
    m_shakeLeft = 0.0f;
}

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
