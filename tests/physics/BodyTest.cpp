// Bodies: the kinematic switch, sleep and wake, moves, transform teleports, drag, joints and stepping.
#include "PhysicsFixture.h"

#include "platform/physics/CharacterJoint.h"

#include <cstdio>
#include <string>

namespace ff {
namespace {

// GCC 12 at -O3 warns falsely (-Wrestrict) on a short literal joined to std::to_string
std::string numbered(char letter, int i) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%d", letter, i);
    return name;
}

TEST_F(PhysicsFixture, KinematicSwitchHoldsThenReleasesTheBody) {
    GameObject& o = Ball("ball", {0, 10, 0});
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetKinematic(true);
    Frames(30);
    EXPECT_FLOAT_EQ(o.transform().position().y, 10.0f);

    // moved by its Transform, a kinematic body reports the velocity of the move
    o.transform().SetPosition({0, 10, 1});
    Frames(1);
    EXPECT_NEAR(rb.velocity().z, 60.0f, 0.5f);

    // released with a start velocity, as a throw does: both the switch and the velocity hold
    rb.SetKinematic(false);
    rb.SetVelocity({3, 0, 0});
    Frames(60);
    EXPECT_NEAR(o.transform().position().x, 3.0f, 0.05f);
    EXPECT_LT(o.transform().position().y, 6.0f);
}

TEST_F(PhysicsFixture, KinematicBodyPushesDynamicOnes) {
    Ground();
    GameObject& box = Ball("pusher", {-3, 0.5f, 0});
    Rigidbody& pusher = *box.GetComponent<Rigidbody>();
    pusher.SetKinematic(true);
    GameObject& ball = Ball("ball", {0, 0.5f, 0});
    Record(ball);
    for (int i = 0; i < 60; ++i) {
        pusher.MovePosition({-3.0f + 0.1f * float(i), 0.5f, 0});
        Frames(1);
    }
    EXPECT_NEAR(box.transform().position().x, 2.9f, 1e-4f);  // MovePosition shows in the Transform after the step
    EXPECT_GT(ball.transform().position().x, 3.0f);
    EXPECT_NE(std::find(log.begin(), log.end(), "Enter:pusher"), log.end());
}

TEST_F(PhysicsFixture, SleepHoldsTheBodyStillUntilWoken) {
    GameObject& o = Ball("ball", {0, 10, 0});
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetVelocity({0, 5, 0});
    Frames(5);
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    const float y = o.transform().position().y;
    Frames(60);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    rb.SetVelocity({0, 1, 0});
    Frames(10);
    EXPECT_NE(o.transform().position().y, y);

    // setting a velocity wakes a sleeping body as well
    rb.Sleep();
    rb.SetVelocity({1, 0, 0});
    EXPECT_FALSE(rb.IsSleeping());
}

// A kinematic body that stands still lets what rests on it sleep; moving it again, by MovePosition or by
// its Transform, wakes them and carries them along.
TEST_F(PhysicsFixture, BodiesRestingOnAStillKinematicSleepAndWakeWhenItMoves) {
    GameObject& slab = Make("slab", {0, -0.5f, 0});
    slab.AddComponent<BoxCollider>().SetSize({4, 1, 4});
    Rigidbody& platform = slab.AddComponent<Rigidbody>();
    platform.SetKinematic(true);
    GameObject& o = Ball("ball", {0, 0.5f, 0});
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    Frames(4 * 60);
    EXPECT_TRUE(rb.IsSleeping()) << "a resting body on a still platform sleeps";

    for (int i = 1; i <= 30; ++i) {
        platform.MovePosition({0, -0.5f + 0.02f * float(i), 0});
        Frames(1);
    }
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_GT(o.transform().position().y, 0.5f + 0.5f) << "lifted with the platform";

    Frames(4 * 60);
    ASSERT_TRUE(rb.IsSleeping());
    const float y = o.transform().position().y;
    for (int i = 1; i <= 30; ++i) {
        slab.transform().SetPosition({0, 0.1f + 0.02f * float(i), 0});
        Frames(1);
    }
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_GT(o.transform().position().y, y + 0.5f);
}

TEST_F(PhysicsFixture, AStaticMovedFromUnderASleepingBodyEndsTheirContact) {
    GameObject& floor = Ground("floor", {0, -0.5f, 0}, {2, 1, 2});
    GameObject& o = Ball("ball", {0, 0.5f, 0});
    Record(o);
    Frames(10);
    ASSERT_EQ(Folded("Enter"), std::vector<std::string>{"Enter:floor"});
    o.GetComponent<Rigidbody>()->Sleep();
    Frames(2);
    // out from under it, to where only its corner is near: the boxes around the two still overlap, so only
    // testing the pair again can tell that they no longer touch
    floor.transform().SetPosition({-1.3f, -0.5f, -1.3f});
    Frames(2);
    EXPECT_EQ(Folded("Exit"), std::vector<std::string>{"Exit:floor"});
}

TEST_F(PhysicsFixture, TransformMoveTeleportsADynamicBodyAndKeepsItsVelocity) {
    GameObject& o = Ball("ball", {0, 10, 0}, 0.5f, 0, false);
    Rigidbody& rb = *o.GetComponent<Rigidbody>();
    rb.SetVelocity({1, 0, 0});
    Frames(1);
    o.transform().SetPosition({100, 0, 0});
    Frames(60);
    EXPECT_NEAR(o.transform().position().x, 101.0f, 0.05f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsFixture, DragAndFrozenAxes) {
    GameObject& a = Ball("a", {0, 0, 0}, 0.5f, 0, false);
    Rigidbody& ra = *a.GetComponent<Rigidbody>();
    ra.SetDrag(1.0f);
    ra.SetVelocity({10, 0, 0});
    Frames(60);
    // (1 − dt)^60 after one second
    EXPECT_NEAR(ra.velocity().x, 10.0f * std::pow(1.0f - 1.0f / 60.0f, 60.0f), 0.05f);

    GameObject& b = Ball("b", {5, 0, 0});
    Rigidbody& rbb = *b.GetComponent<Rigidbody>();
    rbb.SetConstraints(FREEZE_POSITION_Y | FREEZE_ROTATION);
    rbb.AddForce({0, 0, 2}, ForceMode::VelocityChange);
    rbb.AddTorque({5, 5, 5}, ForceMode::Impulse);
    Frames(30);
    EXPECT_NEAR(b.transform().position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(b.transform().position().z, 1.0f, 0.02f);
    EXPECT_NEAR(glm::length(rbb.angularVelocity()), 0.0f, 1e-5f);
}

TEST_F(PhysicsFixture, DeactivatedBodyLeavesTheSimulationAndComesBack) {
    Ground();
    GameObject& o = Ball("ball", {0, 3, 0});
    Frames(5);
    o.SetActive(false);
    EXPECT_EQ(physics.bodyCount(), 0u);
    const float y = o.transform().position().y;
    Frames(30);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    o.SetActive(true);
    Frames(90);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsFixture, CharacterJointHoldsAChainTogether) {
    // an upper body hanging from the world at its top, a lower one hanging from it
    GameObject& upper = Make("upper", {0, 10, 0});
    upper.AddComponent<Rigidbody>();
    upper.AddComponent<CapsuleCollider>().SetHeight(1.0f);
    auto& top = upper.AddComponent<CharacterJoint>();
    top.SetAnchor({0, 0.5f, 0});
    GameObject& lower = Make("lower", {0, 9, 0});
    lower.AddComponent<Rigidbody>();
    lower.AddComponent<CapsuleCollider>().SetHeight(1.0f);
    auto& knee = lower.AddComponent<CharacterJoint>();
    knee.SetConnectedBody(upper.GetComponent<Rigidbody>());
    knee.SetAnchor({0, 0.5f, 0});
    knee.SetAxis({1, 0, 0});
    knee.SetLowTwistLimit({-30.0f});
    knee.SetHighTwistLimit({30.0f});
    knee.SetSwingLimitSpring({50.0f, 5.0f});
    lower.GetComponent<Rigidbody>()->AddForce({4, 0, 0}, ForceMode::Impulse);
    Frames(180);
    // the joints keep their anchors together: the top stays at y = 10.5, the knee at the upper's bottom
    const Vec3 upperTop = upper.transform().TransformPoint({0, 0.5f, 0});
    const Vec3 upperBottom = upper.transform().TransformPoint({0, -0.5f, 0});
    const Vec3 lowerTop = lower.transform().TransformPoint({0, 0.5f, 0});
    EXPECT_NEAR(glm::distance(upperTop, Vec3(0, 10.5f, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(upperBottom, lowerTop), 0.0f, 0.05f);
    EXPECT_LT(lower.transform().position().y, 9.6f);  // it hangs; it did not float away or stick
}

TEST_F(PhysicsFixture, FrameStepping) {
    // fixed step: one step per frame; free-running: game time in 1/60 s steps, at most three a frame
    Frames(10);
    EXPECT_EQ(physics.stepCount(), 10u);
    world.time().SetFixedStep(false);
    const uint64_t before = physics.stepCount();
    world.Frame(2.5f / 60.0f);
    world.Frame(0.5f / 60.0f);
    EXPECT_EQ(physics.stepCount() - before, 3u);
    world.Frame(0.3f);  // a stall: capped, not replayed
    EXPECT_EQ(physics.stepCount() - before, 6u);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(physics.stepCount() - before, 7u);
    world.time().SetTimeScale(0.0f);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(physics.stepCount() - before, 7u);
}

TEST(PhysicsLifetime, WorldWithoutPhysicsAndPhysicsGoneFirst) {
    {
        World world;  // colliders and bodies without a physics service do nothing and do not fail
        GameObject& o = world.CreateObject("o");
        o.AddComponent<Rigidbody>().SetVelocity({1, 0, 0});
        o.AddComponent<SphereCollider>();
        world.Frame(1.0f / 60.0f);
        EXPECT_EQ(o.GetComponent<Rigidbody>()->velocity().x, 1.0f);
    }
    World world;
    auto physics = std::make_unique<PhysicsWorld>(world);
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Rigidbody>();
    o.AddComponent<SphereCollider>();
    world.Frame(1.0f / 60.0f);
    physics.reset();
    EXPECT_EQ(world.Get<PhysicsWorld>(), nullptr);
    world.Frame(1.0f / 60.0f);  // the frame hook outlives the service harmlessly
    world.Destroy(&o);
    world.Frame(1.0f / 60.0f);
}

TEST(PhysicsLifetime, WorldGoneFirstWithBodiesStillTouching) {
    // the engine drops its World before the services: colliders leave quietly, the service after them
    auto world = std::make_unique<World>();
    world->time().SetFixedStep(true);
    PhysicsWorld physics(*world);
    for (int i = 0; i < 3; ++i) {
        GameObject& o = world->CreateObject(numbered('o', i));
        o.transform().SetPosition({0, float(i), 0});
        o.AddComponent<Rigidbody>();
        o.AddComponent<SphereCollider>().SetRadius(0.6f);
        auto& sensor = o.AddComponent<SphereCollider>();
        sensor.SetRadius(2.0f);
        sensor.SetTrigger(true);
    }
    world->Frame();
    EXPECT_GT(physics.touchingPairCount(), 0u);
    world.reset();
    EXPECT_EQ(physics.colliderCount(), 0u);
    physics.Step();  // nothing left; harmless
}

}  // namespace
}  // namespace ff
