#pragma once
// The match camera's end-of-match move: from wherever it stands it glides to a fixed place over 2.2 s,
// easing in and out, while its view sways slowly between two angles until the scene is reloaded. The main
// camera's GameCamera starts it when the match's result is staged (its event, MatchEvents.h).

#include "platform/math/Types.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <vector>

namespace Flankfall {

class GameCamera : public ff::Component {
public:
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
};

}  // namespace Flankfall
