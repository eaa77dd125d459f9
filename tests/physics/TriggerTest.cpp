// Trigger volumes: enter and exit on both sides, which pairs report, and what happens to a sensor's list
// when something inside it is destroyed, disabled or deactivated.
#include "PhysicsFixture.h"

#include "platform/scene/Ref.h"

#include <algorithm>

namespace ff {
namespace {

using Strings = std::vector<std::string>;

/// Keeps the colliders now inside, like the game's per-layer sensors.
struct Sensor : Component {
    std::vector<Ref<Collider>> inside;
    void OnTriggerEnter(Collider& c) override {
        if (std::find(inside.begin(), inside.end(), &c) == inside.end()) inside.push_back(&c);
    }
    void OnTriggerExit(Collider& c) override { std::erase(inside, Ref<Collider>(&c)); }
};

struct TriggerFixture : PhysicsFixture {
    GameObject& Volume(const std::string& name, Vec3 pos, Vec3 size = {2, 2, 2}) {
        GameObject& o = Make(name, pos);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        return o;
    }
    /// A body that hangs where it is put (no gravity), optionally with a trigger child.
    GameObject& Floater(const std::string& name, Vec3 pos) { return Ball(name, pos, 0.25f, 0, false); }
};

TEST_F(TriggerFixture, BodyPassingThroughAVolumeEntersAndExitsOnBothSides) {
    GameObject& volume = Volume("volume", {0, 5, 0});
    Record(volume, "volume.");
    GameObject& ball = Ball("ball", {0, 8, 0}, 0.25f);
    Record(ball, "ball.");
    Frames(90);
    // the volume's collider has the lower id: its object hears first
    EXPECT_EQ(log, (Strings{"volume.TEnter:ball", "ball.TEnter:volume", "volume.TExit:ball", "ball.TExit:volume"}));
    EXPECT_LT(ball.transform().position().y, 0.0f);  // a trigger stops nothing
}

TEST_F(TriggerFixture, TriggerOnAMovingBodyFollowsItAndSeesStaticColliders) {
    // a foot sensor under a body, as a child object: it reports the ground it lands on, not its own body
    Ground();
    GameObject& body = Ball("body", {0, 3, 0});
    body.GetComponent<Rigidbody>()->SetFreezeRotation(true);
    GameObject& feet = world.CreateObject("feet", &body.transform());
    feet.transform().SetLocalPosition({0, -0.5f, 0});
    auto& sphere = feet.AddComponent<SphereCollider>();
    sphere.SetRadius(0.1f);
    sphere.SetTrigger(true);
    Sensor& sensor = feet.AddComponent<Sensor>();
    Record(feet, "feet.");
    Frames(60);
    EXPECT_NEAR(feet.transform().position().y, 0.0f, 0.05f);
    EXPECT_EQ(Folded("feet."), (Strings{"feet.TEnter:ground"}));
    ASSERT_EQ(sensor.inside.size(), 1u);
    EXPECT_EQ(sensor.inside[0]->gameObject().name(), "ground");
    EXPECT_EQ(sphere.attachedRigidbody(), body.GetComponent<Rigidbody>());
}

TEST_F(TriggerFixture, PairsThatDoNotReport) {
    // two statics, two triggers, and two kinematic bodies resting in a static box never report
    GameObject& volume = Volume("volume", {0, 0, 0});
    Record(volume);
    Ground("wall", {0, 0, 0}, {1, 1, 1});
    GameObject& other = Volume("other", {1.5f, 0, 0});
    other.AddComponent<Rigidbody>().SetKinematic(true);  // trigger vs trigger: silent by default
    GameObject& k = Ball("kin", {-0.6f, 0, 0});
    k.GetComponent<Rigidbody>()->SetKinematic(true);
    Record(k, "kin.");
    Frames(3);
    // only the kinematic body's sphere against the static trigger reports; its contact with the wall does not
    EXPECT_EQ(log, (Strings{"TEnter:kin", "kin.TEnter:volume"}));

    log.clear();
    physics.SetTriggersDetectTriggers(true);
    Frames(2);
    EXPECT_EQ(log, (Strings{"TEnter:other"}));
}

TEST_F(TriggerFixture, ExcludedLayersAreNeitherTouchedNorReported) {
    constexpr int TILE = 9, SOLDIER = 11;
    // a sensor that counts soldiers only: a tile-layer ball crosses it unreported, a soldier does not
    GameObject& volume = Volume("volume", {0, 5, 0});
    volume.GetComponent<Collider>()->SetExcludeLayers(~(1u << SOLDIER));
    Record(volume);
    Ball("tile", {-0.5f, 8, 0}, 0.25f, TILE);
    GameObject& soldier = Ball("soldier", {0.5f, 8, 0}, 0.25f, SOLDIER);
    Frames(90);
    EXPECT_EQ(log, (Strings{"TEnter:soldier", "TExit:soldier"}));

    // a solid that leaves the ground's layer out falls through it; the ground is not told
    log.clear();
    GameObject& ground = Ground("ground", {0, -0.5f, 0}, {20, 1, 20}, TILE);
    Record(ground, "ground.");
    soldier.transform().SetPosition({0, 1, 0});
    soldier.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));
    soldier.GetComponent<Collider>()->SetExcludeLayers(1u << TILE);
    GameObject& other = Ball("other", {3, 1, 0}, 0.25f, SOLDIER);
    Frames(60);
    EXPECT_LT(soldier.transform().position().y, -1.0f);
    EXPECT_NEAR(other.transform().position().y, 0.25f, 0.03f);
    EXPECT_EQ(Folded("ground."), (Strings{"ground.Enter:other", "ground.Stay:other"}));

    // leaving a layer out while touching it ends the touch
    log.clear();
    other.GetComponent<Collider>()->SetExcludeLayers(1u << TILE);
    Frames(30);
    EXPECT_EQ(Folded("ground."), (Strings{"ground.Exit:other"}));
    EXPECT_LT(other.transform().position().y, 0.0f);
}

TEST_F(TriggerFixture, DestroyedBodyLeavesTheSensorAtTheEndOfTheFrame) {
    GameObject& volume = Volume("volume", {0, 0, 0});
    Sensor& sensor = volume.AddComponent<Sensor>();
    Record(volume);
    GameObject& a = Floater("a", {0, 0, 0});
    GameObject& b = Floater("b", {0.5f, 0, 0});
    Frames(2);
    ASSERT_EQ(sensor.inside.size(), 2u);

    world.Destroy(&a);
    EXPECT_EQ(sensor.inside.size(), 2u);  // marked only; removal comes at the end of the frame
    Frames(1);
    ASSERT_EQ(sensor.inside.size(), 1u);
    EXPECT_EQ(sensor.inside[0].get(), b.GetComponent<Collider>());
    EXPECT_EQ(log, (Strings{"TEnter:a", "TEnter:b", "TExit:a"}));

    // deactivation ends the pair too, and reactivation starts it again
    log.clear();
    b.SetActive(false);
    EXPECT_TRUE(sensor.inside.empty());
    b.SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (Strings{"TExit:b", "TEnter:b"}));
    // disabling just the collider does the same
    log.clear();
    b.GetComponent<Collider>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(log, (Strings{"TExit:b"}));
    EXPECT_TRUE(sensor.inside.empty());
}

TEST_F(TriggerFixture, DestroyedInsideTheEnterCallback) {
    // the volume destroys whatever enters; a second sensor on the same spot must still get its exit
    struct Killer : Component {
        void OnTriggerEnter(Collider& c) override { world().Destroy(&c.gameObject()); }
    };
    GameObject& killer = Volume("killer", {0, 0, 0});
    killer.AddComponent<Killer>();
    GameObject& watch = Volume("watch", {0, 0, 0});
    Sensor& sensor = watch.AddComponent<Sensor>();
    Record(watch, "watch.");
    GameObject& ball = Floater("ball", {0, 0, 0});
    Record(ball, "ball.");
    Ref<GameObject> ref = &ball;
    Frames(1);
    EXPECT_FALSE(ref);
    // the killer came first; the ball, marked, hears nothing more and the watcher gets no enter for it
    EXPECT_EQ(log, (Strings{"watch.TExit:ball"}));
    EXPECT_TRUE(sensor.inside.empty());
    Frames(2);
    EXPECT_EQ(physics.touchingPairCount(), 0u);
}

TEST_F(TriggerFixture, ExitsComeBeforeEntersInOneStep) {
    GameObject& a = Volume("a", {0, 0, 0});
    GameObject& b = Volume("b", {10, 0, 0});
    Record(b, "b.");
    Record(a, "a.");
    GameObject& ball = Floater("ball", {0, 0, 0});
    Frames(1);
    log.clear();
    ball.transform().SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_EQ(log, (Strings{"a.TExit:ball", "b.TEnter:ball"}));
}

TEST_F(TriggerFixture, SwitchingTheTriggerFlagEndsItsPairs) {
    GameObject& volume = Volume("volume", {0, 0, 0});
    Record(volume);
    GameObject& ball = Floater("ball", {0, 0, 0});
    Frames(1);
    volume.GetComponent<Collider>()->SetTrigger(false);
    EXPECT_EQ(log, (Strings{"TEnter:ball", "TExit:ball"}));
    Frames(1);
    EXPECT_EQ(log.back(), "Enter:ball");  // now a solid box the ball overlaps
    (void)ball;
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

// Round sensors against capsules go through our own closed-form test: a table of placements just inside
// and just outside, for each capsule axis, and with the sphere or the capsule made first.
TEST_F(TriggerFixture, SphereAgainstCapsuleTable) {
    struct Case {
        int axis;      // capsule direction; radius 0.3, height 1.2: inner segment ±0.3 along the axis
        Vec3 offset;   // sphere centre (radius 0.5) from the capsule's
        bool touches;  // when the distance to the segment is within 0.8
    } cases[] = {
        {1, {0.79f, 0, 0}, true},    {1, {0.81f, 0, 0}, false},    // beside the side wall
        {1, {0, 1.09f, 0}, true},    {1, {0, 1.11f, 0}, false},    // over the cap
        {1, {0.5f, 0.9f, 0}, true},  {1, {0.6f, 0.9f, 0}, false},  // off the cap's edge: √(0.5²+0.6²)=0.78
        {0, {1.09f, 0, 0}, true},    {0, {0, 0.81f, 0}, false},    {2, {0, 0, -1.09f}, true},
        {2, {0, 0.79f, 0.3f}, true}, {2, {0, 0.81f, 0.3f}, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        for (int sphereFirst = 0; sphereFirst < 2; ++sphereFirst) {
            const Vec3 base(float(index) * 10.0f, 0, 0);
            ++index;
            auto sphere = [&] {
                GameObject& s = Make("sphere", base + c.offset);
                auto& col = s.AddComponent<SphereCollider>();
                col.SetTrigger(true);
                return &s;
            };
            auto capsule = [&] {
                GameObject& k = Make("capsule", base);
                k.AddComponent<Rigidbody>().SetKinematic(true);
                auto& col = k.AddComponent<CapsuleCollider>();
                col.SetRadius(0.3f);
                col.SetHeight(1.2f);
                col.SetDirection(c.axis);
                return &k;
            };
            GameObject* s = sphereFirst ? sphere() : nullptr;
            capsule();
            if (!s) s = sphere();
            Recorder& r = Record(*s);
            log.clear();
            Frames(1);
            EXPECT_EQ(!log.empty(), c.touches) << "axis " << c.axis << " offset " << c.offset.x << "," << c.offset.y
                                               << "," << c.offset.z << " sphere first " << sphereFirst;
            world.Destroy(&r.gameObject());
            Frames(1);
        }
    }
}

}  // namespace
}  // namespace ff
