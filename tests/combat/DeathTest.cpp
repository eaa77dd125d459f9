// Death: the steps that run once, the ragdoll copied from the template, the corpse layer, the body that
// collapses onto the board with its joints bent, rests as one rigid body, and the fade and removal 6.25 s
// later.
#include "CombatWorld.h"

#include "framework/DebugLog.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "units/AttackId.h"
#include "units/CollisionCounter.h"
#include "units/CollisionCounterForBattle.h"
#include "units/CorpseSettler.h"
#include "units/SoldierParts.h"

#include <algorithm>
#include <map>

namespace fftest {
namespace {

using Status = Soldier::Status;
namespace Parts = Flankfall::SoldierParts;

ff::GameObject* FindPart(ff::GameObject& o, std::string_view name) {
    if (o.name() == name) return &o;
    for (ff::Transform* child : o.transform().children()) {
        if (ff::GameObject* found = FindPart(child->gameObject(), name)) return found;
    }
    return nullptr;
}

template <class T>
size_t CountInChildren(ff::GameObject& o) {
    std::vector<T*> all;
    o.GetComponentsInChildren(all, true);
    return all.size();
}

void Kill(Soldier& s, int32_t attackId = Flankfall::BOMB_BLAST_ATTACK_ID) {
    s.PutDamage(attackId, 10.0f, {0, 0, 1}, 1.0f, nullptr);
}

TEST(Death, TheDeadGetTheTemplatesPartsOnceAndMoveToTheCorpseLayer) {
    CombatWorld w;
    Soldier& s = w.Spawn(ColorId::Red, FlankfallMaster::GetTileLocation(2, 3) + ff::Vec3(0, 0.25f, 0));
    w.Frames(2);
    ff::GameObject& body = s.gameObject();
    const size_t collidersBefore = CountInChildren<ff::Collider>(body);
    Kill(s);
    ASSERT_EQ(s.GetStatus(), Status::Dead);
    EXPECT_FALSE(s.GetCapsuleCollider()->enabled());
    EXPECT_FALSE(s.GetAnimator()->enabled());
    EXPECT_FALSE(s.IsApplyingRootMotion());
    EXPECT_FALSE(s.m_collBattleCounter->gameObject().activeSelf());
    EXPECT_FALSE(s.m_collCountOnGround->gameObject().activeSelf());

    // every part the template has gets exactly the template's colliders, body and joint
    Flankfall::RagdollMaker& maker = *w.master().GetRagdollMaker();
    auto checkCopy = [&] {
        std::map<std::string, int> expectedColliders, expectedBodies, expectedJoints;
        auto tally = [](auto& list, std::map<std::string, int>& into) {
            for (const auto& c : list) ++into[c->gameObject().name()];
        };
        tally(maker.ragdollBoxColliders(), expectedColliders);
        tally(maker.ragdollSphereColliders(), expectedColliders);
        tally(maker.ragdollCapsuleColliders(), expectedColliders);
        tally(maker.ragdollRigidbodies(), expectedBodies);
        tally(maker.ragdollCharacterJoints(), expectedJoints);
        // the game's ragdoll: the trunk, the head and one body per arm and leg, the lower bones riding on them
        ASSERT_EQ(expectedBodies.size(), 7u);
        for (auto& [name, n] : expectedBodies) {
            EXPECT_NE(std::find(Parts::BONES.begin(), Parts::BONES.end(), name), Parts::BONES.end()) << name;
        }
        for (std::string_view bone : Parts::BONES) {
            SCOPED_TRACE(std::string(bone));
            ff::GameObject* part = FindPart(body, bone);
            ASSERT_NE(part, nullptr);
            const std::string name(bone);
            EXPECT_EQ(int(part->GetComponents<ff::Collider>().size()), expectedColliders[name]);
            EXPECT_EQ(int(part->GetComponents<ff::Rigidbody>().size()), expectedBodies[name]);
            EXPECT_EQ(int(part->GetComponents<ff::CharacterJoint>().size()), expectedJoints[name]);
        }
        size_t copied = 0;
        for (auto& [name, n] : expectedColliders) copied += size_t(n);
        EXPECT_EQ(CountInChildren<ff::Collider>(body), collidersBefore + copied);
    };
    checkCopy();
    // joints hang from the copied bodies of the same names, none from the template
    for (const auto& tj : maker.ragdollCharacterJoints()) {
        ff::CharacterJoint* j = FindPart(body, tj->gameObject().name())->GetComponent<ff::CharacterJoint>();
        ASSERT_NE(j->connectedBody(), nullptr);
        EXPECT_EQ(j->connectedBody()->gameObject().name(), tj->connectedBody()->gameObject().name());
        EXPECT_EQ(&j->connectedBody()->gameObject(), FindPart(body, tj->connectedBody()->gameObject().name()));
    }

    // the corpse layer: every collider, the sensors' included
    std::vector<ff::Collider*> colliders;
    body.GetComponentsInChildren(colliders, true);
    for (ff::Collider* c : colliders) EXPECT_EQ(c->gameObject().layer(), ProjectName::CommonDefines::OBJ_LAYER_CORPSE);

    // a second lethal blow only pushes: no second ragdoll, no second death
    std::vector<std::string> lines;
    auto previous =
        BaseSystem::DebugLog::SetSink([&](BaseSystem::LogLevel, std::string_view t) { lines.emplace_back(t); });
    s.PutDamage(7, 10.0f, {1, 0, 0}, 1.0f, &s);
    BaseSystem::DebugLog::SetSink(std::move(previous));
    EXPECT_EQ(s.GetStatus(), Status::Dead);
    checkCopy();
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("check : ", 0), std::string::npos) << l;

    // a living soldier placed on the corpse does not list it, and a hit test on layer 11 misses it
    w.Frames(1);
    Soldier& blue = w.Spawn(ColorId::Blue, body.transform().position() + ff::Vec3(0.5f, 0, 0));
    w.Frames(3);
    EXPECT_EQ(blue.m_collBattleCounter->GetCount(), 0);
    std::vector<ff::Collider*> hit;
    w.physics.OverlapSphere(FindPart(body, Parts::SPINE)->transform().position(), 0.2f, hit,
                            1u << ProjectName::CommonDefines::OBJ_LAYER_SOLDIER, ff::QueryTriggers::Ignore);
    for (ff::Collider* c : hit) EXPECT_NE(c->attachedRigidbody()->gameObject().GetComponentInParent<Soldier>(), &s);
}

// The angle in degrees between a part's rotation relative to its parent now and at `rest`.
float Bend(ff::GameObject& part, ff::Quat rest) {
    const ff::Quat now = part.transform().localRotation();
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(now, rest)))));
}

TEST(Death, TheBodyCollapsesOnTheBoardWithItsJointsBentThenFadesAndGoes) {
    CombatWorld w;
    w.Seconds(0.2f);  // the board is laid
    Soldier& s = w.Spawn(ColorId::Blue, FlankfallMaster::GetTileLocation(2, 3) + ff::Vec3(0, 0.25f, 0));
    w.Seconds(0.5f);
    ff::GameObject& body = s.gameObject();
    std::map<std::string_view, ff::Quat> rest;
    for (std::string_view bone : Parts::BONES) rest[bone] = FindPart(body, bone)->transform().localRotation();
    const float headStanding = FindPart(body, Parts::HEAD)->transform().position().y;

    ff::Ref<ff::GameObject> handle(&body);
    s.PutDamage(3, 10.0f, {0, 0, 1}, 1.0f, nullptr);  // a push of 1 along +z, like a killing blow
    w.Seconds(3.0f);
    ASSERT_TRUE(handle);  // the body stays where it fell: it does not drop through the board

    // lying: the head near the board, every part resting on or just above the tiles' top
    const float head = FindPart(body, Parts::HEAD)->transform().position().y;
    EXPECT_LT(head, headStanding - 0.6f);
    int bent = 0;
    for (std::string_view bone : Parts::BONES) {
        ff::GameObject& part = *FindPart(body, bone);
        const ff::Vec3 p = part.transform().position();
        EXPECT_GT(p.y, -0.05f) << bone;
        EXPECT_LT(p.y, 0.6f) << bone;
        const ff::Rigidbody* rb = part.GetComponent<ff::Rigidbody>();
        if (!rb) continue;  // a lower arm or leg, carried by the upper one
        EXPECT_LT(glm::length(rb->velocity()), 0.1f) << bone;
        if (bone != Parts::HIPS && Bend(part, rest[bone]) > 10.0f) ++bent;
    }
    EXPECT_GE(bent, 2);  // a body, not a plank

    // at rest it is one body in the pose it fell in: the parts' joints and bodies are off, their colliders
    // ride on the hips
    const auto* settler = body.GetComponent<Flankfall::CorpseSettler>();
    ASSERT_NE(settler, nullptr);
    ASSERT_TRUE(settler->settled());
    ff::Rigidbody* hips = FindPart(body, Parts::HIPS)->GetComponent<ff::Rigidbody>();
    EXPECT_EQ(settler->keeper(), hips);
    std::vector<ff::CharacterJoint*> joints;
    body.GetComponentsInChildren(joints, true);
    for (const ff::CharacterJoint* j : joints) EXPECT_FALSE(j->enabled());
    for (std::string_view bone : Parts::BONES) {
        ff::GameObject& part = *FindPart(body, bone);
        if (const ff::Rigidbody* rb = part.GetComponent<ff::Rigidbody>(); rb && rb != hips) {
            EXPECT_FALSE(rb->enabled()) << bone;
        }
        for (const ff::Collider* c : part.GetComponents<ff::Collider>()) {
            EXPECT_EQ(c->attachedRigidbody(), hips) << bone;
        }
    }
    std::map<std::string_view, ff::Quat> lying;
    for (std::string_view bone : Parts::BONES) lying[bone] = FindPart(body, bone)->transform().localRotation();
    // a blast still throws it, as a whole: it leaves the ground and keeps its pose
    const float restingAt = hips->transform().position().y;
    s.PutDamage(Flankfall::BOMB_BLAST_ATTACK_ID + 1, 10.0f, {0, 1, 0}, 4.0f, nullptr);
    w.Frames(6);  // 3.1 s
    EXPECT_GT(hips->transform().position().y, restingAt + 0.04f);
    for (std::string_view bone : Parts::BONES) {
        if (bone == Parts::HIPS) continue;
        EXPECT_LT(Bend(*FindPart(body, bone), lying[bone]), 0.5f) << bone;
    }

    // grey, lying, then fading over two seconds of team time; removed 6.25 s after the blow
    ff::Material& material = s.m_skinnedRenderer->material();
    EXPECT_FLOAT_EQ(material.color().a, 1.0f);
    w.Seconds(2.15f);  // 5.25 s
    EXPECT_NEAR(material.color().a, 0.5f, 0.05f);
    w.Seconds(0.9f);  // 6.15 s
    EXPECT_TRUE(handle);
    w.Seconds(0.2f);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace fftest
