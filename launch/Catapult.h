#pragma once
// A team's catapult at its end of the board. It seats the next waiting soldier on its spoon, reports
// ready, and on a launch command plays its throw; at the release frame of the throw (AnimEvent_Fire) it
// sends the rider flying to the commanded point. It keeps turning towards its team's landing marker, and
// while its team is frozen by a stop clock its animation stands still under an electric-shock effect.
//
// The throw and the pause are in Catapult.cpp, the riders (seating, recall, release) in CatapultRiders.cpp.
// The throw's sound and the shock are the answers to its match events (presentation/sound/MatchSounds.cpp,
// presentation/effects/MatchEffects.cpp).

#include "match/BattleDefines.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace ff {
class Animator;
class Collider;
class MeshRenderer;
class Transform;
class World;
}  // namespace ff

namespace Flankfall {

class CollisionCounter;
class JumpTarget;
class Soldier;

class Catapult : public ff::Component {
public:
    /// Seconds of team time between two recall checks while no rider is found.
    static constexpr float RECALL_INTERVAL = 0.5f;
    /// Seconds of team time between two looks at the waiting line.
    static constexpr float POLL_INTERVAL = 0.1f;
    /// Seconds of team time from the launch command to the next loading cycle.
    static constexpr float LAUNCH_WAIT = 1.2f;
    /// Fraction of the remaining turn towards the marker made each frame.
    static constexpr float AIM_FACTOR = 0.5f;
    /// Lifetime of the shock effect in seconds, its local height and its scale.
    static constexpr float SHOCK_LIFETIME = 30.0f;
    static constexpr float SHOCK_HEIGHT = 0.2f;
    static constexpr float SHOCK_SCALE = 3.0f;
    /// Room the waiting line's lists and their copy have from the start: a whole team, and its dead.
    static constexpr size_t LINE_ROOM = 96;

    // --- scene data (set before the catapult's first frame) -------------------------------------------
    /// The object at the centre of the spoon, where a rider sits; it moves with the arm.
    ff::Ref<ff::GameObject> m_spoonCenterTr;
    /// The waiting point behind the catapult, in the catapult's local frame.
    ff::Vec3 m_localBackPos{0.0f, 0.0f, -2.0f};
    /// The trigger volume behind the catapult listing, per layer, what stands in the waiting line.
    ff::Ref<CollisionCounter> m_counterWaitersInLine;
    /// The catapult body's collider; a rider ignores collisions with it from the spoon to its landing.
    ff::Ref<ff::Collider> m_bodyCollider;
    /// The owning team: Blue for the player's catapult, Red for the opponent's. When the master holds the
    /// catapult in its table, the start-up takes the colour of that slot.
    ColorId m_myColorId = ColorId::Blue;
    /// Parts painted in the team's colour when the catapult is first active.
    std::vector<ff::Ref<ff::MeshRenderer>> m_teamParts;

    // --- services -----------------------------------------------------------------------------------
    /// The spoon centre's transform (the arc starts here); null if the spoon object is gone.
    ff::Transform* GetSpoonCenterTr() const;
    ff::Collider* GetBodyCollider() const;
    /// m_localBackPos in world space, by the catapult's current position, rotation and scale.
    ff::Vec3 GetBackPosition() const;
    /// Colliders on the soldier layer now inside the waiting line (gone entries included, as listed).
    int GetCountOfPeopleWaiting() const;
    /// A rider is seated and a launch command is accepted.
    bool IsReadyToLaunch() const { return m_isReadyToLaunch; }
    /// Commands a throw to `targetPos` (world) when ready; ignored, and not remembered, otherwise.
    void LaunchOne(ff::Vec3 targetPos);
    /// The team's catapult: the master's, or without a master the first in the scene of that colour.
    static Catapult* OfTeam(const ff::World& world, ColorId colorId);
    /// Links the team's landing marker: the catapult turns towards it.
    void LinkJumpTarget(JumpTarget* jumpTarget);
    /// Freezes (true) or resumes the catapult: its animation speed goes to 0 / 1, and an electric-shock
    /// effect is shown on it while frozen (once per pause).
    void SetGamePause(bool isPause);
    /// The throw's release frame: the rider, if it still rides alive, flies to the commanded point.
    void AnimEvent_Fire();

    /// The loading cycle; started when first active and restarted by itself after each launch.
    ff::Routine CoUpdateToReady();
    /// Finishes once `timeLimit` seconds of the owning team's time have passed (0 finishes at once).
    ff::Routine CoLocalWaitSeconds(float timeLimit);

    // --- read-outs (HUD, dump, tests) ---------------------------------------------------------------
    bool isLaunchCommand() const { return m_isLaunchCommand; }
    ff::Vec3 targetPosition() const { return m_targetPosition; }
    ff::Vec3 lookatTarget() const { return m_lookatTarget; }
    /// The rider the next release throws, or null.
    Soldier* soldierToLaunch() const;
    /// The rider chosen by the running cycle (seating or seated), or null.
    Soldier* seatedSoldier() const;
    JumpTarget* jumpTarget() const;
    ff::GameObject* electricShock() const { return m_objElectricShock.get(); }
    ff::Animator* animator() const;
    /// Loading cycles begun (a dropped rider starts a new one too).
    int cycleCount() const { return m_cycleCount; }

    void Start() override;
    void Update() override;
    void OnAnimationEvent(std::string_view name, int argument) override;

private:
    /// Faces the marker when one is linked.
    void updateLookAt();
    // The riders: seating, recall and release (CatapultRiders.cpp).
    /// The chosen rider can still be thrown: it exists, lives, is of this side and is on the spoon or
    /// jumping onto it.
    bool isRiderUsable() const;
    /// The chosen rider has finished its jump onto the spoon.
    bool isRiderReady() const;
    /// When every living soldier of the side guards a tile, sends one picked at random back here.
    void recallCheck();
    /// Seats the first soldier in the waiting line that accepts the spoon; false when none does.
    bool seatRider();
    /// Throws the rider of the running launch, if it may still be thrown, and forgets it.
    void fireRider();

    bool m_isReadyToLaunch = false;
    bool m_isLaunchCommand = false;
    ff::Vec3 m_targetPosition{0.0f};
    ff::Ref<ff::Animator> m_animator;
    ff::Ref<Soldier> m_soldierToLaunch;
    ff::Ref<JumpTarget> m_jumpTarget;
    ff::Vec3 m_lookatTarget{0.0f};
    ff::Ref<ff::GameObject> m_objElectricShock;
    ff::Ref<Soldier> m_soldierToFire;
    int m_cycleCount = 0;
    std::vector<ff::Ref<ff::Collider>> m_waitingCopy;  // seatRider's copy of the line, kept between polls
};

}  // namespace Flankfall
