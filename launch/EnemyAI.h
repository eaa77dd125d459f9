#pragma once
// The computer opponent: plays Red. It rates every cell with the master's evaluation, picks among the
// best as narrowly as its opponent is wise, steers Red's landing marker there and throws with Red's
// catapult, pausing between throws as long as its opponent is slow.

#include "match/FlankfallMaster.h"
#include "match/OpponentsData.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <optional>
#include <vector>

namespace ff {
class Random;
}

namespace Flankfall {

class Catapult;
class JumpTarget;

class EnemyAI : public ff::Component {
public:
    using Locatable = FlankfallMaster::Locatable;

    /// Speed of Red's marker while steering, in board units per second of Red's team time.
    static constexpr float TARGET_MOVE_SPEED = 10.0f;
    /// The marker counts as arrived within this distance (board units, horizontal).
    static constexpr float ARRIVAL_DISTANCE = 0.1f;
    /// The rectangle the marker can be commanded into (the outermost tile centres), world x and z.
    static constexpr float MARKER_RANGE_X = 4.0f;
    static constexpr float MARKER_RANGE_Z = 6.0f;
    /// The rectangle the fallback target is drawn from when no cell is a candidate.
    static constexpr float FALLBACK_RANGE_X = 5.0f;
    static constexpr float FALLBACK_RANGE_Z = 7.0f;

    /// Red's landing marker. Called by the master while setting the match up; hides the marker.
    void LinkJumpTarget(JumpTarget* jumpTarget);
    /// Tunes the opponent from its record (null keeps the earlier values, at first 33, 0 and 1):
    /// wise 0..1 -> m_wiseValue 33..1 (percent of the ranked list to pick from), warlike 0..1 ->
    /// m_warlikeValue 0..1500 (bonus for a guarded cell), agility 0..1 -> m_agilityAvalue 1..0.1
    /// (multiplier of every thinking pause), and the record's pauseScale multiplies those pauses once more
    /// (1 by default). Factors outside 0..1 are clamped, a pause scale to its range.
    void SetOpponentsParam(const OpponentsParam* param);
    /// One thinking pause in seconds of game time for a draw r (1..2 before choosing, 2..5 after a throw):
    /// r x m_agilityAvalue x the pause scale.
    float ThinkPause(float r) const { return r * m_agilityAvalue * m_pauseScale; }

    /// The throw loop: waits for play, then chooses, steers and throws until the match is over.
    /// Started when the component is first active.
    ff::Routine CoEnemyThinking();
    /// Stops every routine of this component once the match is no longer in play.
    ff::Routine CoObserveGameEnd();
    /// One steering run of the throw loop: moves the shown marker to targetPosition() at
    /// TARGET_MOVE_SPEED of Red's time, then commands the throw if the catapult is ready, and ends a
    /// frame later. Ends early if the marker or the master goes.
    ff::Routine CoSteerAndLaunch();
    /// Sets the point the next steering run heads for (the throw loop sets it from its choice).
    void SetTargetPosition(ff::Vec3 target) { m_targetPosition = target; }

    // --- the decision, usable without a scene (tests, benchmarks) ---------------------------------------
    /// Orders candidates best first. Two candidates whose evaluations differ by less than 1.0 compare
    /// equal; their order is left to the shuffle drawn from `random` beforehand.
    static void RankCandidates(std::vector<Locatable>& ioList, ff::Random& random);
    /// How many of the best `candidateCount` candidates are in the draw: max(1, count x wise / 100).
    static int PickRange(int candidateCount, int wiseValue);
    /// The world point to steer to: a tile centre from the best PickRange of the ranked list, or, with no
    /// candidate, a random point of the fallback rectangle clamped into the marker's range.
    static ff::Vec3 ChooseTarget(const std::vector<Locatable>& rankedList, int wiseValue, ff::Random& random);
    /// A point moved into the marker's commandable rectangle (y set to 0).
    static ff::Vec3 ClampToMarkerRange(ff::Vec3 point);
    /// This frame's marker move (world x, z) from the displayed marker towards `target`: TARGET_MOVE_SPEED
    /// x teamDeltaTime along the way, never longer than the remaining distance.
    static ff::Vec2 SteerStep(ff::Vec3 target, ff::Vec3 shownMarker, float teamDeltaTime);
    /// True once the displayed marker is within ARRIVAL_DISTANCE of the target (heights ignored).
    static bool HasArrived(ff::Vec3 target, ff::Vec3 shownMarker);

    // --- read-outs -----------------------------------------------------------------------------------
    int wiseValue() const { return m_wiseValue; }
    float warlikeValue() const { return m_warlikeValue; }
    float agilityValue() const { return m_agilityAvalue; }
    float pauseScale() const { return m_pauseScale; }
    const std::optional<OpponentsParam>& opponentsParam() const { return m_opponentsParam; }
    /// The point the thinking loop is steering to (zero between throws).
    ff::Vec3 targetPosition() const { return m_targetPosition; }
    /// Throws commanded so far in this match.
    int throwCount() const { return m_throwCount; }

    void Start() override;

private:
    ff::Random& random() const;

    ff::Ref<JumpTarget> m_jumpTarget;
    ff::Ref<Catapult> m_myCatapult;
    std::optional<OpponentsParam> m_opponentsParam;
    int m_wiseValue = 33;
    float m_warlikeValue = 0.0f;
    float m_agilityAvalue = 1.0f;
    float m_pauseScale = 1.0f;  // the opponent's own stretch of its pauses; 1 keeps them as agility sets
    ff::Vec3 m_targetPosition{0.0f};
    int m_throwCount = 0;
    std::vector<Locatable> m_candidates;  // the board's cells as last ranked, kept between throws
};

}  // namespace Flankfall
