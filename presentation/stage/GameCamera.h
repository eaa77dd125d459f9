#pragma once
// The match camera's end-of-match move: from wherever it stands it glides to a fixed place over 2.2 s,
// easing in and out, while its view sways slowly between two angles until the scene is reloaded. The main
// camera's GameCamera starts it when the match's result is staged (its event, MatchEvents.h).
// During play a blast can shake it: a short, fading jolt laid over wherever the camera stands (its resting
// place or the sway), never during the result's move, which takes the camera from its unshaken pose.

#include "framework/SceneSingleton.h"
#include "platform/math/Types.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Flankfall {

class GameCamera : public ff::Component, public BaseSystem::SceneSingleton<GameCamera> {
public:
    /// The match camera of the loaded scene (the last one made), for what jolts it.
    static GameCamera* Instance() { return SceneSingleton::Instance(); }

    /// Seconds the glide to the data's position takes.
    static constexpr float MOVE_TIME = 2.2f;

    /// Where a camera move ends and how its view sways there.
    struct Data {
        ff::Vec3 m_position{0.0f};                ///< world position the camera moves to
        std::vector<ff::Vec3> m_angle{{}, {}};    ///< at least 2 Euler angles in degrees; the view sways 0 <-> 1
        float m_cycleTime = 4.0f;                 ///< seconds of one full sway (above 0)
    };

    Data m_winnerData;  ///< the view after a Blue win (scene data)
    Data m_loserData;   ///< the view after a Red win or a draw (scene data)

    /// Listens for the result of the match (once for the process).
    void Awake() override;

    /// Starts CoCameraWork(m_winnerData) / CoCameraWork(m_loserData) on this component.
    void StartWinnerCamera();
    void StartLoserCamera();

    /// Each frame without end: position = lerp(start, data.m_position, ease) with ease = 0.5 - 0.5 cos(pi *
    /// clamp(elapsed / 2.2, 0, 1)); rotation = slerp(start, sway, ease) with sway = slerp(q0, q1, 0.5 + 0.5 *
    /// sin(2 pi * t / m_cycleTime)), t the application's real time in seconds. elapsed counts game time.
    /// Data with fewer than two angles holds the first (or the start rotation) without a sway.
    ff::Routine CoCameraWork(Data data);

    /// A jolt of `amplitude` world units fading to nothing over `seconds`; a stronger or longer one already
    /// running is kept. Ignored once the result's move has begun.
    void Shake(float amplitude, float seconds);
    /// The offset laid over the camera this frame (zero when still).
    ff::Vec3 ShakeOffset() const { return m_applied; }
    bool IsShaking() const { return m_shakeLeft > 0.0f; }
    /// The shake's offset, in the camera's right / up / forward, `elapsed` seconds into a jolt of `amplitude`
    /// that lasts `seconds`: a few unrelated sines under a falling envelope, zero from `seconds` on.
    static ff::Vec3 ShakeAt(float amplitude, float seconds, float elapsed);

    void LateUpdate() override;

private:
    // takes the shake off the camera and forgets it (the result's move starts from the still pose)
    void stopShake();

    float m_shakeAmplitude = 0.0f;
    float m_shakeLength = 0.0f;
    float m_shakeLeft = 0.0f;
    bool m_moving = false;
    ff::Vec3 m_applied{0.0f};   // world offset laid on the camera in the last LateUpdate
    ff::Vec3 m_written{0.0f};   // the position written then, to tell whether someone moved the camera since
};

}  // namespace Flankfall
