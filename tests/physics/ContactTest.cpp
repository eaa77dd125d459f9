// Contact begin / stay / end, what a Collision carries, layers and ignored pairs.
#include "PhysicsFixture.h"

#include <algorithm>

namespace ff {
namespace {

using Strings = std::vector<std::string>;

TEST_F(PhysicsFixture, DynamicBodyFallsUnderGravityAndWritesItsTransform) {
    GameObject& ball = Ball("ball", {1, 20, 2});
    Frames(60);  // one second
    const Vec3 p = ball.transform().position();
    // semi-implicit Euler falls a little further than ½gt² = 4.905
    EXPECT_NEAR(p.y, 20.0f - 4.905f, 0.15f);
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(physics.stepCount(), 60u);
}

TEST_F(PhysicsFixture, ContactBeginsStaysAndEndsOnBothSides) {
    GameObject& ground = Ground();
    GameObject& ball = Ball("ball", {0, 1.0f, 0});
    Record(ball, "ball.");
    Record(ground, "ground.");
    Frames(60);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);  // resting on the top face
    // the lower collider id is the ground's: its side hears first
    EXPECT_EQ(Folded(), (Strings{"ground.Enter:ball", "ball.Enter:ground", "ground.Stay:ball", "ball.Stay:ground"}));

    Recorder& r = *ball.GetComponent<Recorder>();
    ASSERT_FALSE(r.lastContacts.empty());
    const ContactPoint& cp = r.lastContacts.front();
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
    EXPECT_LE(cp.separation, 0.01f);
    EXPECT_EQ(cp.thisCollider, ball.GetComponent<Collider>());
    ASSERT_EQ(r.lastCollisions.size(), 1u);
    EXPECT_EQ(r.lastCollisions[0].rigidbody, nullptr);        // the ground is static
    EXPECT_GT(r.lastCollisions[0].relativeVelocity.y, 1.0f);  // the ball was coming down: the ground rises towards it
    EXPECT_GT(r.lastCollisions[0].impulse.y, 0.0f);

    log.clear();
    ball.transform().SetPosition({0, 5, 0});  // a teleport away ends the contact after the next step
    Frames(1);
    EXPECT_EQ(log, (Strings{"ground.Exit:ball", "ball.Exit:ground"}));
}

TEST_F(PhysicsFixture, CompoundBodyReportsTheChildColliderThatTouched) {
    Ground();
    GameObject& body = Make("body", {0, 2, 0});
    body.AddComponent<Rigidbody>().SetFreezeRotation(true);
    GameObject& left = world.CreateObject("left", &body.transform());
    left.transform().SetLocalPosition({-1, 0, 0});
    left.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    GameObject& right = world.CreateObject("right", &body.transform());
    right.transform().SetLocalPosition({1, 0.5f, 0});  // higher: the left box lands
    right.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    Recorder& r = Record(body);
    Frames(90);
    EXPECT_NEAR(left.transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(right.transform().position().y, 0.75f, 0.03f);
    ASSERT_FALSE(r.lastCollisions.empty());
    EXPECT_EQ(r.lastCollisions[0].thisCollider, left.GetComponent<Collider>());
    EXPECT_EQ(physics.touchingPairCount(), 1u);
}

TEST_F(PhysicsFixture, LayerMatrixLetsBodiesPassAndSilencesThem) {
    constexpr int GROUND = 8, SOLDIER = 11, CORPSE = 12;
    Ground("ground", {0, -0.5f, 0}, {20, 1, 20}, GROUND);
    GameObject& soldier = Ball("soldier", {-2, 1, 0}, 0.5f, SOLDIER);
    GameObject& corpse = Ball("corpse", {2, 1, 0}, 0.5f, CORPSE);
    Record(soldier);
    Record(corpse);
    physics.SetLayerCollision(GROUND, CORPSE, false);
    EXPECT_FALSE(physics.GetLayerCollision(CORPSE, GROUND));
    EXPECT_TRUE(physics.GetLayerCollision(SOLDIER, GROUND));
    Frames(60);
    EXPECT_NEAR(soldier.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(corpse.transform().position().y, -2.0f);
    EXPECT_EQ(Folded(), (Strings{"Enter:ground", "Stay:ground"}));

    // moving the soldier to the silent layer while it lies there ends its contact and drops it
    log.clear();
    soldier.SetLayer(CORPSE);
    Frames(30);
    EXPECT_EQ(Folded(), (Strings{"Exit:ground"}));
    EXPECT_LT(soldier.transform().position().y, 0.0f);
}

TEST_F(PhysicsFixture, IgnoredPairPassesThroughUntilRestored) {
    GameObject& ground = Ground();
    GameObject& a = Ball("a", {-2, 1, 0});
    GameObject& b = Ball("b", {2, 1, 0});
    Record(a);
    physics.IgnoreCollision(*a.GetComponent<Collider>(), *ground.GetComponent<Collider>());
    EXPECT_TRUE(physics.IsIgnoringCollision(*ground.GetComponent<Collider>(), *a.GetComponent<Collider>()));
    Frames(30);
    EXPECT_LT(a.transform().position().y, 0.0f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(log.empty());

    // restored while b rests on the ground: b was never affected; a, now below, lands on nothing new
    physics.IgnoreCollision(*a.GetComponent<Collider>(), *ground.GetComponent<Collider>(), false);
    a.transform().SetPosition({-2, 1, 0});
    a.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f));
    Frames(30);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(Folded().front(), "Enter:ground");
}

// The tables as a scene's first step finds them are the same at every build of that scene, however large
// the crowd that gathered in the one before; what the crowd leaves behind (here a ball that is kept across
// loads, and pairs it was told to ignore) shows there.
TEST_F(PhysicsFixture, TheTablesAtASceneStartAreThoseOfTheSceneAlone) {
    int crowd = 0;
    world.RegisterScene("arena", [&](World&) {
        GameObject& ground = Ground();
        GameObject& ball = Ball("resting", {0, 0.5f, 0});
        physics.IgnoreCollision(*ball.GetComponent<Collider>(), *ground.GetComponent<Collider>());
    });
    EXPECT_EQ(physics.sceneStartTables().colliders, 0u) << "no scene has started yet";
    std::vector<size_t> starts;
    for (int load = 0; load < 4; ++load) {
        ASSERT_TRUE(world.LoadSceneNow("arena"));
        Frames(1);
        const PhysicsWorld::TableSizes at = physics.sceneStartTables();
        starts.push_back(at.colliders);
        EXPECT_EQ(at.ignoredPairs, 1u) << "load " << load;
        EXPECT_EQ(at.touchingPairs, 0u) << "nothing has touched before the first step";
        // a crowd that grows with every build of the scene
        crowd += 20;
        for (int i = 0; i < crowd; ++i) Ball("b" + std::to_string(i), {float(i % 10) - 5.0f, 1.0f + float(i / 10), 0});
        Frames(20);
        EXPECT_GT(physics.tableSizes().touchingPairs, 0u);
        EXPECT_EQ(physics.sceneStartTables().colliders, starts.back()) << "kept until the next scene's first step";
    }
    EXPECT_EQ(starts, std::vector<size_t>(4, 2u));

    // one ball kept across loads: every later start holds it
    GameObject& kept = Ball("kept", {3, 0.5f, 0});
    world.DontDestroyOnLoad(kept);
    ASSERT_TRUE(world.LoadSceneNow("arena"));
    Frames(1);
    EXPECT_EQ(physics.sceneStartTables().colliders, 3u);
}

// A collider that leaves the world takes its ignored pairs with it, however it goes (disabled, its object
// deactivated or destroyed): a world that makes and ends soldiers all day keeps only the live ones' pairs.
TEST_F(PhysicsFixture, ALeavingColliderTakesItsIgnoredPairsWithIt) {
    GameObject& ground = Ground();
    Collider& floor = *ground.GetComponent<Collider>();
    for (int round = 0; round < 50; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 6; ++i) {
            GameObject& o = Ball("b" + std::to_string(i), {float(i) * 1.5f - 4.0f, 1, 0});
            o.AddComponent<SphereCollider>().SetRadius(0.8f);
            made.push_back(&o);
        }
        for (GameObject* o : made) {
            const std::vector<Collider*> own = o->GetComponents<Collider>();
            physics.IgnoreCollision(*own[0], *own[1]);
            physics.IgnoreCollision(*own[0], floor);
        }
        EXPECT_EQ(physics.tableSizes().ignoredPairs, 12u);
        Frames(2);
        // three ways to leave
        world.Destroy(made[0]);
        world.DestroyImmediate(made[1]);
        made[2]->SetActive(false);
        made[3]->GetComponent<SphereCollider>()->SetEnabled(false);
        Frames(1);
        EXPECT_EQ(physics.tableSizes().ignoredPairs, 4u) << "the two balls still whole keep theirs";
        for (size_t i = 2; i < made.size(); ++i) world.Destroy(made[i]);  // the first two are gone
        Frames(1);
        ASSERT_EQ(physics.tableSizes().ignoredPairs, 0u) << "round " << round;
    }
    EXPECT_LE(physics.tableSizes().ignoredSlots, 2048u) << "the set never had to grow past its first size";

    // a collider enabled again starts with no ignored pairs, as a new one does
    GameObject& a = Ball("a", {0, 1, 0});
    Collider& ac = *a.GetComponent<Collider>();
    physics.IgnoreCollision(ac, floor);
    ac.SetEnabled(false);
    ac.SetEnabled(true);
    EXPECT_FALSE(physics.IsIgnoringCollision(ac, floor));
    Frames(30);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.03f) << "it lands on the ground again";
}

TEST_F(PhysicsFixture, BodiesOfOneCollisionGroupPassThroughEachOtherOnly) {
    Ground();
    const uint32_t group = physics.NewCollisionGroup();
    EXPECT_NE(group, 0u);
    EXPECT_NE(physics.NewCollisionGroup(), group);
    // a column of three: the middle ball shares the bottom one's group, the top one has none
    GameObject& bottom = Ball("bottom", {0, 0.5f, 0});
    GameObject& middle = Ball("middle", {0, 1.6f, 0});
    GameObject& top = Ball("top", {0, 2.8f, 0});
    for (GameObject* o : {&bottom, &middle, &top}) o->GetComponent<Rigidbody>()->SetFreezeRotation(true);
    bottom.GetComponent<Rigidbody>()->SetCollisionGroup(group);
    middle.GetComponent<Rigidbody>()->SetCollisionGroup(group);
    Record(middle);
    Frames(90);
    // the middle one sinks through its partner onto the ground; the top one stands on the pair
    EXPECT_NEAR(bottom.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(middle.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(top.transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Enter:bottom"), 0);

    // out of the group, the two push apart again
    middle.GetComponent<Rigidbody>()->SetCollisionGroup(0);
    Frames(60);
    EXPECT_GT(glm::distance(bottom.transform().position(), middle.transform().position()), 0.9f);
}

TEST_F(PhysicsFixture, DestroyingInsideContactCallbackIsSafe) {
    // a coin that is removed by the first thing touching it
    struct Coin : Component {
        void OnCollisionEnter(const Collision&) override { world().Destroy(&gameObject()); }
    };
    GameObject& ground = Ground();
    Record(ground, "ground.");
    GameObject& coin = Ball("coin", {0, 0.6f, 0});
    coin.AddComponent<Coin>();
    Ref<GameObject> ref = &coin;
    Frames(10);
    EXPECT_FALSE(ref);
    // the ground heard the contact begin (it comes first) and the end when the coin went
    EXPECT_EQ(Folded(), (Strings{"ground.Enter:coin", "ground.Exit:coin"}));
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_EQ(physics.touchingPairCount(), 0u);
}

// Stays are left out only where no component of the object would hear them: an override anywhere between
// the component's class and Component, or one that cannot be named from outside, still counts.
struct HearsEnterOnly : Component {
    int enters = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
};
struct CountsStays : Component {
    int stays = 0;
    int contacts = 0;
    void OnCollisionStay(const Collision& c) override {
        ++stays;
        contacts = int(c.contacts.size());
    }
};
struct DerivedStays : CountsStays {};
class PrivateStays : public Component {
public:
    int stays = 0;

private:
    void OnCollisionStay(const Collision&) override { ++stays; }
};

TEST_F(PhysicsFixture, StaysReachEveryComponentThatOverridesThemAndNoOneElse) {
    static_assert(ContactCallbacksOf<HearsEnterOnly>() == (Component::CONTACT_COLLISION_ENTER | Component::CONTACT_TRIGGER));
    static_assert(ContactCallbacksOf<DerivedStays>() & Component::CONTACT_COLLISION_STAY);
    static_assert(ContactCallbacksOf<PrivateStays>() & Component::CONTACT_COLLISION_STAY);
    GameObject& ground = Ground();
    GameObject& quiet = Ball("quiet", {-3, 0.5f, 0});  // resting; only its ground listens
    quiet.AddComponent<HearsEnterOnly>();
    auto& groundStays = ground.AddComponent<DerivedStays>();
    GameObject& ball = Ball("ball", {3, 0.5f, 0});
    auto& hidden = ball.AddComponent<PrivateStays>();
    Frames(30);
    EXPECT_EQ(quiet.GetComponent<HearsEnterOnly>()->enters, 1);
    EXPECT_GE(hidden.stays, 25);
    EXPECT_GE(groundStays.stays, 50) << "the ground hears both balls' stays";
    EXPECT_GT(groundStays.contacts, 0) << "with their contact points";
}

}  // namespace
}  // namespace ff
