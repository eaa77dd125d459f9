#pragma once
// A team's landing marker: a solid mark with a pulsing tint lying just above the board where that side's
// next thrown soldier will land, with the flight arc (JumpLocus) drawn to it while it is shown and the cell
// the throw would claim framed on the board. Moved by the player's aim control (Blue) or the computer
// opponent (Red); the master makes one per team.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <array>
#include <optional>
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
    /// Parts drawn solid in the team's shade, and the outline drawn solid in a deeper one (OUTLINE_SHADE).
    static constexpr const char* SOLID_PART = "Dot";
    static constexpr const char* OUTLINE_PART = "Outline";
    static constexpr float OUTLINE_SHADE = 0.55f;
    /// The drawn mark (child of the marker), and the frame on the cell the throw would claim.
    static constexpr const char* MARK_PART = "Mark";
    static constexpr const char* AIM_CELL_PART = "AimCell";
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
    /// The cell a throw commanded now would be aimed at: the cell under the point it goes to (the shown
    /// position once this frame's easing is done, which is where the aim control's release reads it).
    std::optional<IVec2> AimedCell() const;
    /// The cell framed on the board now (none while the marker or its arc is hidden).
    std::optional<IVec2> HighlightedCell() const;
    /// Where the mark is drawn: the shown position kept over the board's cells, so the mark at the side's
    /// edge (one unit outside the movable range) sits on the edge cell instead of half off the board.
    ff::Vec3 DrawnMarkPosition() const;

    /// The side has thrown: hides the arc after 0.5 s and the marker after 2.0 s of game time.
    void ReportLaunched();
    /// The after-throw reaction runs: the marker is still shown but no longer aims a throw.
    bool IsLeaving() const { return m_isLeaving; }
    /// The after-throw reaction itself (ReportLaunched starts it on the marker).
    ff::Routine CoLaunchedReaction();

    JumpLocus* jumpLocus() const;
    ff::Color color() const { return m_color; }
    ff::Vec3 rangeMin() const { return m_rangeMin; }
    ff::Vec3 rangeMax() const { return m_rangeMax; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void placeMarkAndCell();

    ColorId m_colorId = ColorId::COUNT;
    ff::Material* m_material = nullptr;  ///< the marker renderer's own material instance
    ff::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    ff::Vec3 m_position{0.0f};
    ff::Vec3 m_rangeMin{0.0f};
    ff::Vec3 m_rangeMax{0.0f};
    ff::Ref<JumpLocus> m_jumpLocus;
    ff::Ref<ff::GameObject> m_mark;     ///< the drawn mark
    ff::Ref<ff::GameObject> m_aimCell;  ///< the frame on the aimed cell
    float m_markLift = 0.0f;            ///< the drawn mark's height over the marker
    float m_cellHeight = 0.0f;          ///< the frame's height over the marker's
    std::optional<IVec2> m_highlighted;
    bool m_isActive = false;
    bool m_isPause = false;
    bool m_isLeaving = false;
};

}  // namespace Flankfall
