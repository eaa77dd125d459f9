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

// taking every pair of one id out, whatever runs its keys share with others and wherever the runs wrap
TEST(PairKeySet, EraseAllOfTakesEveryPairOfAnIdAndNothingElse) {
    PairKeySet set;
    std::set<uint64_t> truth;
    std::mt19937_64 rng(11);
    for (int round = 0; round < 400; ++round) {
        for (int i = 0; i < 40; ++i) {
            const uint64_t key = PairKey(uint32_t(rng() % 50) + 1, uint32_t(rng() % 50) + 1);
            if ((key >> 32) == (key & 0xffffffffu)) continue;
            set.insert(key);
            truth.insert(key);
        }
        const uint32_t gone = uint32_t(rng() % 50) + 1;
        size_t expected = 0;
        for (auto it = truth.begin(); it != truth.end();) {
            if ((*it >> 32) == gone || (*it & 0xffffffffu) == gone) {
                it = truth.erase(it);
                ++expected;
            } else {
                ++it;
            }
        }
        ASSERT_EQ(set.eraseAllOf(gone), expected);
        ASSERT_EQ(set.size(), truth.size());
        for (uint32_t a = 1; a <= 50; ++a) {
            for (uint32_t b = a + 1; b <= 50; ++b) {
                ASSERT_EQ(set.contains(PairKey(a, b)), truth.count(PairKey(a, b)) > 0) << a << " " << b;
            }
        }
    }
}

}  // namespace
}  // namespace ff
