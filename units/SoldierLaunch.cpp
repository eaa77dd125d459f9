// The soldier's way onto the board: the walk back to its catapult, the jump onto the spoon, the throw with
// its flight and landing claim, the spring out of a captured tile, and the pass-through of the tile that
// turns under a landing soldier.

#include "units/Soldier.h"

#include "framework/DebugLog.h"
#include "match/FlankfallMaster.h"
#include "match/MatchEvents.h"
#include "match/Tile.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "units/CollisionCounter.h"
#include "units/CollisionCounterForBattle.h"
#include "units/SoldierIds.h"
#include "units/ThrowFlight.h"

#include "units/BlowTarget.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Flankfall {

using ProjectName::CommonDefines;

namespace {

constexpr ff::Vec3 UP(0.0f, 1.0f, 0.0f);
constexpr float SPOON_JUMP_TIME = 0.3f;
constexpr float SPOON_JUMP_HEIGHT = 2.5f;
constexpr float RISE_BEFORE_FLIGHT = 0.2f;
constexpr float KICK_CAST_RADIUS = 0.5f;
constexpr float KICK_CAST_LENGTH = 3.0f;
// Share of the horizontal speed left after touchdown; a soldier landing at 5 units per second
// slides on at 1.
constexpr float TOUCHDOWN_KEEP_XZ = 0.2f;
constexpr float HOP_TIME = 0.65f;
constexpr float HOP_HEIGHT = 1.5f;
// Counted on the world clock, while the 0.65 s hop counts team time. With both clocks running
// alike, the collision stays off for about 0.35 s after the hop has ended and guarding has begun.
constexpr float TILE_PASS_THROUGH_TIME = 1.0f;
constexpr float BORN_RISE_TIME = 0.35f;
// An absolute world height, not a distance above the tile.
constexpr float BORN_RISE_HEIGHT = 2.0f;
constexpr float STEER_INTERVAL = 0.1f;
constexpr float WALK_GIVE_UP_TIME = 1000.0f;

/// Walking speed towards a target `dist` away: full from 3 units, slowing over the last 2, still within 1.
float walkSpeedFor(float dist) { return dist < 1.0f ? 0.0f : std::clamp((dist - 1.0f) * 0.5f, 0.0f, 1.0f); }

}  // namespace

// --- the calls that start these statuses -----------------------------------------------------------------

bool Soldier::RideOnSpoon(ff::Transform& spoonTr, ff::Collider* ignoreCollider) {
    // A soldier in another status is refused before anything is written, so a failed call leaves
    // its old spoon and collider in place. On success the fields are set before the status
    // changes, because CoUpdate_RideOnSpoon reads them as it starts.
    if (m_status != Status::ToCatapult) return false;
    m_catapultCollider = ignoreCollider;
    m_spoonTr = &spoonTr.gameObject();
    // Cleared here and set again once the jump has reached the spoon, so a ready flag from an
    // earlier ride cannot pass for this one.
    m_isReadyOnSpoon = false;
    changeStatus(Status::RideOnSpoon);
    return true;
}

void Soldier::LaunchFromCatapult(ff::Vec3 targetPos) {
    if (!IsAlive()) {
        // a corpse on the spoon is not thrown: it would fly, land and claim a tile
        GAME_DEBUG_WARNING("[Soldier] a dead soldier is not launched: ", gameObject().name());
        return;
    }
    m_flyTargetPosition = targetPos;
    changeStatus(Status::FlyAway);
}

// --- ToCatapult ----------------------------------------------------------------------------------------------

ff::Routine Soldier::CoUpdate_ToCatapult() {
    const Ids& ids = SoldierIds::Get();
    m_applyRootMotionFlag = true;
    // A rider or a rising soldier sent back (turned by a coin, recalled) still has the kinematic body of
    // the spoon or the rise; walking in the air at that height helps nobody, so it drops and walks. It
    // drops straight: the body would otherwise keep the speed of its last carried move (a turning
    // catapult swings its spoon at tens of units a second).
    if (ff::Rigidbody* body = m_rigidbody.get(); body && body->isKinematic()) {
        body->SetKinematic(false);
        body->SetVelocity(ff::Vec3(0.0f));
    }
    if (ff::Animator* animator = m_animator.get()) {
        animator->SetBool(ids.ANIM_PARAM_IS_FALLING, false);
        animator->SetBool(ids.ANIM_PARAM_IS_PRAYING, false);
    }

    // first a point level with the far side of the catapult on the soldier's own half, then the waiting line
    const ff::Vec3 start = transform().position();
    const bool hasCatapult = hasTeamCatapult();
    const ff::Vec3 c = hasCatapult ? catapultPosition() : start;
    const float s = start.x < 0.0f ? -2.0f : 2.0f;
    const float e = c.z < 0.0f ? -1.0f : 1.0f;
    const ff::Vec3 firstTargetPos(s + 0.6f * start.x, c.y, c.z + e);
    float time = 0.0f;
    int step = std::fabs(start.z) >= std::fabs(firstTargetPos.z) ? 1 : 0;

    for (;;) {
        if (time >= WALK_GIVE_UP_TIME) {
            setAutoTargetRotation(false, ff::Vec3(0.0f), nullptr);
            if (ff::Animator* animator = m_animator.get()) animator->SetFloat(ids.ANIM_PARAM_WALK_SPEED, 0.0f);
            co_await ff::NextFrame{};
            co_return;
        }

        // steering: about every 0.1 s of team time
        time += teamDeltaTime();
        const ff::Vec3 position = transform().position();
        ff::Vec3 target = firstTargetPos;
        if (step != 0) {
            if (hasTeamCatapult()) target = catapultBackPosition();
        } else if (std::fabs(firstTargetPos.z) - 1.0f < std::fabs(position.z)) {
            step += 1;
        }
        const bool hasTarget = hasTeamCatapult();
        const float speed = hasTarget ? walkSpeedFor(glm::length(target - position)) : 0.0f;
        if (ff::Animator* animator = m_animator.get()) animator->SetFloat(ids.ANIM_PARAM_WALK_SPEED, speed);
        if (hasTarget) setAutoTargetRotation(true, target, nullptr);

        // enemies are looked for every frame, even between steering updates
        float shortSpan = 0.0f;
        do {
            shortSpan += teamDeltaTime();
            const CollisionCounterForBattle* battle = m_collBattleCounter.get();
            if (battle && battle->GetCount() > 0) {
                changeStatus(Status::Fight);
                co_return;
            }
            co_await ff::NextFrame{};
        } while (shortSpan < STEER_INTERVAL);
    }
}

// --- RideOnSpoon ------------------------------------------------------------------------------------------

ff::Routine Soldier::CoUpdate_RideOnSpoon() {
    m_applyRootMotionFlag = false;
    setAutoTargetRotation(true, ff::Vec3(0.0f), nullptr);
    ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>();
    ff::Collider* catapultCollider = m_catapultCollider.get();
    ff::CapsuleCollider* capsule = m_capsuleColl.get();
    if (physics && catapultCollider && capsule) physics->IgnoreCollision(*catapultCollider, *capsule, true);

    // Carried from here to the throw, it jumps out of the crowd and swings round with the catapult's turn: a
    // carried body pushes whatever it meets, and would throw its neighbours in the line. It passes through
    // the other soldiers until the throw (or whatever else ends the ride) lets it go.
    struct PassThroughCrowd {
        ff::Ref<ff::CapsuleCollider> capsule;
        explicit PassThroughCrowd(ff::CapsuleCollider* c) : capsule(c) {
            if (c) c->SetExcludeLayers(c->excludeLayers() | (1u << CommonDefines::OBJ_LAYER_SOLDIER));
        }
        ~PassThroughCrowd() {
            if (ff::CapsuleCollider* c = capsule.get())
                c->SetExcludeLayers(c->excludeLayers() & ~(1u << CommonDefines::OBJ_LAYER_SOLDIER));
        }
    } passThrough(capsule);

    if (ff::Animator* animator = m_animator.get()) animator->CrossFade(SoldierIds::Get().ANIM_STATE_JUMP_TO_CATAPULT, 0.2f);
    if (ff::Rigidbody* body = m_rigidbody.get()) body->SetKinematic(true);
    float time = 0.0f;
    const ff::Vec3 startPos = transform().position();

    while (time < SPOON_JUMP_TIME) {
        time += teamDeltaTime();
        const float k = std::clamp(time / SPOON_JUMP_TIME, 0.0f, 1.0f);
        const ff::GameObject* spoon = m_spoonTr.get();
        const ff::Vec3 end = spoon ? spoon->transform().position() : startPos;
        transform().SetPosition(glm::mix(startPos, end, k) +
                                UP * (std::sin(k * std::numbers::pi_v<float>) * SPOON_JUMP_HEIGHT));
        co_await ff::NextFrame{};
    }
    m_isReadyOnSpoon = true;

    for (;;) {
        if (const ff::GameObject* spoon = m_spoonTr.get()) transform().SetPosition(spoon->transform().position());
        co_await ff::NextFrame{};
    }
}

// --- FlyAway ------------------------------------------------------------------------------------------------

bool Soldier::findKickTarget() const {
    ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>();
    const ff::Rigidbody* body = m_rigidbody.get();
    if (!physics || !body) return false;
    const ff::Vec3 velocity = body->velocity();
    if (glm::dot(velocity, velocity) < 1e-8f) return false;
    // asked every frame of a flight; the loop below runs no game code
    std::vector<ff::RaycastHit>& hits = m_castHits;
    physics->SphereCastAll(transform().position(), KICK_CAST_RADIUS, glm::normalize(velocity), KICK_CAST_LENGTH, hits,
                           1u << CommonDefines::OBJ_LAYER_SOLDIER);
    for (const ff::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        const ff::GameObject& object = hit.collider->gameObject();
        if (const Soldier* other = object.GetComponentInParent<Soldier>()) {
            if (other->m_myColorId != m_myColorId) return true;
            continue;
        }
        if (object.GetComponent<BlowTarget>()) return true;  // the bomb
    }
    return false;
}

bool Soldier::standsOnEnemyHead() const {
    const CollisionCounter* ground = m_collCountOnGround.get();
    if (!ground) return false;
    // The entries are weak in effect: a collider may be gone while still listed, hence the null
    // test. Touching a team mate does not count, and without a ground sensor the answer is false.
    for (const ff::Ref<ff::Collider>& entry : ground->GetCollided(CommonDefines::OBJ_LAYER_SOLDIER)) {
        const ff::Collider* collider = entry.get();
        if (!collider) continue;
        const Soldier* other = collider->gameObject().GetComponentInParent<Soldier>();
        if (other && other->m_myColorId != m_myColorId) return true;
    }
    return false;
}

ff::Routine Soldier::CoUpdate_FlyAway() {
    const Ids& ids = SoldierIds::Get();
    m_applyRootMotionFlag = false;
    setAutoTargetRotation(true, m_flyTargetPosition, nullptr);
    if (ff::Animator* animator = m_animator.get()) animator->SetFloat(ids.ANIM_PARAM_WALK_SPEED, 0.0f);

    ff::Vec3 nowPos = transform().position();
    if (const ff::GameObject* spoon = m_spoonTr.get()) nowPos = spoon->transform().position();
    transform().SetPosition(nowPos);

    float timeCost = 0.0f;
    const ff::Vec3 v = ThrowFlight::InitialVelocity(world(), nowPos, m_flyTargetPosition,
                                                    FlankfallMaster::SOLDER_THROWIN_SPEED_XZ, timeCost);
    (void)timeCost;
    if (ff::Rigidbody* body = m_rigidbody.get()) {
        body->SetKinematic(false);
        body->SetVelocity(v);
    }
    const std::optional<IVec2> targetTilePos = FlankfallMaster::GetWorldToTileLocation(m_flyTargetPosition);
    if (ff::Animator* animator = m_animator.get()) {
        animator->CrossFade(ids.ANIM_STATE_JUMPING_UP, 0.1f);
        animator->SetBool(ids.ANIM_PARAM_IS_FALLING, false);
    }
    co_await ff::Seconds{RISE_BEFORE_FLIGHT};

    setAutoTargetRotation(false, ff::Vec3(0.0f), nullptr);
    bool isFlyingKick = false;
    bool onTheHead = false;
    for (;;) {
        if (m_isOnGround) {
            if (ff::Rigidbody* body = m_rigidbody.get()) {
                const ff::Vec3 vel = body->velocity();
                body->SetVelocity(ff::Vec3(vel.x * TOUCHDOWN_KEEP_XZ, vel.y, vel.z * TOUCHDOWN_KEEP_XZ));
            }
            break;
        }
        if (!isFlyingKick && findKickTarget()) {
            isFlyingKick = true;
            if (ff::Animator* animator = m_animator.get()) animator->CrossFade(ids.ANIM_STATE_FLYING_KICK, 0.1f);
            startBodyRotation(ff::AngleAxis(45.0f, UP), 0.15f);
        }
        if (standsOnEnemyHead()) {
            onTheHead = true;
            break;
        }
        co_await ff::NextFrame{};
    }
    // a kicking soldier claims only once it touches ground or a tile
    while (isFlyingKick && !m_isOnGround) co_await ff::NextFrame{};

    // the claim: only on the aimed cell
    Tile* tile = nullptr;
    const std::optional<IVec2> cell = FlankfallMaster::GetWorldToTileLocation(transform().position());
    if (cell && targetTilePos && *cell == *targetTilePos) {
        if (FlankfallMaster* master = FlankfallMaster::Instance()) tile = master->ReverseTile(m_myColorId, this);
    }
    if (tile) Publish(MatchEvent::SoldierLanded{*this, *tile});
    if (ff::Collider* catapultCollider = m_catapultCollider.get()) {
        ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>();
        if (ff::CapsuleCollider* capsule = m_capsuleColl.get(); physics && capsule)
            physics->IgnoreCollision(*catapultCollider, *capsule, false);
    }
    m_catapultCollider.reset();
    (void)onTheHead;

    if (!tile) {
        changeStatus(Status::ToCatapult);
        co_return;
    }
    m_protectingTile = tile;
    if (ff::Animator* animator = m_animator.get()) animator->CrossFade(ids.ANIM_STATE_BACKFLIP, 0.1f);
    StartRoutine(CoIgnoreTileCollision(tile, TILE_PASS_THROUGH_TIME));
    float time = 0.0f;
    nowPos = transform().position();
    while (time < HOP_TIME) {
        time += teamDeltaTime();
        const float k = std::clamp(time / HOP_TIME, 0.0f, 1.0f);
        transform().SetPosition(nowPos + UP * (std::sin(k * std::numbers::pi_v<float>) * HOP_HEIGHT));
        co_await ff::NextFrame{};
    }
    changeStatus(Status::GuardTheTile);
}

ff::Routine Soldier::CoIgnoreTileCollision(Tile* tile, float time) {
    ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>();
    ff::Ref<ff::CapsuleCollider> capsule = m_capsuleColl;
    if (!physics || !tile || !capsule) co_return;
    std::vector<ff::Collider*> found;
    tile->gameObject().GetComponentsInChildren(found, true);
    std::vector<ff::Ref<ff::Collider>> tileColliders(found.begin(), found.end());
    for (ff::Collider* c : found) physics->IgnoreCollision(*capsule, *c, true);
    // Nothing holds the body up while it passes through its tile: the hop drives the height, and until the
    // tile takes it again the soldier stays at the height it landed at instead of falling into the slab,
    // whatever it turns to meanwhile (a fight, a coin, the walk back): a soldier on the board stands on it.
    // One that landed on a head is held no higher than the board's surface once that head has gone.
    const double until = world().time().time() + double(time);
    float standY = transform().position().y;
    if (const ff::BoxCollider* slab = tile->gameObject().GetComponent<ff::BoxCollider>())
        standY = std::min(standY, tile->transform().position().y + slab->size().y * 0.5f);
    const std::optional<IVec2> cell = tile->Location();
    do {
        co_await ff::NextFrame{};
        if (!IsAlive() || m_status == Status::Dead || !cell ||
            FlankfallMaster::GetWorldToTileLocation(transform().position()) != cell)
            continue;
        ff::Vec3 pos = transform().position();
        if (pos.y < standY) {
            pos.y = standY;
            transform().SetPosition(pos);
        }
        if (ff::Rigidbody* body = m_rigidbody.get(); body && !body->isKinematic()) {
            // the hop moves the body itself, so it ends standing still; a standing soldier keeps what pushes it
            const ff::Vec3 vel = body->velocity();
            if (m_status == Status::FlyAway)
                body->SetVelocity(ff::Vec3(0.0f));
            else if (vel.y < 0.0f && pos.y <= standY)
                body->SetVelocity(ff::Vec3(vel.x, 0.0f, vel.z));
        }
    } while (world().time().time() < until);
    ff::CapsuleCollider* own = capsule.get();
    if (!own) co_return;
    for (const ff::Ref<ff::Collider>& entry : tileColliders) {
        if (ff::Collider* c = entry.get()) physics->IgnoreCollision(*own, *c, false);
    }
}

// --- BornFromTile -----------------------------------------------------------------------------------------

ff::Routine Soldier::CoUpdate_BornFromTile() {
    // The rise is driven by hand with a kinematic body, so the tile it comes out of cannot block
    // it.
    m_applyRootMotionFlag = false;
    setAutoTargetRotation(false, ff::Vec3(0.0f), nullptr);
    if (ff::Animator* animator = m_animator.get()) animator->Play(SoldierIds::Get().ANIM_STATE_JUMPING_UP);
    if (ff::Rigidbody* body = m_rigidbody.get()) body->SetKinematic(true);

    const ff::Vec3 startPos = transform().position();
    const ff::Vec3 endPos(startPos.x, BORN_RISE_HEIGHT, startPos.z);
    float time = 0.0f;
    while (time < BORN_RISE_TIME) {
        time += teamDeltaTime();
        // A quarter sine rises fast and slows at the top: at half time it is sin(45°), about 0.71,
        // so a start at height 0 has reached 1.41 of the 2 units.
        const float k = std::sin(std::clamp(time / BORN_RISE_TIME, 0.0f, 1.0f) * std::numbers::pi_v<float> * 0.5f);
        transform().SetPosition(glm::mix(startPos, endPos, k));
        co_await ff::NextFrame{};
    }
    // Released at rest, the soldier drops from the top of the rise; the walk begins after it has
    // touched the ground.
    if (ff::Rigidbody* body = m_rigidbody.get()) {
        body->SetKinematic(false);
        body->SetVelocity(ff::Vec3(0.0f));
    }
    while (!m_isOnGround) co_await ff::NextFrame{};
    changeStatus(Status::ToCatapult);
}

}  // namespace Flankfall
