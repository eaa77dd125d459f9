// The soldier once it is on the board: guarding its tile, fighting, the hit test of its blows, damage
// and death, changing sides, chasing a coin and the winners' dance.
#include "units/Soldier.h"

#include "framework/DebugLog.h"
#include "match/FlankfallMaster.h"
#include "match/MatchEvents.h"
#include "match/Ids.h"
#include "match/Tile.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/World.h"
#include "units/BlowTarget.h"
#include "units/CollisionCounter.h"
#include "units/CollisionCounterForBattle.h"
#include "units/CorpseSettler.h"
#include "units/RagdollMaker.h"
#include "units/SoldierIds.h"

#include <algorithm>
#include <limits>

namespace Flankfall {

namespace {

constexpr float FIGHT_REACH = 1.0f;  // closer than this, the soldier strikes instead of walking on
constexpr float HIT_SPHERE_RADIUS = 0.35f;
constexpr float HIT_SPHERE_LENGTH = 0.25f;
constexpr float KNOCK_BACK_SCALE = 0.2f;  // impulse per point of a surviving blow's force
constexpr float DEAD_SOUL_DELAY = 0.25f;
constexpr float DEAD_LIE_TIME = 4.0f;
constexpr float DEAD_FADE_TIME = 2.0f;

// The animator may be missing (a bare test body): every parameter write skips it then.
void AnimBool(ff::Animator* a, int id, bool value) {
    if (a) a->SetBool(id, value);
}
void AnimFloat(ff::Animator* a, int id, float value) {
    if (a) a->SetFloat(id, value);
}
void AnimInteger(ff::Animator* a, int id, int value) {
    if (a) a->SetInteger(id, value);
}

// One of the three fight clips.
int DrawFightVariant(ff::World& world) { return world.random(ff::Stream::Fights).Range(0, 3); }

}  // namespace

// --- guarding -------------------------------------------------------------------------------------------

ff::Routine Soldier::CoUpdate_GuardTheTile() {
    const Ids& ids = SoldierIds::Get();
    m_applyRootMotionFlag = false;
    setAutoTargetRotation(false, ff::Vec3(0.0f), nullptr);
    AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_FIGHTING, false);
    AnimFloat(m_animator.get(), ids.ANIM_PARAM_WALK_SPEED, 0.0f);
    AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_PRAYING, true);

    {
        MatchEvent::SoldierGuarding guarding{*this};
        PublishFor(guarding);
        if (guarding.effect) m_guardVfxObj = guarding.effect;
    }
    Tile* first = m_protectingTile.get();
    if (!first) co_return;
    const std::optional<IVec2> tileLocation = first->Location();

    for (;;) {
        Tile* tile = m_protectingTile.get();
        if (!tile) co_return;  // the tile is gone: the guard just stands
        const auto cell = FlankfallMaster::GetWorldToTileLocation(transform().position());
        if (tile->GetColorId() == m_myColorId && cell && tileLocation && *cell == *tileLocation) {
            if (m_collBattleCounter && m_collBattleCounter->GetCount() > 0) {
                changeStatus(Status::Fight);
                co_return;
            }
            co_await ff::NextFrame{};
            continue;
        }
        // turned by the enemy, or shoved off its cell
        m_protectingTile = nullptr;
        changeStatus(Status::ToCatapult);
        co_return;
    }
}

// --- fighting -------------------------------------------------------------------------------------------

ff::Routine Soldier::CoUpdate_Fight() {
    const Ids& ids = SoldierIds::Get();
    AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_PRAYING, false);
    m_applyRootMotionFlag = true;
    for (;;) {
        if (!m_collBattleCounter || m_collBattleCounter->GetCount() == 0) {
            setAutoTargetRotation(false, ff::Vec3(0.0f), nullptr);
            AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_FIGHTING, false);
            changeStatus(m_protectingTile ? Status::GuardTheTile : Status::ToCatapult);
            co_return;
        }
        Soldier* enemy = m_collBattleCounter->GetEnemiesList().front().get();
        if (!enemy || !enemy->IsAlive() || enemy->GetColorId() == m_myColorId) {
            // the sensor's observer drops the dead within 0.1 s; a former enemy now on our side waits
            // until it leaves the volume
            co_await ff::NextFrame{};
            continue;
        }
        setAutoTargetRotation(true, ff::Vec3(0.0f), &enemy->gameObject());
        if (glm::distance(transform().position(), enemy->transform().position()) > FIGHT_REACH) {
            AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_FIGHTING, false);
            AnimFloat(m_animator.get(), ids.ANIM_PARAM_WALK_SPEED, 1.0f);  // the walk carries the soldier to its enemy
            co_await ff::Seconds{0.1f};
        } else {
            AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_FIGHTING, true);
            AnimInteger(m_animator.get(), ids.ANIM_PARAM_BATTLERANDOM, DrawFightVariant(world()));
            co_await ff::Seconds{1.0f};
        }
    }
}

void Soldier::AnimEvent_FightCollision(int param) {
    FlankfallMaster* master = FlankfallMaster::Instance();
    if (!IsAlive() || !master || !master->IsGamePlaying()) return;
    if (param < 0) return;  // a damaged clip event: a negative power would heal the enemy
    const int power = param / 1000;
    const int attackNumber = (param / 10) % 100;
    const int hitPoint = param % 10;
    if (attackNumber == m_lastAttackId) return;  // the same blow raised twice
    if (hitPoint < 0 || size_t(hitPoint) >= m_fightCollisionTr.size()) {
        GAME_DEBUG_WARNING([&] {
            return "[Fight] " + gameObject().name() + ": hit point " + std::to_string(hitPoint) + " of event " +
                   std::to_string(param) + " is not one of its " + std::to_string(m_fightCollisionTr.size()) +
                   "; the blow is ignored";
        });
        return;
    }
    ff::GameObject* hitFrom = m_fightCollisionTr[size_t(hitPoint)].get();
    if (!hitFrom) return;
    // the blow starts at a hand or a foot where this step's pose puts it, written or not yet
    if (ff::Animator* animator = m_animator.get()) animator->WritePoseNow();

    const ff::Vec3 from = hitFrom->transform().position();
    const ff::Vec3 forward = transform().forward();
    const int32_t attackId = m_attackSerialId;
    int hits = 0;
    if (ff::PhysicsWorld* physics = world().Get<ff::PhysicsWorld>()) {
        std::vector<ff::RaycastHit> found = std::move(m_castHits);
        found.clear();
        physics->SphereCastAll(from, HIT_SPHERE_RADIUS, forward, HIT_SPHERE_LENGTH, found,
                               1u << ProjectName::CommonDefines::OBJ_LAYER_SOLDIER, ff::QueryTriggers::Ignore);
        for (const ff::RaycastHit& h : found) {
            if (!h.collider) continue;
            ff::GameObject& o = h.collider->gameObject();
            if (Soldier* target = o.GetComponentInParent<Soldier>()) {
                if (target->m_myColorId == m_myColorId || !target->IsAlive()) continue;
                // every collider of one enemy gets the same id, so it is damaged once per blow
                target->PutDamage(attackId, float(power) * ATTACK_POWER_ONE, forward, float(power - 1), this);
                ++hits;
            } else if (BlowTarget* bomb = o.GetComponentInParent<BlowTarget>()) {
                bomb->PutDamage(forward, float(power - 1));
            }
        }
        m_castHits = std::move(found);
    }
    if (hits >= 1) {
        Publish(MatchEvent::SoldierStruck{*this, from, transform().rotation() * ff::AngleAxis(180.0f, {1, 0, 0}), power});
    }
    m_lastAttackId = attackNumber;
    m_attackSerialId += 1;
}

// --- damage and death -----------------------------------------------------------------------------------

void Soldier::PutDamage(int attackId, float damage, ff::Vec3 forceDir, float forceValue, Soldier* attacker) {
    if (std::find(m_damageIdList.begin(), m_damageIdList.end(), attackId) != m_damageIdList.end()) return;
    m_damageIdList.push_back(attackId);
    m_life -= damage;

    if (m_life <= 0.0f && m_status != Status::Dead) {
        if (m_capsuleColl) m_capsuleColl->SetEnabled(false);
        if (m_animator) m_animator->SetEnabled(false);
        m_applyRootMotionFlag = false;
        // The soldier's own body has nothing left to stand on once its capsule is off; held where it
        // fell, it keeps the corpse on the board instead of dropping through it into the fall-out test.
        if (m_rigidbody) m_rigidbody->SetKinematic(true);
        if (m_collCountOnGround) m_collCountOnGround->gameObject().SetActive(false);
        if (m_collBattleCounter) m_collBattleCounter->gameObject().SetActive(false);
        if (FlankfallMaster* master = FlankfallMaster::Instance()) {
            if (RagdollMaker* maker = master->GetRagdollMaker()) maker->CopyRagdoll(gameObject());
        }
        gameObject().AddComponent<CorpseSettler>();
        changeStatus(Status::Dead);
        Publish(MatchEvent::SoldierDied{*this, attacker != nullptr});
    }

    if (m_life > 0.0f) {
        if (forceValue > 0.0f && m_rigidbody)
            m_rigidbody->AddForce(forceDir * (forceValue * KNOCK_BACK_SCALE), ff::ForceMode::Impulse);
        return;
    }
    const float m = attacker ? 1.0f : forceValue;
    std::vector<ff::Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies, true);
    for (ff::Rigidbody* rb : bodies) {
        if (!rb->isKinematic()) rb->AddForce(forceDir * m, ff::ForceMode::Impulse);
    }
}

ff::Routine Soldier::CoUpdate_Dead() {
    if (FlankfallMaster* master = FlankfallMaster::Instance()) master->SubmitDeathReport(this, m_myColorId);
    if (m_skinnedRenderer) {
        if (m_colorMaterial.size() > 2 && m_colorMaterial[2]) m_skinnedRenderer->SetSharedMaterial(m_colorMaterial[2]);
        m_skinnedRenderer->SetCastShadows(false);
        m_skinnedRenderer->SetUpdateWhenOffscreen(true);  // the ragdoll may leave the view
        // the body's own copy of the dead colour for the fade, made now (the death makes a ragdoll, so this
        // frame allocates anyway) rather than at the fade, in a frame that makes nothing
        m_skinnedRenderer->material();
    }
    std::vector<ff::Collider*> colliders;
    gameObject().GetComponentsInChildren(colliders, true);
    for (ff::Collider* c : colliders) c->gameObject().SetLayer(ProjectName::CommonDefines::OBJ_LAYER_CORPSE);

    co_await ff::Seconds{DEAD_SOUL_DELAY};
    Publish(MatchEvent::SoldierSoulLeft{*this, m_headTr ? m_headTr->transform().position() : transform().position()});
    co_await ff::Seconds{DEAD_LIE_TIME};

    ff::Material* matr = m_skinnedRenderer ? &m_skinnedRenderer->material() : nullptr;
    const ff::Color modelColor = matr ? matr->color() : ff::Color();
    float time = 0.0f;
    for (;;) {
        if (time >= DEAD_FADE_TIME) {
            world().Destroy(&gameObject());
            co_return;
        }
        FlankfallMaster* master = FlankfallMaster::Instance();
        time += master ? master->DeltaTime(m_myColorId) : this->time().deltaTime();
        const float alpha = std::clamp(1.0f - time * 0.5f, 0.0f, 1.0f);
        if (matr) matr->SetColor({modelColor.r, modelColor.g, modelColor.b, alpha});
        co_await ff::NextFrame{};
    }
}

// --- side changes and coins -----------------------------------------------------------------------------

void Soldier::ChangeSides(ColorId newColorId) {
    SetColorId(newColorId);
    if (m_collBattleCounter) m_collBattleCounter->SetColorId(newColorId);
    FlankfallMaster* master = FlankfallMaster::Instance();
    if (master) {
        m_myTeamCatapult = master->GetLaunchPost(newColorId);
        master->ChangeSidesSoldier(this, newColorId);
    }
    changeStatus(Status::ToCatapult);
    Publish(MatchEvent::SoldierChangedSides{*this, newColorId, m_headTr ? &m_headTr->transform() : nullptr});
}

void Soldier::TemptationByCoin(ff::Component* coin) {
    if (!coin) return;
    if (m_status != Status::ToCatapult && m_status != Status::GuardTheTile && m_status != Status::Fight) return;
    const ff::Vec3 here = transform().position();
    float oldDistance = std::numeric_limits<float>::max();
    if (const ff::Component* wanted = m_wantedCoin.get()) {
        const ff::Vec3 d = wanted->transform().position() - here;
        oldDistance = glm::dot(d, d);
    }
    const ff::Vec3 d = coin->transform().position() - here;
    if (oldDistance > glm::dot(d, d)) {
        m_wantedCoin = coin;
        changeStatus(Status::ChaseCoin);
    }
}

ff::Routine Soldier::CoUpdate_ChaseCoin() {
    const Ids& ids = SoldierIds::Get();
    m_applyRootMotionFlag = true;
    AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_FALLING, false);
    AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_PRAYING, false);
    AnimFloat(m_animator.get(), ids.ANIM_PARAM_WALK_SPEED, 1.0f);
    for (;;) {
        const ff::Component* coin = m_wantedCoin.get();
        if (!coin || coin->transform().position().y <= 0.0f) {
            changeStatus(Status::ToCatapult);
            co_return;
        }
        setAutoTargetRotation(true, coin->transform().position(), nullptr);
        co_await ff::NextFrame{};
    }
}

// --- the winners' dance ---------------------------------------------------------------------------------

ff::Routine Soldier::CoUpdate_WinnerDance() {
    const Ids& ids = SoldierIds::Get();
    m_applyRootMotionFlag = true;
    AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_FALLING, false);
    AnimBool(m_animator.get(), ids.ANIM_PARAM_IS_PRAYING, false);
    AnimFloat(m_animator.get(), ids.ANIM_PARAM_WALK_SPEED, 0.0f);
    if (m_animator) m_animator->CrossFade(ids.ANIM_STATE_DANCE, 0.25f);
    co_await ff::NextFrame{};
    for (;;) {
        if (ff::Camera* cam = ff::Camera::Main(world()))
            setAutoTargetRotation(true, cam->transform().position(), nullptr);
        co_await ff::Seconds{0.5f};
    }
}

}  // namespace Flankfall
