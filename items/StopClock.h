#pragma once
// The stop clock: a dial with a sweeping hand that a tile captured by Blue may release. It rises out of the
// tile to height 4, freezes the other team for 3 seconds of game time (its soldiers, its catapult and its
// landing marker, through the master's team pause) while the hand makes one turn, then spins, shrinks and
// vanishes. Clocks running at the same time share the master's one pause flag per team.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>

namespace ff {
class GameObject;
}

namespace Flankfall {

class StopClock : public ff::Component {
public:
    /// Length of the freeze, in seconds of game time.
    static constexpr float COUNTDOWN_TIME = 3.0f;
    /// The rise: seconds, and the world height the clock hangs at.
    static constexpr float RISE_TIME = 0.35f;
    static constexpr float RISE_HEIGHT = 4.0f;
    /// The vanishing: seconds, and the spin about the clock's up axis in degrees per second (8 turns).
    static constexpr float DISAPPEAR_TIME = 0.35f;
    static constexpr float DISAPPEAR_SPIN = 2880.0f;

    // --- scene data --------------------------------------------------------------------------------------
    /// The hand; it turns about its local forward (z) axis, its rest orientation pointing at twelve.
    ff::Ref<ff::GameObject> m_handObj;
    /// Hand tint per ColorId: Blue, Red (the team colours, set by the template), Neutral.
    std::array<ff::Color, 3> m_handColorTable = {ff::Color(), ff::Color(), ff::Color::FromHex(0x3A3A3A)};

    /// The owning team (the tile's release sets it before the clock's first frame). Tints the hand when the
    /// hand has a renderer; otherwise only records the colour.
    void SetColorId(ColorId newColorId);
    ColorId GetColorId() const { return m_colorId; }

    /// Rise to height 4 over 0.35 s, then the countdown.
    ff::Routine CoUpdate_BornFromTile();
    /// Pauses the other team (Blue for a clock whose colour was never set), sweeps the hand once over 3 s of
    /// game time, releases the pause and starts the vanishing.
    ff::Routine CoUpdate_Countdown();
    /// Spins and flattens the clock over 0.35 s, then destroys it.
    ff::Routine CoUpdate_Disappear();

    /// True from the frame the clock pauses the other team until the frame it releases it.
    bool IsFreezing() const { return m_isFreezing; }

    void Start() override;

private:
    ColorId m_colorId = ColorId::Neutral;
    bool m_isFreezing = false;
};

}  // namespace Flankfall
