// The set of ignored pairs: insert, erase and lookups agree with a plain set through growth and through
// erases in the middle of probe runs (keys built to share home slots).
#include "platform/physics/PhysicsBackend.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace ff {
namespace {

TEST(PairKeySet, AgreesWithAPlainSetThroughGrowthAndErases) {
    PairKeySet set;
    std::set<uint64_t> truth;
    std::mt19937_64 rng(7);
    EXPECT_FALSE(set.contains(PairKey(1, 2)));
    EXPECT_FALSE(set.erase(PairKey(1, 2)));
    for (int round = 0; round < 20000; ++round) {
        // few distinct ids, so keys repeat and runs collide
        const uint64_t key = PairKey(uint32_t(rng() % 60) + 1, uint32_t(rng() % 60) + 61);
        if (rng() % 3 == 0) {
            EXPECT_EQ(set.erase(key), truth.erase(key) > 0);
        } else {
            EXPECT_EQ(set.insert(key), truth.insert(key).second);
        }
        if (round % 97 == 0) {
            for (uint32_t a = 1; a <= 60; ++a) {
                for (uint32_t b = 61; b <= 120; ++b) {
                    ASSERT_EQ(set.contains(PairKey(a, b)), truth.count(PairKey(a, b)) > 0) << a << " " << b;
                }
            }
        }
    }
    EXPECT_EQ(set.empty(), truth.empty());
}

}  // namespace
}  // namespace ff
