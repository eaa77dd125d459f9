#pragma once
// The soldier: a small toy humanoid of one team that walks to its catapult, rides the spoon, is thrown,
// lands and claims a tile, guards it, fights enemies that come near, can be lured by a coin and change
// sides, dies as a ragdoll, and dances when its team has won.
//
// One class, split by topic: the core and the status machine in Soldier.cpp, the launch and landing in
// SoldierLaunch.cpp, guarding, combat and death in SoldierCombat.cpp, body motion in SoldierBody.cpp, the
// model and its colour marks in SoldierModel.cpp. What it does that is seen or heard (a landing, a guard, a
// blow, a death, a side change) it publishes as a match event (match/MatchEvents.h); the effects and the
// sounds are presentation/effects/MatchEffects.cpp and presentation/sound/MatchSounds.cpp.
//
// Every step of its behaviour that belongs to the team advances by FlankfallMaster::DeltaTime(team) (0
// while the team is paused by a stop clock); waits of a fixed number of seconds run on plain game time.

#include "match/BattleDefines.h"
#include "match/LaunchPost.h"
#include "platform/math/Types.h"
#include "platform/physics/Collision.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ff {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class Material;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
}  // namespace ff

namespace Flankfall {

class CollisionCounter;
class CollisionCounterForBattle;
class Tile;

class Soldier final : public ff::Component {
public:
    /// The statuses; each has one status routine that runs while it lasts.
    enum class Status : int32_t {
        ToCatapult = 0,    ///< CoUpdate_ToCatapult: walk back to the catapult and wait behind it
        RideOnSpoon = 1,   ///< CoUpdate_RideOnSpoon: jump onto the spoon and sit there
        FlyAway = 2,       ///< CoUpdate_FlyAway: the throw, the flight and the landing
        BornFromTile = 3,  ///< CoUpdate_BornFromTile: spring out of a captured tile
        GuardTheTile = 4,  ///< CoUpdate_GuardTheTile: pray on the claimed tile
        Fight = 5,         ///< CoUpdate_Fight: close in on the first listed enemy and strike
        ChaseCoin = 6,     ///< CoUpdate_ChaseCoin: walk to a coin of the other team
        WinnerDance = 7,   ///< CoUpdate_WinnerDance: dance facing the camera
        Dead = 8,          ///< CoUpdate_Dead: report, fade and vanish; final
        COUNT = 9,         ///< no status yet
    };

    /// How the soldier came into the match.
    enum class BornRoots : int32_t {
        FirstLocation = 0,  ///< placed by the master at match set-up
        BornFromTile = 1,   ///< sprung out of a captured tile
    };

    // --- constants ------------------------------------------------------------------------------------
    /// A soldier below this height is reported dead and removed (tested every frame, in every status).
    static constexpr float ABYSS_HEIGHT = -10.0f;
    /// Greatest turning speed of the automatic look-at, degrees per second of team time.
    static constexpr float CHARA_ROT_SPEED = 540.0f;
    /// Seconds; a falling soldier shows its landing pose when the ground is less than this far in time below.
    static constexpr float LANDING_ANIMATION_LENGTH = 0.267f;
    static constexpr float DEFAULT_LIFE_VALUE = 10.0f;
    /// Damage of one power level of a fight blow.
    static constexpr float ATTACK_POWER_ONE = 2.5f;
    /// Below this height over the board a soldier may have sunk into a tile (the tiles' surface lies above
    /// it), so its footing is checked against the tile under it; a standing soldier is never looked at.
    static constexpr float BOARD_SURFACE_Y = 0.2f;

    // --- scene data (the template sets these before the soldier wakes; the code never does) -----------
    /// Body material per colour: [0] Blue, [1] Red, [2] the grey of a dead soldier.
    std::array<std::shared_ptr<ff::Material>, 3> m_colorMaterial;
    /// The body's renderer; its material shows the soldier's side.
    ff::Ref<ff::SkinnedMeshRenderer> m_skinnedRenderer;
    /// Ground sensor at the feet.
    ff::Ref<CollisionCounter> m_collCountOnGround;
    /// Battle sensor around the body: the living enemies inside it.
    ff::Ref<CollisionCounterForBattle> m_collBattleCounter;
    /// Hit-test points, selected by the last digit of a fight event; an entry may be empty.
    std::vector<ff::Ref<ff::GameObject>> m_fightCollisionTr;
    /// The head: effects attach here (heart, soul).
    ff::Ref<ff::GameObject> m_headTr;
    /// Root of the visible body below the soldier's root; tilted by CoRotateBody.
    ff::Ref<ff::GameObject> m_bodyRootTr;

    // --- operations other objects call (main thread) --------------------------------------------------
    /// Life above 0.
    bool IsAlive() const { return m_life > 0.0f; }
    /// The soldier's team.
    ColorId GetColorId() const { return m_myColorId; }
    /// Sets the team and shows it: the renderer's material becomes m_colorMaterial[colorId], and the battle
    /// sensor takes the colour at once (it hears of overlaps before the soldier is first active). Changes
    /// neither the catapult nor the master's lists (ChangeSides does).
    void SetColorId(ColorId colorId);
    /// Marks a soldier sprung out of a tile: call right after spawning, before it is first active, and it
    /// starts in BornFromTile instead of ToCatapult. Its body is kinematic from this call on (its rise).
    void TakeActionBornFromTile();
    /// Sits on the spoon, ready to be thrown (the catapult waits for it before it reports ready).
    bool IsReadyOnSpoon() const { return m_isReadyOnSpoon; }
    /// Only while walking to the catapult (ToCatapult): keeps the spoon and the catapult collider to pass
    /// through, switches to RideOnSpoon and returns true. Otherwise returns false and changes nothing.
    bool RideOnSpoon(ff::Transform& spoonTr, ff::Collider* ignoreCollider);
    /// The catapult's release: flies at `targetPos` (FlyAway). A dead soldier is not thrown: the call is
    /// ignored (with a debug-log warning).
    void LaunchFromCatapult(ff::Vec3 targetPos);
    /// Status is GuardTheTile.
    bool IsGuarding() const { return m_status == Status::GuardTheTile; }
    /// Recall: if alive, switches to ToCatapult from any status (nothing if it already walks back).
    void ComeBackToCatapult();
    /// If alive and walking back, guarding, fighting or chasing a coin: switches to WinnerDance.
    void WinnerDance();
    /// Freezes (true) or resumes the soldier for a team pause: the animation stops; a flying body hangs in
    /// the air and gets its velocity back when resumed. Other statuses stand still through team time.
    void SetGamePause(bool isPause);
    /// Damage from attack `attackId` (ignored when that id has damaged the soldier before), knock-back along
    /// `forceDir`, and death as a ragdoll when life reaches 0. `attacker` is null for a bomb blast.
    void PutDamage(int32_t attackId, float damage, ff::Vec3 forceDir, float forceValue, Soldier* attacker);
    /// A coin of the other side lies on the board: may start chasing it if it is nearer than the one
    /// already wanted (only while walking back, guarding or fighting).
    void TemptationByCoin(ff::Component* coin);
    /// Joins the team `newColorId` (colour, sensor, catapult, the master's lists) and walks to its catapult.
    void ChangeSides(ColorId newColorId);
    /// Hit test of a fight clip's blow; `param` = power * 1000 + attack number * 10 + hit point.
    void AnimEvent_FightCollision(int param);
    /// One animation step's root motion; moves the body only while m_applyRootMotionFlag is on.
    void ApplyAnimationMove(ff::Vec3 deltaPosition, ff::Quat deltaRotation);

    // --- read-outs (master, state dump, tests) --------------------------------------------------------
    Status GetStatus() const { return m_status; }
    float GetLife() const { return m_life; }
    BornRoots GetBornRoots() const { return m_bornRoots; }
    bool IsOnGround() const { return m_isOnGround; }
    ff::Vec3 GetFlyTargetPosition() const { return m_flyTargetPosition; }
    Tile* GetProtectingTile() const;
    bool IsApplyingRootMotion() const { return m_applyRootMotionFlag; }
    const std::vector<int32_t>& GetDamageIdList() const { return m_damageIdList; }
    ff::Animator* GetAnimator() const;
    ff::Rigidbody* GetRigidbody() const;
    ff::CapsuleCollider* GetCapsuleCollider() const;
    /// The running status routine (tests check that exactly one runs).
    ff::RoutineHandle GetUpdateCoroutine() const { return m_updateCoroutine; }
    /// How many status routines of this soldier are running now (0 or 1 unless something is wrong).
    int RunningStatusRoutineCount() const { return m_runningStatusRoutines; }
    /// Serial of the last soldier created in this run of the app.
    static int32_t LastLocalId() { return m_localId; }
    /// The serial the next fight event will hand to its victims.
    static int32_t AttackSerialId() { return m_attackSerialId; }
    /// "ToCatapult" ... "Dead", "COUNT".
    static const char* ToString(Status status);

    // --- component callbacks --------------------------------------------------------------------------
    /// Creation: counts the serial, names the object "Soldier_Neutral_0001" ..., finds the animator, body
    /// and capsule.
    void Awake() override;
    /// First active: the team's catapult, the sensor's colour, no collisions among its own colliders, and
    /// the first status (BornFromTile or ToCatapult).
    void Start() override;
    /// Ground test, landing pose, automatic look-at, abyss.
    void Update() override;
    /// Root motion of an animator on the soldier's own object.
    void OnAnimatorMove() override;

private:
    // --- status machine (Soldier.cpp) -----------------------------------------------------------------
    /// The one way to switch status: nothing when `newStatus` is the current one; otherwise stops the old
    /// routine, removes the guard effect, starts the new routine (its first step runs inside this call, and
    /// a switch made there wins completely) and straightens the body over 0.15 s.
    void changeStatus(Status newStatus);
    /// Turns the automatic look-at on towards a point or a transform (targetTr wins while it exists), or off.
    void setAutoTargetRotation(bool isAuto, ff::Vec3 targetPos, ff::GameObject* targetTr);
    /// The routine of a status (none for COUNT).
    std::optional<ff::Routine> statusRoutine(Status status);
    /// Runs a status routine and keeps the count of running ones.
    ff::Routine runStatus(ff::Routine body);
    float teamDeltaTime() const;
    /// The team's catapult from the master (none when the scene has none).
    void fetchTeamCatapult();
    bool hasTeamCatapult() const;
    /// The catapult's world position, and the waiting place behind it (the soldier's own position when
    /// there is no catapult).
    ff::Vec3 catapultPosition() const;
    ff::Vec3 catapultBackPosition() const;
    /// Starts CoRotateBody without keeping its handle.
    void startBodyRotation(ff::Quat newRotation, float animTime);
    void updateGround();
    void updateFalling();
    void updateLookAt();
    /// Puts a living soldier that has sunk below the surface of the tile under it back on that surface.
    void keepOnBoard();

    // --- launch and landing (SoldierLaunch.cpp) ------------------------------------------------------
    ff::Routine CoUpdate_ToCatapult();
    ff::Routine CoUpdate_RideOnSpoon();
    ff::Routine CoUpdate_FlyAway();
    ff::Routine CoUpdate_BornFromTile();
    /// Lets the capsule pass through every collider of `tile` for `time` seconds of game time.
    ff::Routine CoIgnoreTileCollision(Tile* tile, float time);
    /// The flying kick's sphere cast found an enemy soldier or a bomb character ahead.
    bool findKickTarget() const;
    /// The ground sensor touches an enemy soldier (standing on its head).
    bool standsOnEnemyHead() const;

    // --- guarding, combat and death (SoldierCombat.cpp) ----------------------------------------------
    ff::Routine CoUpdate_GuardTheTile();
    ff::Routine CoUpdate_Fight();
    ff::Routine CoUpdate_ChaseCoin();
    ff::Routine CoUpdate_WinnerDance();
    ff::Routine CoUpdate_Dead();

    // --- body motion (SoldierBody.cpp) ---------------------------------------------------------------
    /// Turns m_bodyRootTr's local rotation to `newRotation` over `animTime` seconds of game time (several may
    /// run at once; none is stopped by a status change).
    ff::Routine CoRotateBody(ff::Quat newRotation, float animTime);

    // --- fields, in the order of their description ---------------------------------------------------
    ColorId m_myColorId = ColorId::Neutral;
    ff::Ref<ff::Animator> m_animator;
    ff::Ref<ff::Rigidbody> m_rigidbody;
    ff::Ref<ff::CapsuleCollider> m_capsuleColl;
    Status m_status = Status::COUNT;
    ff::RoutineHandle m_updateCoroutine;
    LaunchPost m_myTeamCatapult;  ///< the team's catapult, as fetched at the start and each side change
    bool m_isOnGround = false;
    bool m_applyRootMotionFlag = false;
    ff::Vec3 m_lookatTargetPosition{0.0f};
    ff::Ref<ff::GameObject> m_lookatTargetTransform;
    bool m_isAutoLookAtRotation = false;
    ff::Ref<ff::GameObject> m_spoonTr;
    bool m_isReadyOnSpoon = false;
    ff::Vec3 m_flyTargetPosition{0.0f};
    ff::Ref<Tile> m_protectingTile;
    ff::Ref<ff::Collider> m_catapultCollider;
    float m_life = DEFAULT_LIFE_VALUE;
    ff::Ref<ff::Component> m_wantedCoin;  ///< the coin it walks to (a coin of the other team)
    BornRoots m_bornRoots = BornRoots::FirstLocation;
    std::vector<int32_t> m_damageIdList;
    ff::Vec3 m_velocityBackup{0.0f};
    ff::Ref<ff::GameObject> m_guardVfxObj;
    int32_t m_lastAttackId = -1;

    /// Bumped by every status switch, so a switch made inside a routine's first step is noticed.
    uint32_t m_statusSerial = 0;
    int m_runningStatusRoutines = 0;
    // what the kick's and the blows' sphere casts found, kept between casts (a blow dealt from inside
    // another's damage finds it taken and makes a fresh one)
    mutable std::vector<ff::RaycastHit> m_castHits;

    // Shared by every soldier; zero at start-up and never reset (they count across matches).
    static inline int32_t m_localId = 0;          ///< creation serial
    static inline int32_t m_attackSerialId = 0;   ///< serial of fight events (the id of one blow)
};

}  // namespace Flankfall
