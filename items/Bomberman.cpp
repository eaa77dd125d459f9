/*
 * Runs the life of a bomb as a chain of routines: the rise and drop, then the countdown, then the
 * blast and its own destruction. The collision callbacks keep the list of touched ground objects,
 * and its first entry is what lets the drop hand over to the countdown. A second routine, started
 * alongside, watches the match and stops the whole chain when play ends. Both the countdown and
 * that watcher end the ticking through the stored sound serial, which is negative when there is
 * nothing to stop.
 */
#include "items/Bomberman.h"

#include "items/TileRise.h"
#include "match/BattleDefines.h"
#include "match/FlankfallMaster.h"
#include "match/MatchEvents.h"
#include "match/Tile.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "units/Soldier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

namespace Flankfall {

using ProjectName::CommonDefines;

namespace {

bool IsGroundLayer(int layer) {
    return layer == CommonDefines::OBJ_LAYER_GROUND || layer == CommonDefines::OBJ_LAYER_TILE;
}

// `v` scaled to length 1, or the zero vector when `v` has (almost) no length
ff::Vec3 safeNormalize(ff::Vec3 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : ff::Vec3(0.0f);
}

}  // namespace

// The trigger name is hashed once per bomb, so a blow passes a ready id to the animator.
Bomberman::Bomberman() : ANIM_TRIGGER_DAMAGE(ff::StringToHash("damage")) {}

void Bomberman::Start() {
    m_onGroundList.reserve(8);  // the tiles and ground it lands on are listed without the heap
    m_rigidbody = gameObject().GetComponent<ff::Rigidbody>();
    m_animator = gameObject().GetComponentInChildren<ff::Animator>();
    // The full time is shown from the start, although the countdown begins only after landing.
    setTimerText();
    StartRoutine(CoUpdate_BornFromTile());
    StartRoutine(CoObserveGamePlaying());
}

void Bomberman::PutDamage(ff::Vec3 forceDir, float forceValue) {
    // Written as a negated comparison so that a NaN force is turned away along with zero and
    // negative ones.
    if (!(forceValue > 0.0f)) return;
    if (ff::Rigidbody* rb = m_rigidbody.get()) rb->AddForce(forceDir * forceValue * PUSH_SCALE, ff::ForceMode::Impulse);
    if (ff::Animator* animator = m_animator.get()) animator->SetTrigger(ANIM_TRIGGER_DAMAGE);
}

void Bomberman::setTimerText() {
    ff::TextMesh* text = m_textTimer.get();
    if (!text) return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", double(m_lifeTime));
    text->SetText(buffer);
}

ff::Routine Bomberman::CoUpdate_BornFromTile() {
    // While kinematic, the body ignores gravity and pushes, so the height is set by the rise
    // alone.
    if (ff::Rigidbody* rb = m_rigidbody.get()) rb->SetKinematic(true);
    const ff::Vec3 startPos = transform().position();
    TileRise rise(startPos, ff::Vec3(startPos.x, RISE_HEIGHT, startPos.z), RISE_TIME);
    do {
        rise.Step(transform(), time().deltaTime());
        co_await ff::NextFrame{};
    } while (rise.Rising());

    if (ff::Rigidbody* rb = m_rigidbody.get()) {
        // dynamic first: a kinematic body takes no velocity, and would keep the speed of its last rise step
        rb->SetKinematic(false);
        rb->SetVelocity(ff::Vec3(0.0f));
    }
    // OnCollisionEnter fills this list between frames. The height test sits inside the wait
    // because a bomb that misses the board would otherwise never leave the loop.
    while (m_onGroundList.empty()) {
        if (transform().position().y < ABYSS_HEIGHT) {
            world().Destroy(&gameObject());
            co_return;
        }
        co_await ff::NextFrame{};
    }
    StartRoutine(CoUpdate_Idle());
}

ff::Routine Bomberman::CoUpdate_Idle() {
    m_isCountDown = true;
    // The event is a named, writable object because a listener answers through it: the serial is
    // read back from soundSerial right after publishing, and stopTimerSound needs it later.
    MatchEvent::BombFuseLit lit{*this, TIMER_SOUND_PRIORITY};
    PublishFor(lit);
    m_seId = lit.soundSerial;
    while (m_lifeTime > 0.0f) {
        // plain game time: a team pause does not hold the fuse
        m_lifeTime = std::max(0.0f, m_lifeTime - time().deltaTime());
        setTimerText();
        co_await ff::NextFrame{};
    }

    stopTimerSound();
    Publish(MatchEvent::BombExploded{transform().position(), false, EXPLOSION_LIFETIME, EXPLOSION_SCALE});
    co_await ff::NextFrame{};
    Publish(MatchEvent::BombExploded{transform().position(), true, EXPLOSION_LIFETIME, EXPLOSION_SCALE});
    co_await ff::Seconds{BLAST_DELAY};

    explode();
    world().Destroy(&gameObject());
}

ff::Routine Bomberman::CoObserveGamePlaying() {
    // The master is fetched anew each frame, and a missing master counts as the end of play.
    for (;;) {
        const FlankfallMaster* master = FlankfallMaster::Instance();
        if (!master || !master->IsGamePlaying()) break;
        co_await ff::NextFrame{};
    }
    // play is over: the bomb stays as it is, number and all, and never goes off
    StopAllRoutines();
    stopTimerSound();
}

void Bomberman::stopTimerSound() {
    // Resetting the serial makes a repeated call harmless, and a bomb stopped before its countdown
    // publishes nothing.
    if (m_seId < 0) return;
    Publish(MatchEvent::BombFuseOut{m_seId});
    m_seId = -1;
}

// Each axis owns a 45 degree sector, 22.5 degrees to either side, hence the cosine limit; what
// passes none of the four tests is a diagonal. A dir of (1, 0, 0) gives (0, 0, 1), while (0.6, 0,
// 0.8) turns into (-0.8, 0, 0.6) and snaps to (-0.707, 0, 0.707).
ff::Vec3 Bomberman::SnapTurnAxis(ff::Vec3 dir) {
    constexpr float COS_22_5 = 0.92387f;
    constexpr float DIAGONAL = 0.707f;
    const ff::Vec3 a(-dir.z, 0.0f, dir.x);  // dir x world up
    if (a.z >= COS_22_5) return {0.0f, 0.0f, 1.0f};
    if (a.z <= -COS_22_5) return {0.0f, 0.0f, -1.0f};
    if (a.x >= COS_22_5) return {1.0f, 0.0f, 0.0f};
    if (a.x <= -COS_22_5) return {-1.0f, 0.0f, 0.0f};
    return {a.x > 0.0f ? DIAGONAL : -DIAGONAL, 0.0f, a.z > 0.0f ? DIAGONAL : -DIAGONAL};
}

void Bomberman::explode() {
    ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>();
    if (!physics) return;
    const ff::Vec3 center = transform().position();
    // Only tiles and soldiers are queried; plain ground has nothing to react with.
    const uint32_t mask = (1u << CommonDefines::OBJ_LAYER_TILE) | (1u << CommonDefines::OBJ_LAYER_SOLDIER);
    std::vector<ff::Collider*> hits;
    physics->OverlapSphere(center, BLAST_RADIUS, hits, mask);

    // soldiers are thrown away from a point just under the bomb, so those level with it lift a little
    const ff::Vec3 pushFrom = center + ff::Vec3(0.0f, -0.2f, 0.0f);
    const int attackId = BLAST_ATTACK_ID;
    // the hits are handles first: a kill or a tile turn may change the scene under the list
    std::vector<ff::Ref<ff::Collider>> colliders(hits.begin(), hits.end());
    for (const ff::Ref<ff::Collider>& ref : colliders) {
        ff::Collider* collider = ref.get();
        // An earlier pass of this loop may have removed the object, so the handle is checked again
        // just before use.
        if (!collider || collider->destroyed()) continue;
        ff::GameObject& object = collider->gameObject();
        if (&object == &gameObject()) continue;
        const ff::Vec3 position = object.transform().position();
        // The search goes up through the parents because the collider that was hit may sit on a
        // child of the soldier. The shared attack id keeps several such colliders from hurting the
        // same soldier more than once.
        if (Soldier* soldier = object.GetComponentInParent<Soldier>()) {
            soldier->PutDamage(attackId, BLAST_DAMAGE, safeNormalize(position - pushFrom), BLAST_FORCE, nullptr);
            continue;
        }
        // a claimed tile that knows its cell turns back to neutral
        const Tile* tile = object.GetComponent<Tile>();
        // Neutral tiles are skipped, so the blast doesn't turn them over for no change of colour.
        if (!tile || tile->GetColorId() == ColorId::Neutral) continue;
        const std::optional<IVec2> location = tile->Location();
        if (!location) continue;
        if (FlankfallMaster* master = FlankfallMaster::Instance()) {
            // The direction is taken from the bomb's centre here, not from the lowered push point
            // that the soldiers use.
            master->ReverseTileOne(ColorId::Neutral, location->x, location->y,
                                   SnapTurnAxis(safeNormalize(position - center)));
        }
    }
}

void Bomberman::OnCollisionEnter(const ff::Collision& collision) {
    ff::GameObject& other = collision.gameObject();
    if (!IsGroundLayer(other.layer())) return;
    // One entry per object is enough, since OnCollisionExit removes the object outright and no
    // contacts are counted.
    const bool listed = std::any_of(m_onGroundList.begin(), m_onGroundList.end(),
                                    [&](const ff::Ref<ff::GameObject>& g) { return g.get() == &other; });
    if (!listed) m_onGroundList.emplace_back(&other);
}

void Bomberman::OnCollisionExit(const ff::Collision& collision) {
    ff::GameObject& other = collision.gameObject();
    if (!IsGroundLayer(other.layer())) return;
    // Handles whose object is gone are dropped in the same pass, so they don't linger in the
    // count.
    std::erase_if(m_onGroundList, [&](const ff::Ref<ff::GameObject>& g) { return g.get() == &other || !g; });
}

}  // namespace Flankfall
