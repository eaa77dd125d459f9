// Coins in a match in play: the pop in a random direction, the drop onto the board, the removal of a coin
// that falls off it, and the luring and turning of the other team's soldiers.

#include "ItemWorld.h"

#include "items/Coin.h"
#include "platform/physics/Rigidbody.h"

namespace fftest {
namespace {

using Flankfall::Coin;
using ff::Vec3;

struct CoinFixture : ::testing::Test {
    ItemWorld m;

    /// A coin released by a tile of the board: two units under it.
    ff::Ref<Coin> Release(int x, int z, ColorId colorId) {
        return m.master->PopupCoin(FlankfallMaster::GetTileLocation(x, z) + Vec3(0, -2, 0), colorId);
    }
};

TEST_F(CoinFixture, PopsUpInARandomDirectionAndComesToRestOnTheBoard) {
    std::vector<ff::Ref<Coin>> coins;
    for (int i = 0; i < 3; ++i) coins.push_back(Release(2, 3, i == 1 ? ColorId::Red : ColorId::Blue));
    ASSERT_TRUE(coins[0] && coins[1] && coins[2]);
    EXPECT_EQ(coins[1]->m_colorId, ColorId::Red) << "each team's coin comes from its own template";
    const Vec3 start = coins[0]->transform().position();
    m.Frames(22);  // the 0.35 s pop, give or take the rounding of the frame times
    std::vector<Vec3> tops;
    for (const auto& coin : coins) {
        const Vec3 p = coin->transform().position();
        EXPECT_NEAR(p.y, Coin::RISE_HEIGHT, 0.2f) << "up at the top of the pop";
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

TEST_F(CoinFixture, ACoinThatFallsOffTheBoardIsRemovedBelowFiveUnitsDown) {
    ff::Ref<Coin> coin = m.master->PopupCoin({20, -2, 0}, ColorId::Blue);  // far off the board
    ASSERT_TRUE(coin);
    float lowest = 100.0f;
    for (int i = 0; i < 240 && coin; ++i) {
        lowest = std::min(lowest, coin->transform().position().y);
        m.world.Frame();
    }
    EXPECT_FALSE(coin);
    EXPECT_LT(lowest, -4.5f) << "it went on falling until it was taken away";
}

}  // namespace
}  // namespace fftest
