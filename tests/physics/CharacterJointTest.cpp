// Character joints: twist and swing limits hold where they are set, tied to the world or to a body; limit
// springs soften them; break force and torque; the two joined bodies pass through each other unless asked.
#include "PhysicsFixture.h"

#include "platform/math/Rotation.h"
#include "platform/physics/CharacterJoint.h"

#include <cmath>

namespace ff {
namespace {

constexpr float RAD = 180.0f / 3.14159265f;

// Signed angle in degrees of a rotation about one axis (the rotation is known to be about that axis).
float AngleAbout(Quat q, Vec3 axis) {
    const float s = glm::dot(Vec3(q.x, q.y, q.z), axis);
    float a = 2.0f * std::atan2(s, q.w) * RAD;
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// A fresh world per case, so the cases of one table cannot disturb each other.
struct Rig {
    World world;
    PhysicsWorld physics{world};
    Rig() { world.time().SetFixedStep(true); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    GameObject& Make(const std::string& name, Vec3 pos) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(pos);
        return o;
    }
    GameObject& Ball(const std::string& name, Vec3 pos, bool gravity = true) {
        GameObject& o = Make(name, pos);
        o.AddComponent<Rigidbody>().SetUseGravity(gravity);
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        return o;
    }
    // a weightless bar along x, centred at `pos`; the joint sits at its middle
    GameObject& Bar(const std::string& name, Vec3 pos) {
        GameObject& o = Make(name, pos);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetAngularDrag(0.0f);
        o.AddComponent<BoxCollider>().SetSize({1.0f, 0.2f, 0.2f});
        return o;
    }
    /// A bar jointed at its middle to the world (or to a fixed body), with limits lo/hi about x and s1/s2
    /// about y/z; a steady torque about `torqueAxis` pushes it into one limit. Returns the angle reached
    /// about that axis after two seconds, relative to where it started.
    float Reached(bool toBody, float lo, float hi, float s1, float s2, Vec3 torqueAxis) {
        GameObject* anchorBody = nullptr;
        if (toBody) {
            // the other body is turned, so the angles must be taken relative to it, not to the world
            anchorBody = &Bar("base", {0, 5, 0});
            anchorBody->transform().SetRotation(AngleAxis(30.0f, {0, 1, 0}));
            anchorBody->GetComponent<Rigidbody>()->SetKinematic(true);
        }
        GameObject& bar = Bar("bar", {0, 5, 0});
        if (anchorBody) bar.transform().SetRotation(AngleAxis(30.0f, {0, 1, 0}));
        auto& j = bar.AddComponent<CharacterJoint>();
        if (anchorBody) j.SetConnectedBody(anchorBody->GetComponent<Rigidbody>());
        j.SetAxis({1, 0, 0});
        j.SetSwingAxis({0, 1, 0});
        j.SetLowTwistLimit({lo});
        j.SetHighTwistLimit({hi});
        j.SetSwing1Limit({s1});
        j.SetSwing2Limit({s2});
        const Quat start = bar.transform().rotation();
        Rigidbody& rb = *bar.GetComponent<Rigidbody>();
        for (int i = 0; i < 120; ++i) {
            rb.AddTorque(start * torqueAxis * 0.05f);
            Frames(1);
        }
        const Quat rel = glm::inverse(start) * bar.transform().rotation();
        return AngleAbout(rel, glm::abs(torqueAxis));
    }
};

TEST(CharacterJoint, LimitsHoldWhereTheyAreSet) {
    struct Case {
        const char* what;
        bool toBody;
        Vec3 torque;
        float expected;
    };
    // twist -10..70, swing1 20, swing2 50: every limit different, so a mirrored or swapped one shows
    const Case cases[] = {
        {"world, twist up", false, {1, 0, 0}, 70.0f}, {"world, twist down", false, {-1, 0, 0}, -10.0f},
        {"body, twist up", true, {1, 0, 0}, 70.0f},   {"body, twist down", true, {-1, 0, 0}, -10.0f},
        {"world, swing 1", false, {0, 1, 0}, 20.0f},  {"world, swing 1 back", false, {0, -1, 0}, -20.0f},
        {"world, swing 2", false, {0, 0, 1}, 50.0f},  {"body, swing 2 back", true, {0, 0, -1}, -50.0f},
    };
    for (const Case& c : cases) {
        Rig f;
        EXPECT_NEAR(f.Reached(c.toBody, -10.0f, 70.0f, 20.0f, 50.0f, c.torque), c.expected, 4.0f) << c.what;
    }
}

TEST(CharacterJoint, ALimitSpringLetsASteadyPushPastTheLimit) {
    Rig hard, soft;
    const float hardAngle = hard.Reached(false, -10.0f, 20.0f, 20.0f, 20.0f, {1, 0, 0});
    float softAngle = 0.0f;
    {
        GameObject& bar = soft.Bar("bar", {0, 5, 0});
        auto& j = bar.AddComponent<CharacterJoint>();
        j.SetLowTwistLimit({-10.0f});
        j.SetHighTwistLimit({20.0f});
        j.SetTwistLimitSpring({2.0f, 0.5f});
        Rigidbody& rb = *bar.GetComponent<Rigidbody>();
        for (int i = 0; i < 120; ++i) {
            rb.AddTorque({0.05f, 0, 0});
            soft.Frames(1);
        }
        softAngle = AngleAbout(bar.transform().rotation(), {1, 0, 0});
    }
    EXPECT_NEAR(hardAngle, 20.0f, 2.0f);
    EXPECT_GT(softAngle, hardAngle + 3.0f);
}

TEST(CharacterJoint, TheJointHoldsTheAnchorInPlace) {
    Rig f;
    // a heavy bar hanging from the world by one end, kicked sideways: the end stays where it was
    GameObject& bar = f.Make("bar", {0.5f, 5, 0});
    bar.AddComponent<Rigidbody>().SetMass(3.0f);
    bar.AddComponent<BoxCollider>().SetSize({1.0f, 0.2f, 0.2f});
    auto& j = bar.AddComponent<CharacterJoint>();
    j.SetAnchor({-0.5f, 0, 0});
    bar.GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::Impulse);
    f.Frames(120);
    EXPECT_NEAR(glm::distance(bar.transform().TransformPoint({-0.5f, 0, 0}), Vec3(0, 5, 0)), 0.0f, 0.03f);
    EXPECT_LT(bar.transform().position().y, 4.9f);  // it swung down within its swing limits
}

TEST(CharacterJoint, BreakForceAndTorque) {
    struct Case {
        const char* what;
        float force, torque;
        bool breaks;
    };
    // a 2 kg ball hangs from the world: about 20 N on the joint once it swings
    const Case cases[] = {
        {"unbreakable", INFINITY, INFINITY, false},
        {"strong enough", 200.0f, INFINITY, false},
        {"too weak a force", 5.0f, INFINITY, true},
        {"too weak a torque", INFINITY, 5.0f, true},
    };
    for (const Case& c : cases) {
        Rig f;
        GameObject& ball = f.Ball("ball", {0, 5, 0});
        ball.GetComponent<Rigidbody>()->SetMass(2.0f);
        auto& j = ball.AddComponent<CharacterJoint>();
        j.SetAnchor({0, 0.5f, 0});
        j.SetBreakForce(c.force);
        j.SetBreakTorque(c.torque);
        ball.GetComponent<Rigidbody>()->AddForce({6, 0, 0}, ForceMode::Impulse);
        f.Frames(60);
        EXPECT_EQ(ball.transform().position().y < 2.0f, c.breaks) << c.what;
        EXPECT_EQ(j.isBroken(), c.breaks) << c.what;
    }
}

TEST(CharacterJoint, JoinedBodiesCollideOnlyWhenAsked) {
    // two balls overlapping at the joint: they stay overlapped unless the joint lets them collide
    for (bool collide : {false, true}) {
        Rig f;
        GameObject& a = f.Ball("a", {0, 5, 0}, false);
        a.GetComponent<Rigidbody>()->SetKinematic(true);
        GameObject& b = f.Ball("b", {0.4f, 5, 0}, false);
        auto& j = b.AddComponent<CharacterJoint>();
        j.SetConnectedBody(a.GetComponent<Rigidbody>());
        j.SetEnableCollision(collide);
        std::vector<std::string> log;
        Recorder& r = b.AddComponent<Recorder>();
        r.log = &log;
        f.Frames(5);
        EXPECT_EQ(!log.empty(), collide);
    }
}

}  // namespace
}  // namespace ff
