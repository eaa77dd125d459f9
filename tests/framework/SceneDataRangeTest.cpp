// Numbers at the edges of what a field can hold: a scene entry too large for a float or an int is refused
// with a warning (the field keeps its default) instead of arriving as infinity or as a wrapped integer.
#include "framework/SceneData.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BaseSystem::SceneData;

// Parsed once, on the first call, and shared by the tests. The numbers sit on or just past the
// limits: 1e39 is above the largest float, about 3.4028e38, and iOver and iUnder are one step
// outside the int range.
const SceneData& Data() {
    static const SceneData data = SceneData::FromText(R"({
        "fMax": 3.4028234e38, "fOver": 1e39, "fUnder": -1e39, "fSmall": 1e-50,
        "iMax": 2147483647, "iMin": -2147483648, "iOver": 2147483648, "iUnder": -2147483649,
        "u64": 18446744073709551615, "i64": 9223372036854775807,
        "v2Over": [1e39, 0], "v3Over": [0, 0, -1e39], "colourOver": [1, 1, 3.5e38, 1e300],
        "fsOver": [1, 1e39], "isOver": [1, 5000000000], "isU64": [18446744073709551615], "isEdge": [-2147483648, 2147483647]
    })", "ranges.json");
    return data;
}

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
        // The start value 7 differs from each number in the table, so an untouched field can be
        // told from a written one. The zeros of the refused rows are never compared.
        float f = 7.0f;
        EXPECT_EQ(Data().Read(c.key, f), c.accepted);
        EXPECT_EQ(f, c.accepted ? c.value : 7.0f);
        EXPECT_EQ(log.Contains(ff::LogLevel::Warning, c.key), !c.accepted);
    }
    ff::ScopedLogCapture log;
    ff::Vec2 v2{7.0f};
    ff::Vec3 v3{7.0f};
    ff::Color colour{0.5f, 0.5f, 0.5f, 0.5f};
    std::vector<float> fs{7.0f};
    EXPECT_FALSE(Data().Read("v2Over", v2));
    EXPECT_FALSE(Data().Read("v3Over", v3));
    EXPECT_FALSE(Data().Read("colourOver", colour));
    EXPECT_FALSE(Data().Read("fsOver", fs));
    EXPECT_EQ(v2.x, 7.0f);
    EXPECT_EQ(v3.z, 7.0f);
    EXPECT_EQ(colour.b, 0.5f);
    // The list's first number would fit, yet it is not stored either: one bad element refuses the
    // whole list and the old content stays.
    EXPECT_EQ(fs, std::vector<float>{7.0f});
}

TEST(SceneDataRange, IntegersOutsideTheIntRangeAreRefusedNotWrapped) {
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
        EXPECT_EQ(Data().Read(c.key, i), c.accepted);
        EXPECT_EQ(i, c.accepted ? c.value : 7);
    }
    ff::ScopedLogCapture log;
    std::vector<int> is{7};
    EXPECT_FALSE(Data().Read("isOver", is));
    EXPECT_FALSE(Data().Read("isU64", is));
    EXPECT_EQ(is, std::vector<int>{7});
    // The vector still holds its 7 after two refused reads; a successful one replaces the content
    // and does not append to it.
    EXPECT_TRUE(Data().Read("isEdge", is));
    EXPECT_EQ(is, (std::vector<int>{-2147483647 - 1, 2147483647}));
}

}  // namespace
