// The items' entries in the state dump: one object per live bomb, clock and coin with its team and place.

#include "ItemWorld.h"

#include "items/StopClock.h"
#include "match/MatchStateReport.h"
#include "platform/math/Rotation.h"

#include <set>
#include <string>

namespace fftest {
namespace {

// Releases one bomb, one clock and two coins through the master, lets them rise, and compares the
// JSON list made from the world with what was released.
TEST(ItemReport, ListsEveryLiveItemWithItsKindTeamAndPosition) {
    ItemWorld m;
    m.master->PopupItemFromTile(Treasure::Bomb, {0, -2, 0}, ColorId::Neutral);
    m.master->PopupItemFromTile(Treasure::StopTimer, {2, -2, 0}, ColorId::Blue);
    m.master->PopupItemFromTile(Treasure::Coin, {-2, -2, 0}, ColorId::Red);
    m.master->PopupItemFromTile(Treasure::Coin, {-2, -2, 2}, ColorId::Blue);
    // Half a second outlasts the clock's 0.35 s rise, so its height can be checked as settled.
    m.Frames(30);

    const nlohmann::json items = Flankfall::MatchStateReport::ListItems(m.world);
    ASSERT_EQ(items.size(), 4u) << items.dump();
    std::multiset<std::string> seen;
    for (const auto& item : items) {
        seen.insert(item.at("kind").get<std::string>() + "/" + item.at("team").get<std::string>());
        for (const char* axis : {"x", "y", "z"}) EXPECT_TRUE(item.at(axis).is_number()) << item.dump();
        if (item["kind"] == "StopClock") {
            EXPECT_NEAR(item["y"].get<float>(), 4.0f, 1e-3f) << "at its height";
        }
    }
    // A multiset ignores the order of the list but still counts repeats, so an item listed twice
    // or left out makes the comparison fail.
    EXPECT_EQ(seen, (std::multiset<std::string>{"Bomberman/Neutral", "Coin/Blue", "Coin/Red", "StopClock/Blue"}));
}

}  // namespace
}  // namespace fftest
