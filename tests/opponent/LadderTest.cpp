// The ladder of opponents: the shipped file, damaged entries, and the flags drawn from their descriptions.
#include "framework/SceneData.h"
#include "launch/OpponentFlags.h"
#include "launch/OpponentsLoader.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Flankfall {
namespace {

// what every thinking pause of the opponent is multiplied by: agility's multiplier, stretched by the record
float pauseMultiplier(const OpponentsParam& p) { return (1.0f - 0.9f * p.agility) * p.pauseScale; }

// Each entry is compared with the one before it, so entry 0 only contributes its name. The sum of
// the three factors must rise strictly, while wise and agility may stay level but not fall.
// Warlike has no check of its own: it may drop between neighbours as long as the sum still grows.
TEST(Ladder, ShippedLadderRisesFromEasyToHard) {
    ff::World world;
    ff::Resources resources;
    world.Provide<ff::Resources>(&resources);
    const OpponentsData ladder = LoadOpponentsData(world);
    ASSERT_GE(ladder.data.size(), 6u);
    std::set<std::string> names;
    for (size_t i = 0; i < ladder.data.size(); ++i) {
        const OpponentsParam& p = ladder.data[i];
        names.insert(p.nameText);
        if (i == 0) continue;
        const OpponentsParam& before = ladder.data[i - 1];
        EXPECT_GT(p.wise + p.warlike + p.agility, before.wise + before.warlike + before.agility) << p.nameText;
        EXPECT_GE(p.wise, before.wise) << p.nameText;
        EXPECT_GE(p.agility, before.agility) << p.nameText;
        // Agility alone does not settle the pause: 0.5 with a scale of 1 gives 0.55, but 0.5 with
        // a scale of 2 gives 1.1. A new record therefore has to pass on the product.
        EXPECT_LE(pauseMultiplier(p), pauseMultiplier(before)) << p.nameText << ": a later opponent never pauses longer";
    }
    // The set drops duplicates, so the sizes match only when no two names are equal.
    EXPECT_EQ(names.size(), ladder.data.size()) << "every opponent has a name of its own";
    EXPECT_EQ(ladder.data.front().wise, 0.0f);
    EXPECT_GT(ladder.data.front().pauseScale, 1.0f) << "the first opponent gives a newcomer time";
    EXPECT_GE(ladder.data.back().wise, 0.7f);
}

// Each field is judged by itself: a bad value costs only that field, and the entry keeps its place
// in the ladder.
TEST(Ladder, DamagedEntriesGetSafeValues) {
    const auto root = BaseSystem::SceneData::FromText(R"({"opponents": [
        {"name": "Ok", "wise": 0.5, "warlike": 0.25, "agility": 1.0},
        {"wise": 3.0, "warlike": -1, "agility": "fast"},
        {"name": "", "wise": null}
    ]})", "test");
    const OpponentsData ladder = ReadOpponentsData(root, nullptr);
    ASSERT_EQ(ladder.data.size(), 3u);
    EXPECT_EQ(ladder.data[0].nameText, "Ok");
    EXPECT_FLOAT_EQ(ladder.data[0].warlike, 0.25f);
    // A missing name and an empty one are both replaced by the position counted from 1, so index 1
    // becomes "Opponent 2".
    EXPECT_EQ(ladder.data[1].nameText, "Opponent 2");
    EXPECT_FLOAT_EQ(ladder.data[1].wise, 1.0f);     // clamped
    EXPECT_FLOAT_EQ(ladder.data[1].warlike, 0.0f);  // clamped
    EXPECT_FLOAT_EQ(ladder.data[1].agility, 0.0f);  // not a number: default
    EXPECT_EQ(ladder.data[2].nameText, "Opponent 3");
    EXPECT_FLOAT_EQ(ladder.data[2].wise, 0.0f);

    // No list, an empty list, a list of the wrong type and a root that is not an object: each
    // still yields one named opponent.
    for (const char* text : {R"({})", R"({"opponents": []})", R"({"opponents": 5})", R"([1, 2])"}) {
        const OpponentsData fallback = ReadOpponentsData(BaseSystem::SceneData::FromText(text, "test"), nullptr);
        ASSERT_EQ(fallback.data.size(), 1u) << text;
        EXPECT_FALSE(fallback.data[0].nameText.empty());
    }
}

// Unlike wise and warlike, a pauseScale outside its range is not clamped to the nearest limit but
// replaced by 1, so 9 reads as 1.
TEST(Ladder, PauseScaleIsOptionalAndRanged) {
    const auto root = BaseSystem::SceneData::FromText(R"({"opponents": [
        {"name": "Plain", "wise": 0.5},
        {"name": "Slow", "pauseScale": 1.5},
        {"name": "Edges", "pauseScale": 0.25},
        {"name": "Huge", "pauseScale": 9},
        {"name": "Zero", "pauseScale": 0},
        {"name": "Word", "pauseScale": "slow"}
    ]})", "test");
    // The capture has to exist before the read, since the warnings are logged during it.
    ff::ScopedLogCapture log;
    const OpponentsData ladder = ReadOpponentsData(root, nullptr);
    ASSERT_EQ(ladder.data.size(), 6u);
    const float want[] = {1.0f, 1.5f, 0.25f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(ladder.data[i].pauseScale, want[i]) << ladder.data[i].nameText;
    size_t warnings = 0;
    for (const auto& line : log.lines())
        if (line.level == ff::LogLevel::Warning && line.text.find("pauseScale") != std::string::npos) ++warnings;
    // The three are Huge, Zero and Word. Edges sits exactly on the lower limit and is accepted,
    // and Plain has no field at all.
    EXPECT_EQ(warnings, 3u) << "each bad value is named; an absent one is not a fault";
}

// The override is set without a world and holds for every later load until it is cleared, so the
// full ladder is read first for reference and the override is removed at the end.
TEST(Ladder, OverrideNarrowsTheLadderToOneOpponent) {
    ff::World world;
    ff::Resources resources;
    world.Provide<ff::Resources>(&resources);
    const OpponentsData all = LoadOpponentsData(world);
    const int count = int(all.data.size());
    for (int index : {0, 2, count - 1, count + 1, -1}) {
        SetOpponentOverride(index);
        const OpponentsData one = LoadOpponentsData(world);
        ASSERT_EQ(one.data.size(), 1u);
        // An index outside the ladder wraps round. The remainder of a negative number is negative
        // in C++, hence the added count: with 6 opponents, -1 gives -1 + 6 = 5, the last one, and
        // 7 gives 1.
        EXPECT_EQ(one.data[0].nameText, all.data[size_t(((index % count) + count) % count)].nameText) << index;
    }
    SetOpponentOverride(std::nullopt);
    EXPECT_EQ(LoadOpponentsData(world).data.size(), all.data.size());
}

// Rows are packed without padding, four bytes to a pixel, with row 0 at the top: at width 96,
// pixel (48,5) starts at byte (5 x 96 + 48) x 4 = 2112. The caller must keep x and y inside the
// picture.
ff::Color pixel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
}

void expectNear(ff::Color got, ff::Color want, const std::string& where) {
    // the cloth shading darkens by at most 14%
    EXPECT_NEAR(got.r, want.r, 0.15f) << where;
    EXPECT_NEAR(got.g, want.g, 0.15f) << where;
    EXPECT_NEAR(got.b, want.b, 0.15f) << where;
    // Shading must leave alpha alone, and 255 / 255 is exactly 1, so no tolerance is needed.
    EXPECT_EQ(got.a, 1.0f) << where;
}

// The sample points depend on the 96 x 64 size: three vertical stripes are 32 pixels wide each, so
// x = 10, 48 and 85 fall in the first, second and third. The star covers the middle, which is why
// white is sampled at y = 5.
TEST(Flags, DescriptionBecomesThePicture) {
    const ff::Color red = ff::Color::FromHex(0xFF0000), white = ff::Color::FromHex(0xFFFFFF),
                    blue = ff::Color::FromHex(0x0000FF), gold = ff::Color::FromHex(0xFFD000);
    const auto desc = ReadFlagDesc(BaseSystem::SceneData::FromText(
        R"({"field": "vertical", "colors": ["#FF0000", "#FFFFFF", "#0000FF"], "emblem": "star", "emblemColor": "#FFD000"})",
        "test"));
    const std::vector<uint8_t> px = PaintFlag(desc, 96, 64);
    ASSERT_EQ(px.size(), 96u * 64u * 4u);
    expectNear(pixel(px, 96, 10, 32), red, "hoist stripe");
    expectNear(pixel(px, 96, 48, 5), white, "middle stripe above the star");
    expectNear(pixel(px, 96, 85, 32), blue, "fly stripe");
    expectNear(pixel(px, 96, 48, 34), gold, "star centre");
    const ff::Color corner = pixel(px, 96, 0, 0);
    // Shaded red alone would still sum to about 0.86, so staying below 0.6 shows that the border
    // covers the stripe.
    EXPECT_LT(corner.r + corner.g + corner.b, 0.6f) << "dark border";

    const auto quartered = ReadFlagDesc(
        BaseSystem::SceneData::FromText(R"({"field": "quartered", "colors": ["#FF0000", "#0000FF"]})", "test"));
    const std::vector<uint8_t> q = PaintFlag(quartered, 96, 64);
    expectNear(pixel(q, 96, 20, 12), red, "top-left");
    expectNear(pixel(q, 96, 76, 12), blue, "top-right");
    expectNear(pixel(q, 96, 76, 52), red, "bottom-right (colours cycle)");
}

// Neither colour is usable, one being a word and the other having five digits, so the whole
// default list stays.
TEST(Flags, BadDescriptionKeepsDefaults) {
    const FlagDesc defaults;
    const auto desc = ReadFlagDesc(BaseSystem::SceneData::FromText(
        R"({"field": "zigzag", "colors": ["red", "#12345"], "emblem": "dragon", "emblemColor": 7})", "test"));
    EXPECT_EQ(desc.field, defaults.field);
    EXPECT_EQ(desc.colors, defaults.colors);
    EXPECT_EQ(desc.emblem, FlagEmblem::None);
    EXPECT_EQ(desc.emblemColor, defaults.emblemColor);
    // The reader keeps the default colours when none is usable, so the list is emptied by hand to
    // reach this case in the painter. 4 x 4 pixels of 4 bytes make the 64.
    FlagDesc empty;
    empty.colors.clear();
    EXPECT_EQ(PaintFlag(empty, 4, 4).size(), 64u);  // no colour: drawn with the defaults, not a crash
}

}  // namespace
}  // namespace Flankfall
