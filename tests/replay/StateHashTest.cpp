// The state hash: blind to member order and to float noise below its grid, sensitive to everything the
// dump shows.
#include "platform/app/StateDump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace ff {
namespace {

// Each test starts from one small dump line, changes a copy of it and compares the hashes. Some
// changes must leave the hash alone: member order, the stored hash, the engine's part, noise far
// below a thousandth. Others, down to a single step of 0.001, must move it.
nlohmann::json sample() {
    return nlohmann::json::parse(R"({"frame":120,"time":2.0,"mode":"Game","playing":true,"board":["BNNNR"],
        "tileScore":[1,1],"units":[{"name":"Soldier_Blue_0001","team":"Blue","status":4,"x":1.25,"y":0.22,"z":-3.5}],
        "items":null})");
}

TEST(StateHash, KeepsStillForMemberOrderAndNoiseAndMovesForAnyChangeTheDumpShows) {
    const nlohmann::json base = sample();
    const uint64_t h = StateHash(base);

    nlohmann::json reordered = nlohmann::json::object();
    for (const char* key : {"units", "items", "tileScore", "board", "playing", "mode", "time", "frame"}) {
        reordered[key] = base[key];
    }
    EXPECT_EQ(StateHash(reordered), h);

    nlohmann::json withHash = base;
    withHash["stateHash"] = "0123456789abcdef";
    EXPECT_EQ(StateHash(withHash), h) << "a line's own hash is not part of what it hashes";

    nlohmann::json withEngine = base;
    withEngine["engine"] = {{"physics", {{"colliders", 120}, {"ignoredPairs", 40}}}};
    EXPECT_EQ(StateHash(withEngine), h) << "the engine's bookkeeping is not game state";
    // A different value inside the engine's part, and not just its presence, must leave the hash
    // alone too.
    withEngine["engine"]["physics"]["ignoredPairs"] = 41;
    EXPECT_EQ(StateHash(withEngine), h);

    nlohmann::json noise = base;
    noise["units"][0]["x"] = 1.25 + 1.0e-6;  // the last bits of a float from another build
    noise["time"] = 2.0 - 1.0e-9;
    EXPECT_EQ(StateHash(noise), h);

    struct Change {
        const char* what;
        nlohmann::json::json_pointer at;
        // The {11} of the last case becomes the array [11]. It has the same digits as [1,1], so a
        // hash over digits run together could not tell them apart.
        nlohmann::json value;
    };
    const Change changes[] = {
        {"a soldier 1 mm further", nlohmann::json::json_pointer("/units/0/x"), 1.251},
        {"a soldier's status", nlohmann::json::json_pointer("/units/0/status"), 5},
        {"a tile turned", nlohmann::json::json_pointer("/board/0"), "BBNNR"},
        {"the next frame", nlohmann::json::json_pointer("/frame"), 121},
        {"a clock 1 ms on", nlohmann::json::json_pointer("/time"), 2.001},
        {"a number written as text", nlohmann::json::json_pointer("/frame"), "120"},
        {"null turned false", nlohmann::json::json_pointer("/items"), false},
        {"an empty list where there was none", nlohmann::json::json_pointer("/items"), nlohmann::json::array()},
        {"a score moved between two cells", nlohmann::json::json_pointer("/tileScore"), {11}},
    };
    for (const Change& c : changes) {
        // A new copy for each case, so every change is tested alone against the same base hash.
        nlohmann::json changed = base;
        changed[c.at] = c.value;
        EXPECT_NE(StateHash(changed), h) << c.what;
    }

    EXPECT_EQ(StateHashText(0xc483d62b4c3a773aull), "c483d62b4c3a773a");
    // Leading zeros are kept, so the text is sixteen digits long whatever the value.
    EXPECT_EQ(StateHashText(0x1ull), "0000000000000001");
}

TEST(StateHash, NegativeZeroAndValuesRoundingToZeroAreZero) {
    nlohmann::json a = sample(), b = sample(), c = sample();
    a["units"][0]["x"] = 0.0;
    // 0.0 and -0.0 compare equal but differ in their sign bit, so hashing the raw bits would
    // separate them. The -0.0004 below must also round to zero and lose its sign.
    b["units"][0]["x"] = -0.0;
    c["units"][0]["x"] = -0.0004;
    EXPECT_EQ(StateHash(a), StateHash(b));
    EXPECT_EQ(StateHash(a), StateHash(c));
}

}  // namespace
}  // namespace ff
