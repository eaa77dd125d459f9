// Numbers at the edges of what a field can hold: a scene entry too large for a float or an int is refused
// with a warning (the field keeps its default) instead of arriving as infinity or as a wrapped integer.
#include "framework/SceneData.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BaseSystem::SceneData;

// wider than a float: only the type's own limits apply
constexpr BaseSystem::Range ANY{-1e300, 1e300};

// The text is parsed on the first call and the result is shared by the tests that call this, which
// only read from it.
const SceneData& Data() {
    // The Max, Min and Edge entries sit on a type's limit, and iOver and iUnder lie one step past
    // it. The lists mix good numbers with one that does not fit, to show that a single bad item
    // refuses the whole entry.
    static const SceneData data = SceneData::FromText(R"({
        "fMax": 3.4028234e38, "fOver": 1e39, "fUnder": -1e39, "fSmall": 1e-50,
        "iMax": 2147483647, "iMin": -2147483648, "iOver": 2147483648, "iUnder": -2147483649,
        "u64": 18446744073709551615, "i64": 9223372036854775807,
        "v2Over": [1e39, 0], "v3Over": [0, 0, -1e39], "colourOver": [1, 1, 3.5e38, 1e300],
        "fsOver": [1, 1e39], "isOver": [1, 5000000000], "isU64": [18446744073709551615], "isEdge": [-2147483648, 2147483647]
    })", "ranges.json");
    return data;
}

// A number too large for a float is refused, but one too small is not: 1e-50 lies below the
// smallest float above zero, so it is accepted and arrives as 0.
TEST(SceneDataRange, FloatsOutsideTheFloatRangeAreRefused) {
    const struct {
        const char* key;
        bool accepted;
        float value;
    } cases[] = {
        {"fMax", true, 3.4028234e38f}, {"fOver", false, 0}, {"fUnder", false, 0}, {"fSmall", true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ff::ScopedLogCapture log;
        // 7 is none of the values in the table, so a field that was written by mistake, even with
        // 0, shows up.
        float f = 7.0f;
        EXPECT_EQ(Data().Read(c.key, f, ANY), c.accepted);
        EXPECT_EQ(f, c.accepted ? c.value : 7.0f);
        // The warning has to appear exactly when the entry is refused. The capture is made anew
        // for each case, so an earlier case's warning cannot satisfy this one.
        EXPECT_EQ(log.Contains(ff::LogLevel::Warning, c.key), !c.accepted);
    }
    ff::ScopedLogCapture log;
    ff::Vec2 v2{7.0f};
    ff::Vec3 v3{7.0f};
    // The blue channel of colourOver, 3.5e38, is just above the largest float, about 3.4e38, and
    // its alpha is far above it.
    ff::Color colour{0.5f, 0.5f, 0.5f, 0.5f};
    std::vector<float> fs{7.0f};
    EXPECT_FALSE(Data().Read("v2Over", v2, ANY));
    EXPECT_FALSE(Data().Read("v3Over", v3, ANY));
    EXPECT_FALSE(Data().Read("colourOver", colour));
    // 16 is the most items the field takes. The list has two, so it is the number 1e39 that
    // refuses it, not the length.
    EXPECT_FALSE(Data().Read("fsOver", fs, ANY, 16));
    EXPECT_EQ(v2.x, 7.0f);
    EXPECT_EQ(v3.z, 7.0f);
    EXPECT_EQ(colour.b, 0.5f);
    // The valid 1 at the front of the list is not taken over either.
    EXPECT_EQ(fs, std::vector<float>{7.0f});
}

TEST(SceneDataRange, IntegersOutsideTheIntRangeAreRefusedNotWrapped) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int and
    // the minus sign is applied only afterwards.
    const struct {
        const char* key;
        bool accepted;
        int value;
    } cases[] = {
        {"iMax", true, 2147483647}, {"iMin", true, -2147483647 - 1}, {"iOver", false, 0},
        {"iUnder", false, 0},       {"u64", false, 0},                {"i64", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ff::ScopedLogCapture log;
        int i = 7;
        EXPECT_EQ(Data().Read(c.key, i, ANY), c.accepted);
        // Cut down to 32 bits, u64 and i64 would both arrive as -1 and iOver as the smallest int.
        // The unchanged 7 shows that the size is checked before the conversion.
        EXPECT_EQ(i, c.accepted ? c.value : 7);
    }
    ff::ScopedLogCapture log;
    std::vector<int> is{7};
    // Cut down to 32 bits, 5000000000 would turn into 705032704, which looks like a plausible
    // value.
    EXPECT_FALSE(Data().Read("isOver", is, ANY, 16));
    EXPECT_FALSE(Data().Read("isU64", is, ANY, 16));
    EXPECT_EQ(is, std::vector<int>{7});
    EXPECT_TRUE(Data().Read("isEdge", is, ANY, 16));
    // An accepted list replaces what the field held: the 7 is gone, not followed by the new items.
    EXPECT_EQ(is, (std::vector<int>{-2147483647 - 1, 2147483647}));
}

// each number is read within the range its field allows: outside it (or at a list too long) the entry warns,
// naming the file, the key and the range, and the field keeps its default
TEST(SceneDataRange, NumbersOutsideTheirFieldsRangeKeepTheDefault) {
    const SceneData data = SceneData::FromText(R"({"hud": {
        "font": 60, "fontHuge": 2147483647, "fontZero": 0, "fontEdge": 400,
        "size": 1.75, "sizeHuge": 1e30, "sizeNegative": -1, "sizeEdge": 0.1,
        "box": [150, 116], "boxHuge": [150, 1e30], "at": [0, 1, 2], "atFar": [0, -1e9, 2],
        "places": [1, 2, 3, 4, 5, 6], "placesFar": [1, 2, 1e30], "ints": [1, 2], "intsBig": [1, 1000],
        "names": ["a", "b"], "rows": [{}, {}], "grey": [0.5, 0.5, 0.5], "glaring": [0.5, 2, 0.5]
    }})",
                                               "Scenes/Presentation.json")
                               .Section("hud");
    // Both ends belong to a range: fontEdge is exactly 400 and sizeEdge exactly 0.1, and both are
    // accepted.
    const BaseSystem::Range FONT{1, 400}, SIZE{0.1, 5}, PLACE{-100, 100};
    const struct {
        const char* key;
        bool accepted;
    } ints[] = {{"font", true}, {"fontHuge", false}, {"fontZero", false}, {"fontEdge", true}},
      floats[] = {{"size", true}, {"sizeHuge", false}, {"sizeNegative", false}, {"sizeEdge", true}};
    for (const auto& c : ints) {
        SCOPED_TRACE(c.key);
        ff::ScopedLogCapture log;
        // 44 lies inside the range but is not in the data, so it can only be the default that was
        // kept.
        int v = 44;
        EXPECT_EQ(data.Read(c.key, v, FONT), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(v, 44);
            // A warning's path is built from the file name, the section and the key, joined by
            // dots.
            EXPECT_TRUE(log.Contains(ff::LogLevel::Warning, std::string("Scenes/Presentation.json.hud.") + c.key));
            EXPECT_TRUE(log.Contains(ff::LogLevel::Warning, "outside 1..400"));
        }
    }
    for (const auto& c : floats) {
        SCOPED_TRACE(c.key);
        ff::ScopedLogCapture log;
        float v = 0.7f;
        EXPECT_EQ(data.Read(c.key, v, SIZE), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(v, 0.7f);
        }
        EXPECT_EQ(log.Contains(ff::LogLevel::Warning, c.key), !c.accepted);
    }

    ff::ScopedLogCapture log;
    ff::Vec2 box{1.0f};
    EXPECT_TRUE(data.Read("box", box, {1, 1280}));
    EXPECT_FALSE(data.Read("boxHuge", box, {1, 1280}));
    // The value kept after a refusal is whatever the field held before the call, here the result
    // of the first Read. The valid 150 in boxHuge was not written on its own.
    EXPECT_EQ(box, ff::Vec2(150, 116));
    ff::Vec3 at{9.0f};
    EXPECT_TRUE(data.Read("at", at, PLACE));
    EXPECT_FALSE(data.Read("atFar", at, PLACE));
    EXPECT_EQ(at, ff::Vec3(0, 1, 2));

    // lists: every item in range, and no more items than the field can use
    std::vector<float> places{7.0f};
    // Six numbers are refused where the field can use three; the list is not shortened to fit. The
    // next call allows 30 items and fails on the value 1e30 instead.
    EXPECT_FALSE(data.Read("places", places, PLACE, 3));
    EXPECT_FALSE(data.Read("placesFar", places, PLACE, 30));
    EXPECT_EQ(places, std::vector<float>{7.0f});
    // A list exactly as long as the limit is accepted.
    EXPECT_TRUE(data.Read("places", places, PLACE, 6));
    EXPECT_EQ(places.size(), 6u);
    EXPECT_TRUE(log.Contains(ff::LogLevel::Warning, "hud.places: a list of 6, more than 3"));
    std::vector<int> ints2{7};
    EXPECT_FALSE(data.Read("intsBig", ints2, {0, 100}, 8));
    EXPECT_TRUE(data.Read("ints", ints2, {0, 100}, 8));
    std::vector<std::string> names;
    EXPECT_FALSE(data.Read("names", names, 1));
    EXPECT_TRUE(names.empty());
    // Too many rows give no sections at all rather than the first one.
    EXPECT_EQ(data.Sections("rows", 1).size(), 0u);
    EXPECT_EQ(data.Sections("rows", 2).size(), 2u);

    // colour channels are fractions of full brightness
    ff::Color colour{0.1f, 0.1f, 0.1f, 1.0f};
    // A colour takes no range argument, as its channels have a fixed one: the green of 2 is too
    // bright, so the whole colour is refused.
    EXPECT_FALSE(data.Read("glaring", colour));
    EXPECT_EQ(colour.g, 0.1f);
    EXPECT_TRUE(data.Read("grey", colour));
    EXPECT_EQ(colour.g, 0.5f);
}

}  // namespace
