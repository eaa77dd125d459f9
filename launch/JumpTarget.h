#pragma once
// A team's landing marker: a tinted, pulsing disc lying just above the board where that side's next
// thrown soldier will land, with the flight arc (JumpLocus) drawn to it while it is shown. Moved by the
// player's aim control (Blue) or the computer opponent (Red); the master makes one per team.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>

namespace ff {
class Material;
}

namespace Flankfall {

class JumpLocus;

class JumpTarget : public ff::Component {
public:
    /// Height of the commanded position above the board, in world units.
    static constexpr float BASE_POSITION_Y = 0.03f;
    /// Period of the alpha pulse in seconds of game time, and its centre and swing.
    static constexpr float PULSE_PERIOD = 0.6f;
    static constexpr float PULSE_ALPHA_CENTRE = 0.5f;
    static constexpr float PULSE_ALPHA_SWING = 0.15f;
    /// Fraction of the remaining distance the shown marker closes each frame.
    static constexpr float SMOOTHING = 0.5f;
    /// Name of the parts of the mark that keep their own colour (not tinted, not pulsed).
    static constexpr const char* UNTINTED_PART = "Edge";
    /// Distance of the start position from the board's middle along z (one unit outside the range).
    static constexpr float EDGE_Z = 7.0f;

    // --- scene data ---------------------------------------------------------------------------------
    /// Tint per team, indexed by ColorId (Blue, Red, Neutral): the palette's marker shades, set by the template.
    std::array<ff::Color, 3> m_colors;
    /// Template the flight arc is built from.
    std::string m_jumpLocusPrefab = "JumpLocus";

    /// Sets the owning team. Must happen before the marker is first active (its first Activate).
    void SetColorId(ColorId colorId) { m_colorId = colorId; }
    ColorId colorId() const { return m_colorId; }
    /// The marker is shown and in use.
    bool IsActive() const { return m_isActive; }
    /// Hides the marker (its arc with it) and stops its per-frame step and routines.
    void Inactivate();
    /// Shows the marker at the middle of its side's board edge, (0, 0.03, -7) for Blue and (0, 0.03, 7)
    /// for Red, at once (no smoothing), and redraws a re-shown arc at once so no old arc flashes.
    void Activate();
    /// Moves the commanded position by `diff` (x along world x, y along world z), clamped per axis to the
    /// board's outermost cell centres. Ignored while the team is paused.
    void Move(ff::Vec2 diff);
    /// The marker's shown world position (smoothed; lags the commanded one). A throw goes here.
    ff::Vec3 GetTargetPosition() const;
    /// The commanded position the shown marker glides towards.
    ff::Vec3 commandedPosition() const { return m_position; }
    /// Freezes (true) or releases the marker: no pulse, no smoothing, no moves while paused.
    void SetGamePause(bool isPause) { m_isPause = isPause; }
    bool isPaused() const { return m_isPause; }
    /// The side has thrown: hides the arc after 0.5 s and the marker after 2.0 s of game time.
    void ReportLaunched();
    /// The after-throw reaction itself (ReportLaunched starts it on the marker).
    ff::Routine CoLaunchedReaction();

    JumpLocus* jumpLocus() const;
    ff::Color color() const { return m_color; }
    ff::Vec3 rangeMin() const { return m_rangeMin; }
    ff::Vec3 rangeMax() const { return m_rangeMax; }

    void Start() override;
    void Update() override;

private:
    ColorId m_colorId = ColorId::COUNT;
    ff::Material* m_material = nullptr;  ///< the marker renderer's own material instance
    ff::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    ff::Vec3 m_position{0.0f};
    ff::Vec3 m_rangeMin{0.0f};
    ff::Vec3 m_rangeMax{0.0f};
    ff::Ref<JumpLocus> m_jumpLocus;
    bool m_isActive = false;
    bool m_isPause = false;
};

}  // namespace Flankfall
