// The tolerant parsers, the spline point, hierarchy searches, full-width digits, edit distance, calendar.
#include "framework/Utils.h"

#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using KettleLib::Utils;

TEST(Parse, IntegersAndFloatsFallBackToTheDefault) {
    struct IntCase {
        const char* word;
        int expected;
    };
    // The whole word must be a number: 4x does not give 4, and 1.5 is not cut to 1. Spaces around
    // it and a single sign are accepted, while two signs are not. 2147483648 is one more than an
    // int holds and gives the default instead of wrapping.
    const IntCase ints[] = {{"42", 42},  {" -7 ", -7}, {"+5", 5},      {"", 99},         {"4x", 99},
                            {"1.5", 99}, {"x", 99},    {"2147483647", INT_MAX}, {"2147483648", 99}, {"--1", 99}, {"+-1", 99}};
    for (const IntCase& c : ints) EXPECT_EQ(Utils::ParseInt(c.word, 99), c.expected) << '"' << c.word << '"';

    struct FloatCase {
        const char* word;
        float expected;
    };
    // A comma is no decimal point here, and 1,5 is not read as 1 either. No accepted word stands
    // for -1, so that result can only be the default.
    const FloatCase floats[] = {{"1.5", 1.5f}, {"-0.25", -0.25f}, {" 3 ", 3.0f}, {"1e3", 1000.0f},
                                {"", -1.0f},   {"abc", -1.0f},    {"1,5", -1.0f}, {"1.5.2", -1.0f}};
    for (const FloatCase& c : floats) EXPECT_FLOAT_EQ(Utils::ParseFloat(c.word, -1.0f), c.expected) << '"' << c.word << '"';
}

// The curve runs from the second point to the third as the parameter goes from 0 to 1; the outer
// two points only shape its direction.
TEST(CatmullRom, PassesThroughTheInnerPoints) {
    const ff::Vec3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(4, 0, 1);
    EXPECT_EQ(Utils::CatmullRom(0.0f, p0, p1, p2, p3), p1);
    EXPECT_EQ(Utils::CatmullRom(1.0f, p0, p1, p2, p3), p2);
    // evenly spaced collinear points make it a straight, evenly paced line
    const ff::Vec3 mid = Utils::CatmullRom(0.5f, ff::Vec3(0), ff::Vec3(1, 0, 0), ff::Vec3(2, 0, 0), ff::Vec3(3, 0, 0));
    // With x at 0, 1, 2 and 3 the squared and cubed terms cancel out, which leaves the point
    // halfway between 1 and 2.
    EXPECT_NEAR(mid.x, 1.5f, 1e-6f);
}

TEST(Hierarchy, SearchFindsTheFirstDeepNodeAndSetsLayersEverywhere) {
    ff::World world;
    ff::GameObject& root = world.CreateObject("Root");
    ff::GameObject& a = world.CreateObject("A", &root.transform());
    ff::GameObject& b = world.CreateObject("B", &root.transform());
    // Two nodes are called Target, and this one lies a level deeper than the one under B. It is
    // still expected, because the search goes through the whole of A before it turns to B.
    ff::GameObject& deepInA = world.CreateObject("Target", &world.CreateObject("A1", &a.transform()).transform());
    world.CreateObject("Target", &b.transform());
    ff::GameObject& spoon = world.CreateObject("Spoon", &world.CreateObject("Arm", &b.transform()).transform());

    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "Target"), &deepInA.transform());
    // A path need not start directly below the root: Arm is a child of B.
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "Arm/Spoon"), &spoon.transform());
    EXPECT_EQ(Utils::SearchNodeByName(&root.transform(), "Nothing"), nullptr);
    EXPECT_EQ(Utils::SearchNodeByName(nullptr, "Target"), nullptr);

    Utils::SetLayerChildren(&root.transform(), 9);
    // The node passed in gets the layer too, not just its descendants.
    EXPECT_EQ(root.layer(), 9);
    EXPECT_EQ(deepInA.layer(), 9);
    EXPECT_EQ(spoon.layer(), 9);
}

TEST(Strings, FullWidthDigitsAndEditDistance) {
    // The escapes are the UTF-8 bytes of the full-width 1 and 2; the letters stay as they are.
    EXPECT_EQ(Utils::HanToZenNum("ab12"), "ab\xEF\xBC\x91\xEF\xBC\x92");
    EXPECT_EQ(Utils::HanToZenNum("09"), "\xEF\xBC\x90\xEF\xBC\x99");
    // A character of several bytes passes through unchanged, and the digit after it is still
    // found.
    EXPECT_EQ(Utils::HanToZenNum("タ1"), "タ\xEF\xBC\x91");

    // Drop the f and append an n: two edits.
    EXPECT_EQ(Utils::LevenshteinDistance("flaw", "lawn"), 2);
    // Two letters replaced, k by s and e by i, and a g appended.
    EXPECT_EQ(Utils::LevenshteinDistance("kitten", "sitting"), 3);
    EXPECT_EQ(Utils::LevenshteinDistance("soldier", ""), 7);
    EXPECT_EQ(Utils::LevenshteinDistance("", ""), 0);
    EXPECT_EQ(Utils::LevenshteinDistance("Blue", "blue"), 1);
    // one Japanese character is one code unit, not three bytes
    EXPECT_EQ(Utils::LevenshteinDistance("タイム", "タイマ"), 1);
}

TEST(Calendar, DaysInMonth) {
    EXPECT_EQ(Utils::GetDaysInMonth(2020, 2), 29);
    EXPECT_EQ(Utils::GetDaysInMonth(2021, 2), 28);
    // Years divisible by 100 are leap years only if 400 divides them too, so 1900 has 28 days in
    // February and 2000 has 29.
    EXPECT_EQ(Utils::GetDaysInMonth(1900, 2), 28);
    EXPECT_EQ(Utils::GetDaysInMonth(2000, 2), 29);
    EXPECT_EQ(Utils::GetDaysInMonth(2021, 4), 30);
    EXPECT_EQ(Utils::GetDaysInMonth(2021, 12), 31);
}

// A caller's mistake stops a debug (or sanitizer) build where it is made; a release build leaves the check
// out, condition and all.
TEST(Assertions, ADebugBuildStopsAtACallersMistakeAReleaseBuildCompilesItOut) {
#if FF_ASSERTS_ON
    // In this style the child process starts the test program afresh and runs just this test, so
    // threads already running in the parent do not disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int column = 9;
    // The expected output is a regular expression, so the message's own parentheses have to be
    // escaped.
    EXPECT_DEATH(FF_ASSERT(column < 5, "callers pass cells from the grid"),
                 "assertion failed: callers pass cells from the grid \\(column < 5\\)");
    FF_ASSERT(column > 5, "a condition that holds goes on");
#else
    int evaluated = 0;
    // The condition has a side effect on purpose: were it evaluated, the counter would become 1
    // and the check below would fail. Code must therefore not rely on work done inside an
    // assertion.
    FF_ASSERT(++evaluated == 0, "never evaluated");
    EXPECT_EQ(evaluated, 0);
#endif
}
