#pragma once
// The bomb character: a round black bomb on little legs that a captured tile may release. It rises out of
// the tile, drops onto the board, counts down ten seconds of game time on a floating number with a ticking
// sound, then blows up: every soldier within 4 units takes a full life of damage and every claimed tile
// within 4 units turns back to neutral. It belongs to no team; blows push it about. The rise is the items'
// TileRise; the tick and the blasts are match events (match/MatchEvents.h) that the sound controller and
// the effects bank answer.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "units/BlowTarget.h"
#include "platform/scene/Ref.h"
#include "units/AttackId.h"

#include <vector>

namespace ff {
class Animator;
class GameObject;
class Rigidbody;
class TextMesh;
}  // namespace ff

namespace Flankfall {

class Bomberman : public ff::Component, public BlowTarget {
public:
    /// Length of the countdown, in seconds of game time.
    static constexpr float TIMER = 10.0f;
    /// The rise out of the tile: seconds, and the world height it ends at.
    static constexpr float RISE_TIME = 0.35f;
    static constexpr float RISE_HEIGHT = 2.0f;
    /// The blast: radius around the bomb (world units), damage (a fresh soldier's whole life) and push.
    static constexpr float BLAST_RADIUS = 4.0f;
    static constexpr float BLAST_DAMAGE = 10.0f;
    static constexpr float BLAST_FORCE = 2.0f;
    /// Seconds between the second explosion effect and the blast.
    static constexpr float BLAST_DELAY = 0.05f;
    /// Lifetime (seconds) and scale of the two explosion effects.
    static constexpr float EXPLOSION_LIFETIME = 3.0f;
    static constexpr float EXPLOSION_SCALE = 2.0f;
    /// A blow's push is scaled by this before it reaches the body.
    static constexpr float PUSH_SCALE = 0.2f;
    /// A bomb that has fallen below this height (off the board, into the sea) is removed: it can never land
    /// and count, so it would otherwise fall for the rest of the match.
    static constexpr float ABYSS_HEIGHT = -10.0f;
    /// Priority of the ticking sound.
    static constexpr int TIMER_SOUND_PRIORITY = 3;

    /// The attack id every blast hands its victims: a soldier with several colliders in the sphere is hurt
    /// once. It is negative, so no fight serial (they count up from 1) can ever equal it and make a soldier
    /// that once took that blow shrug off the blast.
    static constexpr int BLAST_ATTACK_ID = BOMB_BLAST_ATTACK_ID;

    // --- scene data --------------------------------------------------------------------------------------
    /// The floating number that shows the seconds left.
    ff::Ref<ff::TextMesh> m_textTimer;

    /// Id of the animation trigger "damage".
    const int ANIM_TRIGGER_DAMAGE;

    Bomberman();

    /// A blow hit the bomb: pushes it along `forceDir` by `forceValue` x 0.2 (an impulse) and plays its
    /// "damage" reaction. Nothing for a `forceValue` of 0 or less.
    void PutDamage(ff::Vec3 forceDir, float forceValue) override;
    /// Shows the seconds left with one decimal ("10.0", "9.9", ... "0.0").
    void setTimerText();

    /// Rise (kinematic, 0.35 s, up to height 2), then drop under physics until the bomb rests on the ground
    /// or a tile; then the countdown starts. A bomb that falls past ABYSS_HEIGHT instead is destroyed.
    ff::Routine CoUpdate_BornFromTile();
    /// Countdown with the looping tick, then the two explosion effects a frame apart and the blast; the bomb
    /// is destroyed after it.
    ff::Routine CoUpdate_Idle();
    /// Freezes the bomb (no rise, no countdown, no tick, no blast) from the frame play stops.
    ff::Routine CoObserveGamePlaying();

    // --- read-outs (tests, the state dump) --------------------------------------------------------------
    float LifeTime() const { return m_lifeTime; }
    bool IsCountDown() const { return m_isCountDown; }
    /// Serial of the ticking sound, -1 while none plays.
    int SeId() const { return m_seId; }
    /// Ground and tile objects the bomb touches now.
    size_t OnGroundCount() const { return m_onGroundList.size(); }

    /// The axis a neutralised tile turns about: the horizontal perpendicular of the direction from the bomb
    /// to the tile, snapped to the nearest of the eight compass directions (diagonals as (±0.707, 0, ±0.707)).
    /// `dir` is the normalised direction from the bomb to the tile.
    static ff::Vec3 SnapTurnAxis(ff::Vec3 dir);

    void Start() override;
    void OnCollisionEnter(const ff::Collision& collision) override;
    void OnCollisionExit(const ff::Collision& collision) override;

private:
    void explode();
    void stopTimerSound();

    ff::Ref<ff::Rigidbody> m_rigidbody;
    ff::Ref<ff::Animator> m_animator;
    float m_lifeTime = TIMER;
    bool m_isCountDown = false;
    int m_seId = -1;
    std::vector<ff::Ref<ff::GameObject>> m_onGroundList;
};

}  // namespace Flankfall
