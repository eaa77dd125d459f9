// Coins in a match in play: the pop in a random direction, the drop onto the board, the removal of a coin
// that falls off it, and the luring and turning of the other team's soldiers.

#include "ItemWorld.h"

#include "items/Coin.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"

namespace fftest {
namespace {

using ff::Vec3;
using Flankfall::Coin;

// Runs coins in a live match stepped at 1/60 s and checks them by position, team list and soldier
// status. Release goes through the master's own item release and hands back a reference that turns
// false once the coin is removed, so the loops use it both as a guard and as their end condition.
// Some tests let the coin pop, fall and be touched by itself; others call Convert directly,
// leaving flight and luring out of it. Waits are counted in frames, so 0.25 s reads as 15.
struct CoinFixture : ::testing::Test {
    ItemWorld m;

    /// A coin released by a tile of the board: two units under it.
    ff::Ref<Coin> Release(int x, int z, ColorId colorId) {
        return m.Release<Coin>(Treasure::Coin, FlankfallMaster::GetTileLocation(x, z) + Vec3(0, -2, 0), colorId);
    }
};

TEST_F(CoinFixture, PopsUpInARandomDirectionAndComesToRestOnTheBoard) {
    std::vector<ff::Ref<Coin>> coins;
    for (int i = 0; i < 3; ++i) coins.push_back(Release(2, 3, i == 1 ? ColorId::Red : ColorId::Blue));
    ASSERT_TRUE(coins[0] && coins[1] && coins[2]);
    EXPECT_EQ(coins[1]->m_colorId, ColorId::Red) << "each team's coin comes from its own template";
    // One starting point serves all three coins, because they are released from the same spot
    // under the same tile before any frame has run.
    const Vec3 start = coins[0]->transform().position();
    m.Frames(22);  // the 0.35 s pop, give or take the rounding of the frame times
    std::vector<Vec3> tops;
    for (const auto& coin : coins) {
        const Vec3 p = coin->transform().position();
        EXPECT_NEAR(p.y, Coin::RISE_HEIGHT, 0.2f) << "up at the top of the pop";
        // Only the horizontal distance counts here. A sideways speed drawn between the two limits
        // and held for the whole rise must carry the coin between minimum speed times rise time
        // and maximum speed times rise time, with 0.05 of slack at each end.
        const float sideways = glm::length(Vec3(p.x - start.x, 0, p.z - start.z));
        EXPECT_GE(sideways, Coin::POP_SPEED_MIN * Coin::RISE_TIME - 0.05f);
        EXPECT_LE(sideways, Coin::POP_SPEED_MAX * Coin::RISE_TIME + 0.05f);
        EXPECT_TRUE(coin->IsTemptation());
        EXPECT_FALSE(coin->gameObject().GetComponent<ff::Rigidbody>()->isKinematic()) << "then it falls";
        tops.push_back(p);
    }
    EXPECT_NE(tops[0], tops[1]) << "each coin takes its own direction";
    EXPECT_NE(tops[1], tops[2]);

    m.Seconds(3.0f);
    for (const auto& coin : coins) {
        ASSERT_TRUE(coin) << "a coin that lands on the board stays";
        EXPECT_GT(coin->transform().position().y, 0.0f) << "lying on the tiles, so it still lures";
        EXPECT_LT(coin->transform().position().y, 1.0f);
    }
}

TEST_F(CoinFixture, ThePopStartsAtTheReleasePoint) {
    ff::Ref<Coin> coin = Release(2, 3, ColorId::Blue);
    ASSERT_TRUE(coin);
    const Vec3 release = coin->transform().position();
    // A single frame is enough to tell an eased start from a jolt: with the 0.35 s rise the sine
    // argument is about 0.075, so the coin may have covered only some 7.5 % of the way up.
    m.Frames(1);
    // eased from the release point up towards the pop's height, not knocked out of the island first
    const float f = std::sin(1.0f / 60.0f / Coin::RISE_TIME * 1.5707963f);
    EXPECT_NEAR(coin->transform().position().y, release.y + (Coin::RISE_HEIGHT - release.y) * f, 1e-3f);
}

TEST_F(CoinFixture, ACoinThatFallsOffTheBoardIsRemovedBelowFiveUnitsDown) {
    ff::Ref<Coin> coin = m.Release<Coin>(Treasure::Coin, {20, -2, 0}, ColorId::Blue);  // far off the board
    ASSERT_TRUE(coin);
    float lowest = 100.0f;
    for (int i = 0; i < 240 && coin; ++i) {
        // The height is read before the frame is stepped, since the coin may be gone afterwards.
        // The last reading is therefore from just before its removal, which is why the check below
        // asks for -4.5 and not the full five units.
        lowest = std::min(lowest, coin->transform().position().y);
        m.world.Frame();
    }
    EXPECT_FALSE(coin);
    EXPECT_LT(lowest, -4.5f) << "it went on falling until it was taken away";
}

using Flankfall::Soldier;

TEST_F(CoinFixture, LuresEveryLivingEnemyAndTurnsTheFirstThatTouchesIt) {
    if (!m.world.HasTemplate("Soldier")) GTEST_SKIP() << "no soldier template in this build";
    ff::Ref<Soldier> nearRed = &m.AddSoldier(ColorId::Red, {0, 0, 3});
    ff::Ref<Soldier> farRed = &m.AddSoldier(ColorId::Red, {3, 0, 6});
    ff::Ref<Soldier> blue = &m.AddSoldier(ColorId::Blue, {-4, 0, -6});
    m.Seconds(1.0f);  // everyone stands
    ff::Ref<Coin> coin = Release(2, 3, ColorId::Blue);
    int popped = 0;
    // The wait for the pop to end is kept apart from the next loop, so that `lured` starts at zero
    // when the coin begins to tempt and measures the offer's delay alone: 0.25 s x 60 = 15 frames.
    while (!coin->IsTemptation() && popped < 60) {
        m.world.Frame();
        ++popped;
    }
    int lured = 0;
    while (nearRed->GetStatus() != Soldier::Status::ChaseCoin && lured < 60) {
        m.world.Frame();
        ++lured;
    }
    EXPECT_NEAR(float(lured), 15.0f, 1.0f) << "the first offer comes 0.25 s after the pop";
    EXPECT_EQ(farRed->GetStatus(), Soldier::Status::ChaseCoin) << "every living enemy is offered it";
    EXPECT_NE(blue->GetStatus(), Soldier::Status::ChaseCoin) << "not the coin's own side";

    // Up to 10 s for a soldier to reach the coin; the loop stops early when the reference goes
    // false.
    for (int i = 0; i < 600 && coin; ++i) m.world.Frame();
    ASSERT_FALSE(coin) << "touched and used up";
    m.Frames(2);
    ASSERT_TRUE(nearRed && farRed);
    // Either Red soldier may get there first, so the test sorts them by outcome. If the near one
    // is still Red, the far one is taken as turned and the checks below must prove it; if both had
    // turned, the check on `other` fails.
    const bool nearTurned = nearRed->GetColorId() == ColorId::Blue;
    Soldier& turned = nearTurned ? *nearRed : *farRed;
    Soldier& other = nearTurned ? *farRed : *nearRed;
    EXPECT_EQ(turned.GetColorId(), ColorId::Blue);
    EXPECT_TRUE(m.Listed(ColorId::Blue, &turned));
    EXPECT_FALSE(m.Listed(ColorId::Red, &turned));
    EXPECT_EQ(other.GetColorId(), ColorId::Red) << "one coin turns one soldier";
    EXPECT_NE(other.GetStatus(), Soldier::Status::ChaseCoin) << "the coin is gone, so it gives up";
    EXPECT_EQ(m.master->endReason(), FlankfallMaster::EndReason::None);
}

TEST_F(CoinFixture, ASoldierLeavingAFrozenTeamIsReleasedAndOneJoiningItIsNotFrozen) {
    if (!m.world.HasTemplate("Soldier")) GTEST_SKIP() << "no soldier template in this build";
    ff::Ref<Soldier> leaving = &m.AddSoldier(ColorId::Red, {0, 0, 5});
    ff::Ref<Soldier> staying = &m.AddSoldier(ColorId::Red, {3, 0, 5});
    ff::Ref<Soldier> joining = &m.AddSoldier(ColorId::Blue, {-4, 0, -6});
    ff::Ref<Soldier> keeper = &m.AddSoldier(ColorId::Blue, {4, 0, -6});
    m.Seconds(0.5f);
    // The pause is set straight on the master, so no clock is present to lift it midway. It stays
    // on during both conversions until the test clears it.
    m.master->SetTeamColorPause(ColorId::Red, true);  // as a Blue stop clock does
    m.Frames(1);
    auto speed = [](const ff::Ref<Soldier>& s) { return s->GetAnimator()->speed(); };
    ASSERT_EQ(speed(leaving), 0.0f);
    ASSERT_EQ(speed(staying), 0.0f);

    // Both coins start ten units down and no frame runs before Convert, so neither can lure or
    // touch anyone first. `staying` and `keeper` never change sides, which keeps a soldier in each
    // team throughout.
    ff::Ref<Coin> blueCoin = m.Release<Coin>(Treasure::Coin, {0, -10, 0}, ColorId::Blue);
    ff::Ref<Coin> redCoin = m.Release<Coin>(Treasure::Coin, {0, -10, 0}, ColorId::Red);
    EXPECT_TRUE(blueCoin->Convert(*leaving));
    EXPECT_TRUE(redCoin->Convert(*joining));
    m.Frames(1);
    EXPECT_EQ(leaving->GetColorId(), ColorId::Blue);
    EXPECT_EQ(speed(leaving), 1.0f) << "no longer held by Red's freeze";
    EXPECT_EQ(joining->GetColorId(), ColorId::Red);
    EXPECT_EQ(speed(joining), 1.0f) << "joining a frozen team does not freeze it";
    EXPECT_EQ(speed(staying), 0.0f);

    // Lifting the pause must free the one soldier still held and leave the two that changed teams
    // at normal speed.
    m.master->SetTeamColorPause(ColorId::Red, false);
    m.Frames(1);
    EXPECT_EQ(speed(staying), 1.0f);
    EXPECT_EQ(speed(leaving), 1.0f);
    EXPECT_EQ(speed(joining), 1.0f);
    EXPECT_TRUE(keeper->IsAlive());
}

TEST_F(CoinFixture, OwnSideAndDeadSoldiersLeaveTheCoinAlone) {
    if (!m.world.HasTemplate("Soldier")) GTEST_SKIP() << "no soldier template in this build";
    Soldier& friendly = m.AddSoldier(ColorId::Blue, {-4, 0, -6});
    Soldier& dead = m.AddSoldier(ColorId::Red, {4, 0, 6});
    Soldier& keeper = m.AddSoldier(ColorId::Red, {4, 0, 4});
    m.Frames(2);
    dead.PutDamage(1, 100.0f, {0, 0, 1}, 0.0f, nullptr);
    ff::Ref<Coin> coin = m.Release<Coin>(Treasure::Coin, {0, -10, 0}, ColorId::Blue);
    EXPECT_FALSE(coin->Convert(friendly));
    EXPECT_FALSE(coin->Convert(dead));
    // A frame passes before the coin is looked at, so that a removal carried out during the step
    // would show in the reference.
    m.Frames(1);
    EXPECT_TRUE(coin) << "still there";
    EXPECT_EQ(dead.GetColorId(), ColorId::Red);
    EXPECT_TRUE(keeper.IsAlive());
}

}  // namespace
}  // namespace fftest
