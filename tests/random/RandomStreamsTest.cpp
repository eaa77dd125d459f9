// The world's named streams: forked from one seed by name, the same on every run, apart from each other.
#include "platform/random/RandomStreams.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<uint32_t> Draw(ff::Random& r, int n) {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(r.NextU32());
    return v;
}

TEST(RandomStreams, EachStreamIsItsOwnSequenceForkedFromTheSeedByName) {
    // a draw in one stream leaves every other stream's next values where they were
    for (size_t extra = 0; extra < size_t(ff::Stream::COUNT); ++extra) {
        ff::RandomStreams plain(27), disturbed(27);
        for (int i = 0; i < 5; ++i) disturbed[ff::Stream(extra)].Range(0, 100);
        for (size_t s = 0; s < size_t(ff::Stream::COUNT); ++s) {
            if (s == extra) continue;
            EXPECT_EQ(Draw(plain[ff::Stream(s)], 16), Draw(disturbed[ff::Stream(s)], 16))
                << ff::StreamName(ff::Stream(extra)) << " moved " << ff::StreamName(ff::Stream(s));
        }
    }

    // the streams of one seed differ from each other, and from those of the neighbouring seeds
    std::set<std::vector<uint32_t>> seen;
    for (uint64_t seed : {0ull, 1ull, 2ull, 27ull}) {
        ff::RandomStreams streams(seed);
        EXPECT_EQ(streams.seed(), seed);
        for (size_t s = 0; s < size_t(ff::Stream::COUNT); ++s) {
            EXPECT_EQ(streams[ff::Stream(s)].seed(), ff::ForkSeed(seed, ff::StreamName(ff::Stream(s))));
            EXPECT_TRUE(seen.insert(Draw(streams[ff::Stream(s)], 8)).second)
                << ff::StreamName(ff::Stream(s)) << " of seed " << seed << " repeats another stream";
        }
    }

    // reseeding starts every stream again
    ff::RandomStreams a(5);
    const auto first = Draw(a[ff::Stream::Tiles], 8);
    Draw(a[ff::Stream::Opponent], 3);
    a.Seed(5);
    EXPECT_EQ(Draw(a[ff::Stream::Tiles], 8), first);
}

TEST(RandomStreams, TheForkIsFixedSoASeedPlaysTheSameGameOnEveryBuild) {
    // a change here moves every seeded match and every recording's replay
    EXPECT_EQ(ff::SplitMix64(0), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(ff::ForkSeed(27, "tiles"), ff::ForkSeed(27, "tiles"));
    EXPECT_NE(ff::ForkSeed(27, "tiles"), ff::ForkSeed(27, "coins"));
    EXPECT_NE(ff::ForkSeed(27, "tiles"), ff::ForkSeed(28, "tiles"));
    EXPECT_EQ(ff::StreamName(ff::Stream::AutoPlayer), "autoplayer");
}

}  // namespace
