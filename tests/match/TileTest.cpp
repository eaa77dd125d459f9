// Tiles on a real board: the turn built on the aimed rotation, the release after a capture and its draw,
// and the shove of what stands on a turning tile (Bullet bodies).

#include "MatchWorld.h"

#include "framework/DebugLog.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace fftest {
namespace {

using Flankfall::Treasure;

int releases(const Tile& tile) {
    int n = 0;
    for (int c : tile.ReleaseCounts()) n += c;
    return n;
}

// The face renderer lying above the tile's centre.
const ff::MeshRenderer* upperFace(Tile& tile) {
    for (const auto& face : tile.m_renderers) {
        if (face && face->transform().position().y > tile.transform().position().y) return face.get();
    }
    return nullptr;
}

struct TileFixture : ::testing::Test {
    MatchWorld m;
};

TEST_F(TileFixture, ATurnCutIntoByAnotherEndsFlatWithTheSecondColourOnTop) {
    Tile& tile = m.TileAt(2, 3);
    ASSERT_EQ(upperFace(tile), tile.m_renderers[0].get()) << "face 0 is up at rest";
    tile.Reverse(ColorId::Red, {1, 0, 0}, false);
    m.Frames(12);  // a third of the way over
    const float tilted = glm::dot(tile.transform().up(), ff::Vec3(0, 1, 0));
    EXPECT_LT(tilted, 0.9f);
    tile.Reverse(ColorId::Blue, {0, 0, 1}, false);
    EXPECT_EQ(tile.GetColorId(), ColorId::Blue);
    m.Seconds(0.7f);
    EXPECT_FALSE(tile.IsReversing());
    EXPECT_GT(glm::dot(tile.transform().up(), ff::Vec3(0, 1, 0)), 0.999f) << "flat again, not at an odd angle";
    ASSERT_NE(upperFace(tile), nullptr);
    EXPECT_EQ(upperFace(tile), tile.m_renderers[size_t(tile.ActiveSideId())].get());
    EXPECT_EQ(upperFace(tile)->sharedMaterial(), tile.m_colorMaterials[size_t(ColorId::Blue)]);
}

TEST_F(TileFixture, ATileTurnedBackToNeutralShowsNoTeamColourOnEitherFace) {
    // a captured tile keeps its old colour underneath (its rim shows both, like a counter); one that a blast
    // turns back to neutral must not, or its lower rim shows as a red or blue line in the seams round it
    Tile& tile = m.TileAt(1, 2);
    for (ColorId turn : {ColorId::Red, ColorId::Blue, ColorId::Neutral}) {
        tile.Reverse(turn, {1, 0, 0}, false);
        m.Seconds(0.7f);
    }
    ASSERT_FALSE(tile.IsReversing());
    EXPECT_EQ(tile.GetColorId(), ColorId::Neutral);
    for (const auto& face : tile.m_renderers) {
        ASSERT_NE(face.get(), nullptr);
        EXPECT_EQ(face->sharedMaterial(), tile.m_colorMaterials[size_t(ColorId::Neutral)]) << face->gameObject().name();
    }
    // a capture still keeps the colour it turned from underneath
    tile.Reverse(ColorId::Red, {1, 0, 0}, false);
    m.Seconds(0.7f);
    tile.Reverse(ColorId::Blue, {1, 0, 0}, false);
    m.Seconds(0.7f);
    EXPECT_EQ(tile.m_renderers[size_t(1 - tile.ActiveSideId())]->sharedMaterial(),
              tile.m_colorMaterials[size_t(ColorId::Red)]);
}

TEST_F(TileFixture, OnlyACaptureStillStandingAfterTheDelayReleases) {
    auto& grid = m.master->GetTileCell();
    Tile& tile = m.TileAt(1, 0);
    grid[1][0].m_colorId = ColorId::Red;
    tile.Reverse(ColorId::Red, {1, 0, 0}, true);
    m.Seconds(0.1f);
    grid[1][0].m_colorId = ColorId::Blue;  // taken back before Red's release
    tile.Reverse(ColorId::Blue, {-1, 0, 0}, true);
    m.Seconds(0.5f);
    EXPECT_EQ(releases(tile), 1);

    // a release whose cell changed hands during the wait gives nothing
    Tile& other = m.TileAt(3, 0);
    grid[3][0].m_colorId = ColorId::Red;
    other.Reverse(ColorId::Red, {1, 0, 0}, true);
    m.Seconds(0.1f);
    grid[3][0].m_colorId = ColorId::Blue;
    m.Seconds(0.3f);
    EXPECT_EQ(releases(other), 0);
}

TEST_F(TileFixture, DirectColourChangesAndTheLandingTileNeverRelease) {
    m.master->ReverseTileOne(ColorId::Blue, 4, 0, {1, 0, 0});
    m.master->ReverseTileOne(ColorId::Red, 4, 5, {1, 0, 0});
    m.SetBoard({"NNNNN", "NNNNN", "BRRRB"});
    m.master->ClaimCell(ColorId::Blue, {0, 2}, nullptr);  // already Blue: the run alone turns
    m.master->ClaimCell(ColorId::Red, {0, 6}, nullptr);   // the landing tile itself
    m.Seconds(1.5f);
    EXPECT_EQ(releases(m.TileAt(4, 0)) + releases(m.TileAt(4, 5)) + releases(m.TileAt(0, 6)), 0);
    EXPECT_EQ(releases(m.TileAt(1, 2)) + releases(m.TileAt(2, 2)) + releases(m.TileAt(3, 2)), 3);
}

TEST_F(TileFixture, ReleasesAreMostlySoldiersAndRedNeverGetsAClock) {
    const BaseSystem::LogSink previous = BaseSystem::DebugLog::SetSink([](BaseSystem::LogLevel, std::string_view) {});
    for (ColorId team : {ColorId::Blue, ColorId::Red}) {
        MatchWorld w(false);  // the draw alone: nothing is spawned
        Tile& tile = w.TileAt(2, 3);
        w.master->GetTileCell()[2][3].m_colorId = team;
        constexpr int DRAWS = 2000;
        for (int i = 0; i < DRAWS; ++i) tile.StartRoutine(tile.CoPopupNewSoldier(team, 0.18f, {1, 0, 0}));
        w.Seconds(0.6f);
        const auto& n = tile.ReleaseCounts();
        EXPECT_EQ(n[0] + n[1] + n[2] + n[3], DRAWS);
        EXPECT_NEAR(double(n[size_t(Treasure::None)]) / DRAWS, 0.94, 0.02) << ToString(team);
        EXPECT_GT(n[size_t(Treasure::Bomb)], 0);
        EXPECT_GT(n[size_t(Treasure::Coin)], 0);
        if (team == ColorId::Red) {
            EXPECT_EQ(n[size_t(Treasure::StopTimer)], 0);
        } else {
            EXPECT_GT(n[size_t(Treasure::StopTimer)], 0);
        }
    }
    BaseSystem::DebugLog::SetSink(previous);
}

TEST_F(TileFixture, ATurningTileShovesWhatStandsOnItTheWayItRolls) {
    const auto ball = [&](ff::Vec3 at) -> ff::Rigidbody& {
        ff::GameObject& o = m.world.CreateObject("Body");
        o.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_SOLDIER);
        o.transform().SetPosition(at);
        o.AddComponent<ff::SphereCollider>().SetRadius(0.3f);
        return o.AddComponent<ff::Rigidbody>();
    };
    Tile& tile = m.TileAt(2, 3);  // centred on the origin
    ff::Rigidbody& rider = ball({0.0f, 0.55f, 0.0f});
    ff::Rigidbody& bystander = ball({0.0f, 0.55f, -2.0f});  // on the next tile, which stays put
    m.Seconds(0.6f);
    ASSERT_EQ(tile.TouchingBodyCount(), 1u);
    const ff::Vec3 riderStart = rider.position();
    const ff::Vec3 bystanderStart = bystander.position();

    // rolling away from a landing on the -z side: the axis (-1, 0, 0) rolls it towards +z
    m.master->GetTileCell()[2][3].m_colorId = ColorId::Blue;
    tile.Reverse(ColorId::Blue, {-1, 0, 0}, false);
    m.Seconds(0.4f);
    EXPECT_GT(rider.position().z - riderStart.z, 0.2f);
    EXPECT_NEAR(bystander.position().z, bystanderStart.z, 0.05f);
}

}  // namespace
}  // namespace fftest
