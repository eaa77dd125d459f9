// Ray casts, sphere casts and sphere overlaps with layer masks and the trigger switch.
#include "PhysicsFixture.h"

namespace ff {
namespace {

// No test calls Frames, so the objects stay exactly where SetUp puts them. A line along +z at y =
// 1 crosses the sensor, then the soldier (z 2.7 to 3.3), then far (z 5.7 to 6.3), and all three
// share the SOLDIER layer.
struct QueryFixture : PhysicsFixture {
    static constexpr int GROUND = 8, TILE = 9, SOLDIER = 11;
    Collider* ground = nullptr;
    Collider* tile = nullptr;
    Collider* soldier = nullptr;
    Collider* sensor = nullptr;
    Collider* far = nullptr;

    void SetUp() override {
        // Creation order matters: the overlap test expects its results in id order, and that list
        // follows the order in which these objects are made.
        ground = Ground("ground", {0, -0.5f, 0}, {20, 1, 20}, GROUND).GetComponent<Collider>();
        tile = Ground("tile", {0, 0.1f, 0}, {1.9f, 0.2f, 1.9f}, TILE).GetComponent<Collider>();
        soldier = Ball("soldier", {0, 1, 3}, 0.3f, SOLDIER, false).GetComponent<Collider>();
        far = Ball("far", {0, 1, 6}, 0.3f, SOLDIER, false).GetComponent<Collider>();
        // On the soldiers' layer by design, so a SOLDIER mask cannot drop it and only the trigger
        // switch can.
        GameObject& s = Make("sensor", {0, 1, 1.5f}, SOLDIER);
        auto& box = s.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        sensor = &box;
    }
};

TEST_F(QueryFixture, RaycastFindsTheNearestOnTheMaskedLayers) {
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, tile);
    // The tile is centred at y = 0.1 and 0.2 high, so its top is at 0.2 and the ray travels 5 -
    // 0.2.
    EXPECT_NEAR(hit.distance, 4.8f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The distance stays in world units: 5 down to the ground's top, not the 2.5 that counting in
    // lengths of the direction would give. The mask also lets the ray through the tile above.
    ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -2, 0}, 10.0f, hit, 1u << GROUND));  // direction need not be unit
    EXPECT_EQ(hit.collider, ground);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 4.0f));            // too short
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1u << 3));  // nothing on that layer
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, 0, 0}, 10.0f));            // no direction
}

TEST_F(QueryFixture, RaycastAllIsNearestFirstAndHonoursTriggers) {
    std::vector<RaycastHit> hits;
    const Vec3 from{0, 1, -2}, along{0, 0, 1};
    // From z = -2 the ray meets the sensor after 3, the soldier after 4.7 and far after 7.7.
    ASSERT_EQ(physics.RaycastAll(from, along, 20.0f, hits, 1u << SOLDIER), 3);
    EXPECT_EQ(hits[0].collider, sensor);
    EXPECT_EQ(hits[1].collider, soldier);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_NEAR(hits[1].distance, 4.7f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hits[1].rigidbody, soldier->attachedRigidbody());

    // The same vector is passed again, and hits[0] must now be the soldier, so a call replaces old
    // results instead of appending to them.
    EXPECT_EQ(physics.RaycastAll(from, along, 20.0f, hits, 1u << SOLDIER, QueryTriggers::Ignore), 2);
    EXPECT_EQ(hits[0].collider, soldier);
    // This changes what a query does when it names no trigger mode; an explicit Collide still
    // overrides it, as the last call shows.
    physics.SetQueriesHitTriggers(false);
    EXPECT_EQ(physics.RaycastAll(from, along, 20.0f, hits, 1u << SOLDIER), 2);
    EXPECT_EQ(physics.RaycastAll(from, along, 20.0f, hits, 1u << SOLDIER, QueryTriggers::Collide), 3);
}

TEST_F(QueryFixture, SphereCastReportsEveryHitAlongTheSweep) {
    std::vector<RaycastHit> hits;
    // from just beside the tile, 0.5 wide, along +z at soldier height: sensor, soldier, far
    ASSERT_EQ(physics.SphereCastAll({0, 1, 0}, 0.25f, {0, 0, 1}, 10.0f, hits, 1u << SOLDIER), 3);
    EXPECT_EQ(hits[0].collider, sensor);  // the sensor box spans z 1..2
    // Distance is how far the sphere's centre moves: its front is 0.25 ahead, so it reaches the
    // face at z = 1 after 0.75.
    EXPECT_NEAR(hits[0].distance, 0.75f, 0.02f);
    EXPECT_EQ(hits[1].collider, soldier);
    EXPECT_NEAR(hits[1].distance, 3.0f - 0.3f - 0.25f, 0.02f);
    // The point lies on the surface that was hit, not at the sphere's centre: the centre stops at
    // z = 2.45, and 0.25 further is 2.7.
    EXPECT_NEAR(hits[1].point.z, 2.7f, 0.02f);
    EXPECT_NEAR(hits[1].normal.z, -1.0f, 0.02f);
    EXPECT_EQ(hits[2].collider, far);

    // a sphere that starts inside the soldier hits it at distance 0, facing back along the sweep
    ASSERT_EQ(physics.SphereCastAll({0, 1, 3}, 0.1f, {0, 0, 1}, 1.0f, hits, 1u << SOLDIER), 1);
    EXPECT_EQ(hits[0].collider, soldier);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-5f);
    // the layer mask keeps the tile and ground out of a downward sweep
    EXPECT_EQ(physics.SphereCastAll({0, 3, 3}, 0.25f, {0, -1, 0}, 5.0f, hits, 1u << SOLDIER), 1);
    // The sweep does not stop at the first hit: the tile is met after 3 - 0.25 - 0.2 = 2.55 and
    // the ground below it after 2.75.
    EXPECT_EQ(physics.SphereCastAll({0, 3, 0}, 0.25f, {0, -1, 0}, 5.0f, hits, (1u << TILE) | (1u << GROUND)), 2);
    EXPECT_EQ(hits[0].collider, tile);
}

TEST_F(QueryFixture, OverlapSphereListsWhatTouchesInIdOrder) {
    std::vector<Collider*> found;
    const uint32_t mask = (1u << TILE) | (1u << SOLDIER);
    // The soldier's centre is about 1.58 away, within 2 + 0.3, while far is about 4.5 away and
    // stays out.
    ASSERT_EQ(physics.OverlapSphere({0, 0.5f, 1.5f}, 2.0f, found, mask), 3);
    EXPECT_EQ(found, (std::vector<Collider*>{tile, soldier, sensor}));
    EXPECT_EQ(physics.OverlapSphere({0, 0.5f, 1.5f}, 2.0f, found, mask, QueryTriggers::Ignore), 2);
    // All layers add the ground, while Ignore removes the sensor: ground, tile and soldier remain.
    EXPECT_EQ(physics.OverlapSphere({0, 0.5f, 1.5f}, 2.0f, found, ALL_LAYERS, QueryTriggers::Ignore), 3);
    EXPECT_EQ(found.front(), ground);
    // colliders of objects marked destroyed are left out at once
    world.Destroy(&soldier->gameObject());
    // No frame runs between Destroy and this query, so the soldier must be filtered out by its
    // mark alone, leaving the tile.
    EXPECT_EQ(physics.OverlapSphere({0, 0.5f, 1.5f}, 2.0f, found, mask, QueryTriggers::Ignore), 1);
    EXPECT_EQ(physics.OverlapSphere({0, 50, 0}, 1.0f, found), 0);
}

TEST_F(QueryFixture, QueriesSeeCollidersAddedThisFrameAndTheChildrenOfCompounds) {
    GameObject& body = Make("body", {5, 1, 0});
    // The body has no collider of its own; the shapes sit on its children at x = 6 and x = 4. The
    // ground lies under both, so a ray that missed a child would still hit something, which is why
    // the collider itself is compared.
    body.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& arm = world.CreateObject("arm", &body.transform());
    arm.transform().SetLocalPosition({1, 0, 0});
    arm.AddComponent<SphereCollider>().SetRadius(0.2f);
    GameObject& leg = world.CreateObject("leg", &body.transform());
    leg.transform().SetLocalPosition({-1, 0, 0});
    leg.AddComponent<SphereCollider>().SetRadius(0.2f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({6, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, arm.GetComponent<Collider>());
    ASSERT_TRUE(physics.Raycast({4, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, leg.GetComponent<Collider>());
    // The collider is the child's, but the rigidbody is the one on the parent.
    EXPECT_EQ(hit.rigidbody, body.GetComponent<Rigidbody>());
    std::vector<Collider*> found;
    EXPECT_EQ(physics.OverlapSphere({4, 1, 0}, 0.5f, found), 1);
    EXPECT_EQ(found[0], leg.GetComponent<Collider>());
}

}  // namespace
}  // namespace ff
