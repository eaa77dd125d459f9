// RagdollMaker: what a copy adds to a body, matched by part name, and what it leaves alone.
#include "framework/DebugLog.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "units/RagdollMaker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Flankfall {
namespace {

using namespace ff;

struct LogLines {
    std::vector<std::string> lines;
    BaseSystem::LogSink previous;
    LogLines() {
        previous = BaseSystem::DebugLog::SetSink(
            [this](BaseSystem::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogLines() { BaseSystem::DebugLog::SetSink(std::move(previous)); }
};

GameObject& Child(World& w, const char* name, GameObject& parent, Vec3 local) {
    GameObject& o = w.CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(local);
    return o;
}

// A template with one of each kind: "hips" a box and a free body, "chest" a sphere jointed to the hips,
// "arm" a capsule jointed to nothing (so to the owner's own body), and "tail", which no body has.
GameObject* BuildFixtureRagdoll(World& w) {
    GameObject& root = w.CreateObject("FixtureRagdoll");
    GameObject& hips = Child(w, "hips", root, {0, 1, 0});
    hips.AddComponent<BoxCollider>().SetSize({0.4f, 0.2f, 0.3f});
    auto& hipsBody = hips.AddComponent<Rigidbody>();
    hipsBody.SetMass(3.0f);
    hipsBody.SetDrag(0.1f);
    hipsBody.SetAngularDrag(0.5f);
    GameObject& chest = Child(w, "chest", hips, {0, 0.4f, 0});
    auto& sphere = chest.AddComponent<SphereCollider>();
    sphere.SetRadius(0.25f);
    sphere.SetCenter({0, 0.1f, 0});
    auto& chestBody = chest.AddComponent<Rigidbody>();
    chestBody.SetMass(2.0f);
    chestBody.SetConstraints(FREEZE_ROTATION_Y);
    auto& spine = chest.AddComponent<CharacterJoint>();
    spine.SetConnectedBody(&hipsBody);
    spine.SetAnchor({0, -0.2f, 0});
    spine.SetAxis({0, 1, 0});
    spine.SetSwingAxis({1, 0, 0});
    spine.SetLowTwistLimit({-15.0f});
    spine.SetHighTwistLimit({25.0f});
    spine.SetSwing1Limit({30.0f});
    spine.SetSwing2Limit({10.0f});
    spine.SetTwistLimitSpring({20.0f, 2.0f});
    spine.SetBreakForce(500.0f);
    GameObject& arm = Child(w, "arm", chest, {0.3f, 0, 0});
    auto& capsule = arm.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.08f);
    capsule.SetHeight(0.5f);
    capsule.SetDirection(0);  // not copied: the copy keeps the default axis
    arm.AddComponent<Rigidbody>().SetMass(0.5f);
    arm.AddComponent<CharacterJoint>().SetSwing1Limit({60.0f});
    GameObject& tail = Child(w, "tail", hips, {0, 0, -0.3f});
    tail.AddComponent<SphereCollider>().SetTrigger(true);
    return &root;
}

struct RagdollFixture : ::testing::Test {
    World world;
    PhysicsWorld physics{world};
    RagdollMaker* maker = nullptr;

    RagdollFixture() {
        world.time().SetFixedStep(true);
        world.RegisterTemplate("FixtureRagdoll", BuildFixtureRagdoll);
        GameObject& m = world.CreateObject("maker");
        maker = &m.AddComponent<RagdollMaker>();
        maker->m_ragdollPrefab = "FixtureRagdoll";
        world.Frame();
    }
    // the body to turn into a ragdoll: a root with its own body and parts named like the template's
    GameObject& Victim(bool armHasBody = false) {
        GameObject& root = world.CreateObject("Soldier_Neutral_0001");
        root.transform().SetPosition({5, 0, 0});
        root.AddComponent<Rigidbody>();
        GameObject& hips = Child(world, "hips", root, {0, 1, 0});
        GameObject& chest = Child(world, "chest", hips, {0, 0.4f, 0});
        GameObject& arm = Child(world, "arm", chest, {0.3f, 0, 0});
        if (armHasBody) arm.AddComponent<Rigidbody>().SetMass(7.0f);
        Child(world, "hand", arm, {0.3f, 0, 0});
        return root;
    }
};

TEST_F(RagdollFixture, TheTemplateIsCollectedAndNeverSimulated) {
    EXPECT_EQ(maker->ragdollRigidbodies().size(), 3u);
    EXPECT_EQ(maker->ragdollBoxColliders().size(), 1u);
    EXPECT_EQ(maker->ragdollSphereColliders().size(), 2u);
    EXPECT_EQ(maker->ragdollCapsuleColliders().size(), 1u);
    EXPECT_EQ(maker->ragdollCharacterJoints().size(), 2u);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(RagdollFixture, CopyGivesEachPartExactlyItsTemplateParts) {
    GameObject& v = Victim();
    maker->CopyRagdoll(v);
    GameObject& hips = *world.Find("Soldier_Neutral_0001/hips");
    GameObject& chest = *world.Find("Soldier_Neutral_0001/hips/chest");
    GameObject& arm = *world.Find("Soldier_Neutral_0001/hips/chest/arm");
    GameObject& hand = *world.Find("Soldier_Neutral_0001/hips/chest/arm/hand");

    // the root keeps only its own body; the hand, which the template lacks, gets nothing
    EXPECT_EQ(v.components().size(), 1u);
    EXPECT_TRUE(hand.components().empty());

    ASSERT_EQ(hips.GetComponents<Collider>().size(), 1u);
    EXPECT_EQ(hips.GetComponent<BoxCollider>()->size(), Vec3(0.4f, 0.2f, 0.3f));
    Rigidbody* hipsBody = hips.GetComponent<Rigidbody>();
    ASSERT_NE(hipsBody, nullptr);
    EXPECT_FLOAT_EQ(hipsBody->mass(), 3.0f);
    EXPECT_FLOAT_EQ(hipsBody->drag(), 0.1f);
    EXPECT_FLOAT_EQ(hipsBody->angularDrag(), 0.5f);
    EXPECT_EQ(hips.GetComponent<CharacterJoint>(), nullptr);

    ASSERT_EQ(chest.GetComponents<Collider>().size(), 1u);
    EXPECT_FLOAT_EQ(chest.GetComponent<SphereCollider>()->radius(), 0.25f);
    EXPECT_EQ(chest.GetComponent<SphereCollider>()->center(), Vec3(0, 0.1f, 0));
    EXPECT_EQ(chest.GetComponent<Rigidbody>()->constraints(), uint32_t(FREEZE_ROTATION_Y));
    const CharacterJoint* spine = chest.GetComponent<CharacterJoint>();
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(spine->connectedBody(), hipsBody);  // the copy's own hips, not the template's
    EXPECT_EQ(spine->anchor(), Vec3(0, -0.2f, 0));
    EXPECT_EQ(spine->axis(), Vec3(0, 1, 0));
    EXPECT_EQ(spine->swingAxis(), Vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(spine->lowTwistLimit().limit, -15.0f);
    EXPECT_FLOAT_EQ(spine->highTwistLimit().limit, 25.0f);
    EXPECT_FLOAT_EQ(spine->swing1Limit().limit, 30.0f);
    EXPECT_FLOAT_EQ(spine->swing2Limit().limit, 10.0f);
    EXPECT_FLOAT_EQ(spine->twistLimitSpring().spring, 20.0f);
    EXPECT_FLOAT_EQ(spine->twistLimitSpring().damper, 2.0f);
    EXPECT_FLOAT_EQ(spine->breakForce(), 500.0f);

    const CapsuleCollider* capsule = arm.GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->radius(), 0.08f);
    EXPECT_FLOAT_EQ(capsule->height(), 0.5f);
    EXPECT_EQ(capsule->direction(), 1);
    // a template joint without a partner hangs the part from the owner's own body
    EXPECT_EQ(arm.GetComponent<CharacterJoint>()->connectedBody(), v.GetComponent<Rigidbody>());

    // the new parts share a collision group of their own: not the owner's body, not the next ragdoll's
    const uint32_t group = hipsBody->collisionGroup();
    EXPECT_NE(group, 0u);
    EXPECT_EQ(chest.GetComponent<Rigidbody>()->collisionGroup(), group);
    EXPECT_EQ(arm.GetComponent<Rigidbody>()->collisionGroup(), group);
    EXPECT_EQ(v.GetComponent<Rigidbody>()->collisionGroup(), 0u);
    GameObject& next = Victim();
    next.SetName("Soldier_Neutral_0002");
    maker->CopyRagdoll(next);
    const uint32_t nextGroup = world.Find("Soldier_Neutral_0002/hips")->GetComponent<Rigidbody>()->collisionGroup();
    EXPECT_NE(nextGroup, 0u);
    EXPECT_NE(nextGroup, group);
}

TEST_F(RagdollFixture, APartThatHasABodyKeepsItAndIsLogged) {
    LogLines log;
    GameObject& v = Victim(true);
    maker->CopyRagdoll(v);
    GameObject& arm = *world.Find("Soldier_Neutral_0001/hips/chest/arm");
    ASSERT_EQ(arm.GetComponents<Rigidbody>().size(), 1u);
    EXPECT_FLOAT_EQ(arm.GetComponent<Rigidbody>()->mass(), 7.0f);
    EXPECT_NE(arm.GetComponent<CapsuleCollider>(), nullptr);  // its colliders and joint are still copied
    EXPECT_NE(arm.GetComponent<CharacterJoint>(), nullptr);
    if constexpr (BaseSystem::GameDebug::ENABLED) {
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "check : arm"), log.lines.end());
    }
}

TEST_F(RagdollFixture, AnUnknownTemplateGivesEmptyCopies) {
    GameObject& m = world.CreateObject("other maker");
    RagdollMaker& other = m.AddComponent<RagdollMaker>();
    other.m_ragdollPrefab = "NoSuchRagdoll";
    GameObject& v = Victim();
    other.CopyRagdoll(v);  // before its first frame, with a template that does not exist
    EXPECT_EQ(world.Find("Soldier_Neutral_0001/hips")->components().size(), 0u);
}

}  // namespace
}  // namespace Flankfall
