#pragma once
// A coin: a gold disc with a team-coloured rim that a captured tile may release, two or three at a time. It
// pops up in a small arc in a random direction, drops onto the board and spins there; four times a second
// it offers itself to every living soldier of the other team, and the first such soldier that touches it
// changes sides to the coin's team and uses it up.

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"

namespace Flankfall {

class Soldier;

class Coin : public ff::Component {
public:
    /// Spin about the coin's up axis, degrees per second.
    static constexpr float ROTATION_SPEED = 360.0f;
    /// Seconds of luring time between two offers to the other team.
    static constexpr float TEMPTATION_CYCLE = 0.25f;
    /// The pop: seconds, the world height it reaches, and the range of its sideways speed (units/s).
    static constexpr float RISE_TIME = 0.35f;
    static constexpr float RISE_HEIGHT = 4.0f;
    static constexpr float POP_SPEED_MIN = 1.0f;
    static constexpr float POP_SPEED_MAX = 2.5f;
    /// A coin that falls below this height has left the board and is removed.
    static constexpr float REMOVE_HEIGHT = -5.0f;

    // --- scene data --------------------------------------------------------------------------------------
    /// The side the coin belongs to (each team's coin template sets it).
    ColorId m_colorId = ColorId::Blue;

    /// Pop up (kinematic, 0.35 s), then fall under physics sideways with the pop's speed; removes the coin
    /// once it is below height -5.
    ff::Routine CoUpdate_BornFromTile();

    /// Turns a soldier of the other team that touched the coin: it changes sides to the coin's team and the
    /// coin is destroyed. Soldiers of the coin's own team and dead ones are left alone. A soldier leaving a
    /// team that is frozen by a stop clock is released from the freeze, so it does not stand still for the
    /// rest of the match (its new team never unfreezes it). Returns whether the soldier was turned.
    bool Convert(Soldier& soldier);

    /// Luring is on (from the end of the pop).
    bool IsTemptation() const { return m_isTemptation; }
    /// Luring time gathered towards the next offer.
    float TemptationTime() const { return m_time; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const ff::Collision& collision) override;

private:
    void offerToEnemies();

    float m_time = 0.0f;
    bool m_isTemptation = false;
    bool m_isUsed = false;
};

}  // namespace Flankfall
