// The bomb character in a match in play: its rise and drop, the countdown on game time, the blast that
// clears the claimed cells in range (the score and a conquest following), the turn axis it gives them, and
// the freeze when play stops.

#include "ItemWorld.h"

#include "items/Bomberman.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TextMesh.h"

#include <array>
#include <cstdio>

namespace fftest {
namespace {

using ff::Vec3;
using Flankfall::Bomberman;

TEST(BombermanAxis, SnapsToTheNearestOfEightCompassDirections) {
    struct Case {
        const char* what;
        Vec3 toTile;
        Vec3 axis;
    };
    const Case cases[] = {
        {"straight +x", {1, 0, 0}, {0, 0, 1}},
        {"straight -x", {-1, 0, 0}, {0, 0, -1}},
        {"straight +z", {0, 0, 1}, {-1, 0, 0}},
        {"straight -z", {0, 0, -1}, {1, 0, 0}},
        {"diagonal +x +z", {1, 0, 1}, {-0.707f, 0, 0.707f}},
        {"diagonal -x -z", {-1, 0, -1}, {0.707f, 0, -0.707f}},
        {"20 degrees off +x is still +x", {std::cos(0.349f), 0, std::sin(0.349f)}, {0, 0, 1}},
        {"25 degrees off +x is diagonal", {std::cos(0.436f), 0, std::sin(0.436f)}, {-0.707f, 0, 0.707f}},
        {"straight under the bomb", {0, -1, 0}, {-0.707f, 0, -0.707f}},
        // the direction is normalised in 3D: a drop in height shortens the horizontal part
        {"+x but well below", {2.0f, -1.2f, 0}, {-0.707f, 0, 0.707f}},
    };
    for (const Case& c : cases) {
        const Vec3 got = Bomberman::SnapTurnAxis(glm::normalize(c.toTile));
        EXPECT_NEAR(got.x, c.axis.x, 1e-6f) << c.what;
        EXPECT_NEAR(got.y, 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR(got.z, c.axis.z, 1e-6f) << c.what;
    }
}

// Each team holds one far cell and a few round the middle one, where the bomb rises.
const std::vector<std::string> BOARD = {
    "BNNNN",  // z = 0
    "NNNNN",  // z = 1
    "NRBNN",  // z = 2: (1,2) and (2,2) lie 2.8 and 2 units from the centre cell
    "NNRNB",  // z = 3: (2,3), the cell the bomb rises from; (4,3), whose edge lies 3.05 units away
    "NNNBN",  // z = 4: (3,4), a diagonal neighbour
    "NNNNR",  // z = 5: (4,5), whose nearest corner lies 4.3 units away
    "NNNNN",  // z = 6
};

struct BombFixture : ::testing::Test {
    ItemWorld m;

    void SetBoard(const std::vector<std::string>& board) {
        m.SetBoard(board);
        m.Seconds(0.7f);  // the tiles finish their turns
    }
    /// A bomb released by the cell's tile: two units under it, turned half round.
    Bomberman& Spawn(int x, int z) {
        const Vec3 under = FlankfallMaster::GetTileLocation(x, z) + Vec3(0, -2, 0);
        ff::GameObject* o = m.world.Instantiate("Bomberman", under, ff::AngleAxis(180.0f, {0, 1, 0}));
        return *o->GetComponent<Bomberman>();
    }
    std::string Text(const Bomberman& bomb) const { return bomb.m_textTimer->text(); }
    /// Frames until `done` holds (at most `limit`).
    template <class F>
    int FramesUntil(F done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            m.world.Frame();
            ++n;
        }
        return n;
    }
};

TEST_F(BombFixture, RisesDropsCountsTenSecondsOfGameTimeAndClearsTheClaimedCellsInRange) {
    SetBoard(BOARD);
    ff::Ref<Bomberman> bomb = &Spawn(2, 3);
    m.Frames(1);
    EXPECT_EQ(Text(*bomb), "10.0");
    EXPECT_TRUE(bomb->gameObject().GetComponent<ff::Rigidbody>()->isKinematic()) << "the rise is kinematic";
    m.Frames(21);  // 0.35 s of rise, give or take the rounding of the frame times
    EXPECT_NEAR(bomb->transform().position().y, Bomberman::RISE_HEIGHT, 1e-4f);
    EXPECT_NEAR(bomb->transform().position().x, 0.0f, 1e-4f);
    EXPECT_FALSE(bomb->gameObject().GetComponent<ff::Rigidbody>()->isKinematic()) << "then it drops";
    EXPECT_FALSE(bomb->IsCountDown());

    FramesUntil([&] { return bomb->IsCountDown(); }, 120);
    ASSERT_TRUE(bomb->IsCountDown()) << "landed on its tile and started counting";
    EXPECT_GT(bomb->OnGroundCount(), 0u);
    EXPECT_LT(bomb->transform().position().y, 0.5f);
    const int tick = bomb->SeId();
    bool looping = false;
    EXPECT_TRUE(ItemWorld::Sounding(tick, &looping)) << "the timer ticks";
    EXPECT_TRUE(looping);

    // a stop clock's pause holds neither team's items: the fuse burns on plain game time
    m.master->SetTeamColorPause(ColorId::Blue, true);
    m.master->SetTeamColorPause(ColorId::Red, true);
    const float before = bomb->LifeTime();
    m.Frames(60);
    EXPECT_NEAR(bomb->LifeTime(), before - 1.0f, 1e-3f);
    EXPECT_EQ(Text(*bomb), [&] {
        char b[16];
        std::snprintf(b, sizeof b, "%.1f", double(bomb->LifeTime()));
        return std::string(b);
    }());

    const int counted = FramesUntil([&] { return bomb->LifeTime() <= 0.0f; }, 700);
    EXPECT_NEAR(float(counted + 60), 600.0f - (10.0f - before) * 60.0f, 1.5f);
    EXPECT_EQ(Text(*bomb), "0.0");
    EXPECT_EQ(m.world.Find("Vfx_BomberExplosion"), nullptr);
    m.Frames(1);
    EXPECT_FALSE(ItemWorld::Sounding(tick)) << "the ticking stops with the first effect";
    EXPECT_EQ(bomb->SeId(), -1);
    const ff::GameObject* first = m.world.Find("Vfx_BomberExplosion");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().localScale(), Vec3(2.0f));
    EXPECT_EQ(m.world.Find("Vfx_BomberExplosion2"), nullptr) << "the second comes a frame later";
    m.Frames(1);
    ASSERT_NE(m.world.Find("Vfx_BomberExplosion2"), nullptr);
    EXPECT_EQ(m.Board(), BOARD) << "nothing turns before the blast";
    m.Frames(3);  // 0.05 s to the blast
    EXPECT_FALSE(bomb) << "the bomb is gone after its blast";

    const std::vector<std::string> after = {"BNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNN", "NNNNR", "NNNNN"};
    EXPECT_EQ(m.Board(), after) << "Blue's and Red's cells within 4 units turned neutral, the far ones stayed";
    EXPECT_EQ(m.master->tileScore(), (std::array<int, 2>{1, 1}));
    EXPECT_EQ(m.master->endReason(), FlankfallMaster::EndReason::None);
}

TEST_F(BombFixture, TheRiseStartsAtTheReleasePointAndEndsAtRest) {
    SetBoard(BOARD);
    Bomberman& bomb = Spawn(2, 3);
    const Vec3 release = bomb.transform().position();
    ff::Rigidbody& body = *bomb.gameObject().GetComponent<ff::Rigidbody>();
    int frame = 0;
    for (;;) {
        m.Frames(1);
        ++frame;
        ASSERT_LT(frame, 40) << "the rise never ended";
        if (!body.isKinematic()) break;
        // eased from the release point straight up to the rise height, never knocked about on the way
        const float f = std::sin(std::min(float(frame) / 60.0f / Bomberman::RISE_TIME, 1.0f) * 1.5707963f);
        EXPECT_NEAR(bomb.transform().position().y, release.y + (Bomberman::RISE_HEIGHT - release.y) * f, 1e-3f)
            << "frame " << frame;
        EXPECT_NEAR(bomb.transform().position().x, release.x, 1e-4f);
    }
    EXPECT_NEAR(bomb.transform().position().y, Bomberman::RISE_HEIGHT, 1e-4f);
    // it drops from rest: after its first free step it has one step of gravity, none of the rise's speed
    m.Frames(1);
    EXPECT_LE(body.velocity().y, 0.0f);
    EXPECT_GT(body.velocity().y, -0.35f);
}

TEST_F(BombFixture, ABlastKillsTheSoldiersInRangeOnce) {
    if (!m.world.HasTemplate("Soldier")) GTEST_SKIP() << "no soldier template in this build";
    SetBoard(BOARD);
    // one team only, so nobody fights before the blast
    std::vector<ff::Ref<Flankfall::Soldier>> near = {&m.AddSoldier(ColorId::Red, {1.5f, 0, 0.5f}),
                                                     &m.AddSoldier(ColorId::Red, {-1.0f, 0, -2.2f}),
                                                     &m.AddSoldier(ColorId::Red, {0.5f, 0, 2.5f})};
    ff::Ref<Flankfall::Soldier> far = &m.AddSoldier(ColorId::Red, {-4.0f, 0, -6.0f});
    ff::Ref<Bomberman> bomb = &Spawn(2, 3);
    m.Seconds(11.5f);
    ASSERT_FALSE(bomb);
    for (const auto& soldier : near) {
        ASSERT_TRUE(soldier);
        EXPECT_FALSE(soldier->IsAlive()) << "a blast takes a whole life";
        EXPECT_EQ(soldier->GetStatus(), Flankfall::Soldier::Status::Dead);
        EXPECT_FALSE(m.Listed(ColorId::Red, soldier.get())) << "and is reported once";
    }
    ASSERT_TRUE(far);
    EXPECT_TRUE(far->IsAlive());
    EXPECT_TRUE(m.Listed(ColorId::Red, far.get()));
    EXPECT_EQ(m.master->endReason(), FlankfallMaster::EndReason::None);
}

TEST_F(BombFixture, ABlastTakingATeamsLastTilesEndsTheMatchByConquest) {
    std::vector<std::string> board = BOARD;
    board[5] = "NNNNN";  // Red holds only cells in range
    SetBoard(board);
    Spawn(2, 3);
    m.Seconds(12.0f);
    EXPECT_EQ(m.master->endReason(), FlankfallMaster::EndReason::NoTiles);
    EXPECT_EQ(m.master->winner(), ColorId::Blue);
    EXPECT_EQ(m.master->tileScore()[1], 0);
}

TEST_F(BombFixture, ABlowPushesItAndMakesItFlinchButAPowerlessOneDoesNothing) {
    SetBoard(BOARD);
    ff::Ref<Bomberman> bomb = &Spawn(2, 3);
    FramesUntil([&] { return bomb->IsCountDown(); }, 120);
    m.Seconds(0.5f);  // settled
    ff::Rigidbody* body = bomb->gameObject().GetComponent<ff::Rigidbody>();
    ff::Animator* animator = bomb->gameObject().GetComponent<ff::Animator>();
    bomb->PutDamage({1, 0, 0}, 0.0f);
    m.Frames(2);
    EXPECT_LT(std::abs(body->velocity().x), 0.05f);
    EXPECT_FALSE(animator->GetCurrentStateInfo().IsName("Damage"));

    bomb->PutDamage({1, 0, 0}, 2.0f);  // a power-3 blow: 2 x 0.2 = an impulse of 0.4
    m.Frames(1);
    EXPECT_NEAR(body->velocity().x * body->mass(), 0.4f, 0.1f);
    m.Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Damage") || animator->GetNextStateInfo().IsName("Damage"));
}

TEST_F(BombFixture, ABombThatMissesTheBoardNeverCountsAndIsRemovedWhenFarBelow) {
    SetBoard(BOARD);
    ff::GameObject* o = m.world.Instantiate("Bomberman", {20, -2, 0}, ff::AngleAxis(180.0f, {0, 1, 0}));
    ff::Ref<Bomberman> bomb = o->GetComponent<Bomberman>();
    float lowest = 100.0f;
    for (int i = 0; i < 300 && bomb; ++i) {
        EXPECT_FALSE(bomb->IsCountDown());
        lowest = std::min(lowest, bomb->transform().position().y);
        m.world.Frame();
    }
    EXPECT_FALSE(bomb);
    EXPECT_LT(lowest, Bomberman::ABYSS_HEIGHT + 1.0f);
    EXPECT_EQ(m.Board(), BOARD);
}

TEST_F(BombFixture, StopsTickingAndNeverExplodesOncePlayStops) {
    SetBoard(BOARD);
    ff::Ref<Bomberman> bomb = &Spawn(2, 3);
    FramesUntil([&] { return bomb->IsCountDown(); }, 120);
    ASSERT_TRUE(bomb->IsCountDown());
    m.Seconds(2.0f);
    const int tick = bomb->SeId();
    ASSERT_TRUE(ItemWorld::Sounding(tick));
    // Red's last tiles go to Blue: a conquest ends play
    m.master->ReverseTileOne(ColorId::Blue, 1, 2, {1, 0, 0});
    m.master->ReverseTileOne(ColorId::Blue, 2, 3, {1, 0, 0});
    m.master->ReverseTileOne(ColorId::Blue, 4, 5, {1, 0, 0});
    ASSERT_EQ(m.master->endReason(), FlankfallMaster::EndReason::NoTiles);
    m.Frames(2);
    ASSERT_FALSE(m.master->IsGamePlaying());
    EXPECT_FALSE(ItemWorld::Sounding(tick)) << "the ticking stops at once";
    const float frozenAt = bomb->LifeTime();
    const std::string shown = Text(*bomb);
    m.Seconds(10.0f);
    ASSERT_TRUE(bomb) << "a frozen bomb stays";
    EXPECT_EQ(bomb->LifeTime(), frozenAt);
    EXPECT_EQ(Text(*bomb), shown);
    EXPECT_EQ(bomb->SeId(), -1);
    EXPECT_EQ(m.Board()[2], "NBBNN") << "no blast";
}

}  // namespace
}  // namespace fftest
