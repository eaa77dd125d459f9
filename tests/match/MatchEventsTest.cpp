// A match event's listener table: a publish reaches every listener in the order they came, a listener that
// went is not called, and a table too small for its listeners is a fault a debug build stops on, never a
// listener that silently hears nothing.
#include "match/MatchEvents.h"
#include "platform/core/Assert.h"

#include <gtest/gtest.h>

#include <vector>

namespace fftest {
namespace {

using Flankfall::MatchChannel;

struct Ping {
    int value;
};

struct Ear {
    std::vector<int>* heard;
    int id;
    static void Hear(void* self, Ping& ping) {
        Ear& ear = *static_cast<Ear*>(self);
        ear.heard->push_back(ear.id * 100 + ping.value);
    }
};

TEST(MatchChannel, EveryListenerHearsInTurnAndOneThatWentDoesNot) {
    MatchChannel<Ping> channel;
    std::vector<int> heard;
    std::vector<Ear> ears;
    ears.reserve(MatchChannel<Ping>::CAPACITY);
    for (int i = 0; i < int(MatchChannel<Ping>::CAPACITY); ++i) {
        ears.push_back({&heard, i + 1});
        ASSERT_TRUE(channel.Subscribe(&ears.back(), &Ear::Hear)) << "listener " << i + 1 << " has its place";
    }
    EXPECT_TRUE(channel.Subscribe(&ears[0], &Ear::Hear)) << "the same listener twice is kept once";
    EXPECT_EQ(channel.Count(), MatchChannel<Ping>::CAPACITY);
    channel.Unsubscribe(&ears[2]);
    Ping ping{7};
    channel.Publish(ping);
    std::vector<int> want;
    for (const Ear& ear : ears)
        if (ear.id != 3) want.push_back(ear.id * 100 + 7);
    EXPECT_EQ(heard, want);
}

#if FF_ASSERTS_ON
TEST(MatchChannel, AListenerThatFindsTheTableFullStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MatchChannel<Ping> channel;
    std::vector<int> heard;
    std::vector<Ear> ears(MatchChannel<Ping>::CAPACITY + 1, Ear{&heard, 0});
    for (size_t i = 0; i < MatchChannel<Ping>::CAPACITY; ++i) ASSERT_TRUE(channel.Subscribe(&ears[i], &Ear::Hear));
    EXPECT_DEATH(channel.Subscribe(&ears.back(), &Ear::Hear), "more listeners than its table holds");
}
#endif

}  // namespace
}  // namespace fftest
