// The soldier's core: creation, first activation, the status machine, the per-frame step (ground, landing
// pose, look-at, abyss), colour and pause.

#include "units/Soldier.h"

#include "framework/DebugLog.h"
#include "match/FlankfallMaster.h"
#include "match/Ids.h"
#include "match/MatchEvents.h"
#include "match/Tile.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "units/CollisionCounter.h"
#include "units/CollisionCounterForBattle.h"
#include "units/SoldierIds.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Flankfall {

using ProjectName::CommonDefines;

// Drives one soldier through its life by keeping a single status routine running while a separate
// per-frame step watches the ground, the facing and the height. Start fixes the catapult and the
// sensor colour, then enters the first status; from then on changeStatus is the gate through which
// this code switches status, stopping one routine before it starts the next. Update runs beside
// that routine in every status and feeds the animator, while turning follows team time and so
// halts when the team is paused. The public operations check life or the current status first,
// then either switch status or adjust the body directly.
const Ids& SoldierIds::Get() {
    if (const Ids* scene = Ids::Instance()) return *scene;
    // Used while the scene has no Ids. It is built once, on first need, and lives until the
    // program ends, so the returned reference stays valid. The scene is asked again on every call,
    // so an Ids that appears later takes over.
    static const Ids fallback;
    return fallback;
}

const char* Soldier::ToString(Status status) {
    switch (status) {
        case Status::ToCatapult: return "ToCatapult";
        case Status::RideOnSpoon: return "RideOnSpoon";
        case Status::FlyAway: return "FlyAway";
        case Status::BornFromTile: return "BornFromTile";
        case Status::GuardTheTile: return "GuardTheTile";
        case Status::Fight: return "Fight";
        case Status::ChaseCoin: return "ChaseCoin";
        case Status::WinnerDance: return "WinnerDance";
        case Status::Dead: return "Dead";
        case Status::COUNT: break;
    }
    return "COUNT";
}

void Soldier::Awake() {
    m_localId += 1;
    char serial[16];
    std::snprintf(serial, sizeof serial, "%04d", int(m_localId));
    gameObject().SetName(std::string("Soldier_") + Flankfall::ToString(m_myColorId) + "_" + serial);
    m_animator = gameObject().GetComponentInChildren<ff::Animator>(true);
    m_rigidbody = gameObject().GetComponent<ff::Rigidbody>();
    m_capsuleColl = gameObject().GetComponent<ff::CapsuleCollider>();
    m_damageIdList.reserve(16);
    m_castHits.reserve(32);
}

void Soldier::Start() {
    fetchTeamCatapult();
    if (CollisionCounterForBattle* battle = m_collBattleCounter.get()) battle->SetColorId(m_myColorId);

    // the body capsule and the sensors are one soldier: they must never touch or report each other
    if (ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>()) {
        std::vector<ff::Collider*> own;
        gameObject().GetComponentsInChildren(own, true);
        // Starting j at i + 1 visits each pair once and never pairs a collider with itself: three
        // colliders give (0,1), (0,2) and (1,2).
        for (size_t i = 0; i < own.size(); ++i) {
            for (size_t j = i + 1; j < own.size(); ++j) physics->IgnoreCollision(*own[i], *own[j]);
        }
    }

    // Must come last: the routine's first step runs inside this call and may already need the
    // catapult and the sensor colour. The status is still COUNT here, so the switch is not taken
    // for a repeat.
    changeStatus(m_bornRoots == BornRoots::BornFromTile ? Status::BornFromTile : Status::ToCatapult);
}

// --- status machine -------------------------------------------------------------------------------------

void Soldier::changeStatus(Status newStatus) {
    // Asking for the current status does not restart its routine. Nothing here refuses to leave
    // Dead, so callers have to test IsAlive before they switch.
    if (newStatus == m_status) return;
    if (m_updateCoroutine.valid()) StopRoutine(m_updateCoroutine);
    m_updateCoroutine = {};
    if (ff::GameObject* vfx = m_guardVfxObj.get()) world().Destroy(vfx);
    m_guardVfxObj.reset();
    // Set before the routine starts, so that its first step already sees the new status.
    m_status = newStatus;

    // Example: this switch takes serial 5 and the routine's first step switches again, taking 6.
    // Back here 5 no longer equals 6, so the routine started here is stopped and the handle stored
    // by the inner switch is left alone.
    const uint32_t serial = ++m_statusSerial;
    if (std::optional<ff::Routine> body = statusRoutine(newStatus)) {
        ff::RoutineHandle started = StartRoutine(runStatus(std::move(*body)));
        // The first step ran inside StartRoutine. If it switched status again, that later switch has
        // already stopped nothing of ours (the handle was not stored yet) and stored its own routine:
        // this one must end here so that only the final status's routine runs.
        if (serial == m_statusSerial) {
            m_updateCoroutine = started;
        } else {
            StopRoutine(started);
        }
    }
    // The identity rotation, w first, stands the body upright. This runs apart from the status
    // routine, so a later switch does not cut it short.
    startBodyRotation(ff::Quat(1.0f, 0.0f, 0.0f, 0.0f), 0.15f);
}

// The counter object lives in this coroutine's frame, so the count drops both when the body
// finishes and when a stopped routine's frame is destroyed.
ff::Routine Soldier::runStatus(ff::Routine body) {
    // the frame of a stopped routine may outlive its soldier, so the count is reached through a handle
    struct Counting {
        ff::Ref<Soldier> owner;
        explicit Counting(Soldier* s) : owner(s) { ++s->m_runningStatusRoutines; }
        ~Counting() {
            if (Soldier* s = owner.get()) --s->m_runningStatusRoutines;
        }
    } counting(this);
    co_await std::move(body);
}

std::optional<ff::Routine> Soldier::statusRoutine(Status status) {
    switch (status) {
        case Status::ToCatapult: return CoUpdate_ToCatapult();
        case Status::RideOnSpoon: return CoUpdate_RideOnSpoon();
        case Status::FlyAway: return CoUpdate_FlyAway();
        case Status::BornFromTile: return CoUpdate_BornFromTile();
        case Status::GuardTheTile: return CoUpdate_GuardTheTile();
        case Status::Fight: return CoUpdate_Fight();
        case Status::ChaseCoin: return CoUpdate_ChaseCoin();
        case Status::WinnerDance: return CoUpdate_WinnerDance();
        case Status::Dead: return CoUpdate_Dead();
        case Status::COUNT: break;
    }
    return std::nullopt;
}

// Switching off clears the point but still stores targetTr as given; updateLookAt tests the flag
// first, so neither is read while it is off.
void Soldier::setAutoTargetRotation(bool isAuto, ff::Vec3 targetPos, ff::GameObject* targetTr) {
    m_isAutoLookAtRotation = isAuto;
    m_lookatTargetPosition = isAuto ? targetPos : ff::Vec3(0.0f);
    m_lookatTargetTransform = targetTr;
}

float Soldier::teamDeltaTime() const {
    if (FlankfallMaster* master = FlankfallMaster::Instance()) return master->DeltaTime(m_myColorId);
    return time().deltaTime();
}

// --- per frame --------------------------------------------------------------------------------------------

void Soldier::Update() {
    updateGround();
    updateFalling();
    updateLookAt();
    keepOnBoard();

    if (transform().position().y < ABYSS_HEIGHT) {
        if (FlankfallMaster* master = FlankfallMaster::Instance()) master->SubmitDeathReport(this, m_myColorId);
        world().Destroy(&gameObject());
    }
}

void Soldier::keepOnBoard() {
    // A turning tile lets go of what stands on its falling half and sweeps its other half down onto it; a
    // soldier caught in the gap would be pressed through the island and lost. A living soldier over the
    // board stands on it: only the water, the edges and a blast put it off.
    ff::Transform& tr = transform();
    ff::Vec3 pos = tr.position();
    if (!(pos.y < BOARD_SURFACE_Y) || !IsAlive() || m_status == Status::Dead) return;
    ff::Rigidbody* body = m_rigidbody.get();
    if (!body || body->isKinematic()) return;  // rising out of a tile, or carried
    const FlankfallMaster* master = FlankfallMaster::Instance();
    const std::optional<IVec2> cell = FlankfallMaster::GetWorldToTileLocation(pos);
    if (!master || !cell) return;
    const Tile* tile = master->GetTileCell()[size_t(cell->x)][size_t(cell->y)].m_tile.get();
    if (!tile) return;
    const ff::BoxCollider* slab = tile->gameObject().GetComponent<ff::BoxCollider>();
    const float surface = tile->transform().position().y + (slab ? slab->size().y * 0.5f : 0.0f);
    if (!(pos.y < surface - 0.02f)) return;
    pos.y = surface;
    tr.SetPosition(pos);
    const ff::Vec3 v = body->velocity();
    if (v.y < 0.0f) body->SetVelocity(ff::Vec3(v.x, 0.0f, v.z));
}

void Soldier::updateGround() {
    // Without a sensor the soldier counts as airborne.
    const CollisionCounter* ground = m_collCountOnGround.get();
    m_isOnGround = ground && (ground->GetCount(CommonDefines::OBJ_LAYER_GROUND) > 0 ||
                              ground->GetCount(CommonDefines::OBJ_LAYER_TILE) > 0);
    if (ff::Animator* animator = m_animator.get()) animator->SetBool(SoldierIds::Get().ANIM_PARAM_ON_GROUND, m_isOnGround);
}

void Soldier::updateFalling() {
    // Standing on the ground also keeps the flag true; the ray is needed only in the air.
    bool falling = m_isOnGround;
    if (!falling) {
        const ff::Rigidbody* body = m_rigidbody.get();
        ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>();
        if (body && physics) {
            // Speed times pose length gives the ray's reach: at vy = -6 it is 6 * 0.267, about 1.6
            // units. A rising soldier casts no ray.
            const float vy = body->velocity().y;
            // only the ground counts here: a tile under a falling soldier does not start the landing pose
            falling = vy < 0.0f && physics->Raycast(transform().position(), ff::Vec3(0, -1, 0),
                                                    std::fabs(vy) * LANDING_ANIMATION_LENGTH,
                                                    1u << CommonDefines::OBJ_LAYER_GROUND, ff::QueryTriggers::Ignore);
        }
    }
    if (ff::Animator* animator = m_animator.get()) animator->SetBool(SoldierIds::Get().ANIM_PARAM_IS_FALLING, falling);
}

void Soldier::updateLookAt() {
    if (!m_isAutoLookAtRotation || !IsAlive()) return;
    ff::Transform& tr = transform();
    const ff::GameObject* targetObj = m_lookatTargetTransform.get();
    const ff::Vec3 target = targetObj ? targetObj->transform().position() : m_lookatTargetPosition;
    const ff::Vec3 position = tr.position();
    // Height is dropped so the soldier turns without tilting. Within 0.1 units (0.01 squared) the
    // direction is too short to trust, and normalizing a zero vector would give NaN.
    const ff::Vec3 d(target.x - position.x, 0.0f, target.z - position.z);
    if (glm::dot(d, d) <= 0.01f) return;

    const ff::Quat wanted = ff::LookRotation(glm::normalize(d));
    const ff::Quat current = tr.rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from pushing acos out of its range. A dot of 0.7071 gives 45 degrees, doubled to a
    // 90 degree turn.
    const float cosHalf = std::min(1.0f, std::fabs(glm::dot(current, wanted)));
    float angle = glm::degrees(2.0f * std::acos(cosHalf));
    // acos gives no direction, so the side the target lies on supplies the sign. A target exactly
    // behind counts as left.
    if (!(glm::dot(tr.right(), d) > 0.0f)) angle = -angle;
    // At 60 frames per second this allows 9 degrees a frame, and a remaining 4 degrees is turned
    // exactly, without overshoot. A paused team gives a limit of 0, which ends at the test below.
    const float limit = CHARA_ROT_SPEED * teamDeltaTime();
    angle = std::clamp(angle, -limit, limit);
    if (angle == 0.0f) return;
    tr.SetRotation(current * ff::AngleAxis(angle, ff::Vec3(0, 1, 0)));
}

Tile* Soldier::GetProtectingTile() const { return m_protectingTile.get(); }
ff::Animator* Soldier::GetAnimator() const { return m_animator.get(); }
ff::Rigidbody* Soldier::GetRigidbody() const { return m_rigidbody.get(); }
ff::CapsuleCollider* Soldier::GetCapsuleCollider() const { return m_capsuleColl.get(); }

// --- the team's catapult ------------------------------------------------------------------------------

void Soldier::fetchTeamCatapult() {
    if (FlankfallMaster* master = FlankfallMaster::Instance()) m_myTeamCatapult = master->GetLaunchPost(m_myColorId);
}

bool Soldier::hasTeamCatapult() const { return m_myTeamCatapult.catapult.get() != nullptr; }

ff::Vec3 Soldier::catapultPosition() const {
    if (const ff::GameObject* catapult = m_myTeamCatapult.catapult.get()) return catapult->transform().position();
    return transform().position();
}

ff::Vec3 Soldier::catapultBackPosition() const {
    if (const ff::GameObject* catapult = m_myTeamCatapult.catapult.get())
        return catapult->transform().TransformPoint(m_myTeamCatapult.localBack);
    return transform().position();
}

void Soldier::startBodyRotation(ff::Quat newRotation, float animTime) {
    StartRoutine(CoRotateBody(newRotation, animTime));
}

// --- colour, pause and the small public operations -------------------------------------------------------

void Soldier::SetColorId(ColorId colorId) {
    m_myColorId = colorId;
    // The sensor hears of overlaps from the first physics step, which comes before this soldier's first
    // activation: with the sensor's default colour, soldiers spawned side by side would list each other.
    if (CollisionCounterForBattle* battle = m_collBattleCounter.get()) battle->SetColorId(colorId);
    Publish(MatchEvent::SoldierTookColour{*this, colorId});
    const int index = Index(colorId);
    ff::SkinnedMeshRenderer* renderer = m_skinnedRenderer.get();
    if (!renderer) return;
    if (index < 0 || index >= int(m_colorMaterial.size()) || !m_colorMaterial[size_t(index)]) {
        GAME_DEBUG_WARNING(
            [&] { return std::string("[Soldier] no body material for colour ") + Flankfall::ToString(colorId); });
        return;
    }
    renderer->SetSharedMaterial(m_colorMaterial[size_t(index)]);
}

void Soldier::TakeActionBornFromTile() {
    m_bornRoots = BornRoots::BornFromTile;
    // it starts under the tile, inside the island: carried from the first physics step (which comes before
    // it is first active and starts its rise), so the island never knocks it out of place
    if (ff::Rigidbody* body = m_rigidbody.get()) body->SetKinematic(true);
}

void Soldier::ComeBackToCatapult() {
    // This test is what keeps a dead soldier from walking again.
    if (IsAlive()) changeStatus(Status::ToCatapult);
}

void Soldier::WinnerDance() {
    if (!IsAlive()) return;
    switch (m_status) {
        case Status::ToCatapult:
        case Status::GuardTheTile:
        case Status::Fight:
        case Status::ChaseCoin: changeStatus(Status::WinnerDance); break;
        // A soldier on the spoon, in flight or springing from a tile ignores the call; the request
        // is not remembered for later.
        default: break;
    }
}

void Soldier::SetGamePause(bool isPause) {
    if (ff::Animator* animator = m_animator.get()) animator->SetSpeed(isPause ? 0.0f : 1.0f);
    // The animation freezes in every status, but only a flying body has its physics held.
    if (m_status != Status::FlyAway) return;
    ff::Rigidbody* body = m_rigidbody.get();
    if (!body) return;
    if (isPause) {
        m_velocityBackup = body->velocity();
        body->Sleep();
    } else {
        body->WakeUp();
        // Writes back the last saved velocity, so a resume has to follow a pause made in the same
        // flight.
        body->SetVelocity(m_velocityBackup);
    }
}

}  // namespace Flankfall
