// The fight clips against the body: at each blow's event the hit point it names, swept as the blow's hit
// test sweeps it (a 0.35 ball, 0.25 along the facing), reaches an enemy standing anywhere a fight is fought
// from (the fighters close in to 1 unit).
#include "SoldierWorld.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/math/Rotation.h"
#include "units/SoldierClips.h"

#include <string>
#include <vector>

namespace fftest {
namespace {

TEST(FightClips, EveryBlowReachesAnEnemyWithinFightingDistance) {
    for (const float distance : {0.65f, 1.0f}) {
        SoldierWorld w(false);
        Soldier* attacker = w.Spawn(ColorId::Blue, {0.0f, 0.0f, 0.0f});
        Soldier* enemy = w.Spawn(ColorId::Red, {0.0f, 0.0f, distance}, false);
        enemy->transform().SetRotation(ff::AngleAxis(180.0f, {0, 1, 0}));
        w.Frames(1);
        for (Soldier* s : {attacker, enemy}) {
            s->SetEnabled(false);  // the poses alone
            s->GetRigidbody()->SetKinematic(true);
        }
        ff::Animator& animator = *attacker->GetAnimator();
        for (const ff::AnimatorState& state : animator.controller()->states()) {
            if (!state.clip) continue;
            for (const ff::AnimationEvent& e : state.clip->events()) {
                if (e.name != Flankfall::FIGHT_COLLISION_EVENT) continue;
                const int point = e.intArgument % 10;
                ASSERT_LT(size_t(point), attacker->m_fightCollisionTr.size()) << state.name;
                animator.Play(state.nameHash, e.time / state.clip->length());
                animator.SetSpeed(0.0f);
                w.Frames(1);
                const ff::Vec3 from = attacker->m_fightCollisionTr[size_t(point)]->transform().position();
                std::vector<ff::RaycastHit> hits;
                w.physics.SphereCastAll(from, 0.35f, attacker->transform().forward(), 0.25f, hits,
                                        1u << ProjectName::CommonDefines::OBJ_LAYER_SOLDIER, ff::QueryTriggers::Ignore);
                bool reached = false;
                for (const ff::RaycastHit& h : hits) reached |= h.collider && h.collider->gameObject().GetComponentInParent<Soldier>() == enemy;
                EXPECT_TRUE(reached) << state.name << " blow " << e.intArgument << " at distance " << distance;
            }
        }
    }
}

}  // namespace
}  // namespace fftest
