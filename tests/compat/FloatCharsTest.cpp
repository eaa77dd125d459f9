// The browser build's float text forms (the save file's numbers) against the standard library's: the
// same bytes out, the same values and stopping points in.
#include "platform/compat/StdCompat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

// Gives the reference text: to_chars without a format picks the shortest digits that read back to
// the same float. It writes no terminating zero, so the string must end at r.ptr.
std::string standardText(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A failed conversion is reported without stopping the test, and the text is still returned for
// the caller to compare.
std::string portableText(float v) {
    char buf[64];
    const auto r = ff::FloatToCharsPortable(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(FloatChars, ShortestTextMatchesTheStandardLibrary) {
    const float cases[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1.5f, 3.14159274f, 100.0f, 1e7f, 1.5e7f, 123456792.0f,
                           1e10f, 1e-4f, 1.25e-4f, 1e-5f, 0.001f, 0.3f, 2.5e-3f, 16777216.0f, 16777218.0f, 1e38f,
                           std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(), 1.17549421e-38f, 60.0f, 59.999996f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // The bit pattern is printed because the text itself is under test and may name the wrong
    // float.
    for (float v : cases) EXPECT_EQ(portableText(v), standardText(v)) << "bits " << std::bit_cast<uint32_t>(v);
    // Steps through the powers of ten with both neighbours, where the digit count and exponent
    // change. At -45 the power rounds to the smallest denormal, so its lower neighbour is zero.
    for (int e = -45; e <= 38; ++e) {
        const float p = std::pow(10.0f, float(e));
        for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)})
            EXPECT_EQ(portableText(v), standardText(v)) << "bits " << std::bit_cast<uint32_t>(v);
    }
    // every kind of float: random bit patterns over the whole range, and values of the size a save holds
    std::mt19937 rng(20270102);
    int mismatches = 0;
    // The limit is tested once a round but a round can fail twice, so at most 11 failures are
    // printed.
    for (int i = 0; i < 300000 && mismatches < 10; ++i) {
        float v = std::bit_cast<float>(uint32_t(rng()));
        // A NaN pattern skips the whole round, including the ranged value below.
        if (std::isnan(v)) continue;
        if (portableText(v) != standardText(v)) {
            ++mismatches;
            ADD_FAILURE() << "bits " << std::bit_cast<uint32_t>(v) << ": " << portableText(v) << " vs " << standardText(v);
        }
        v = std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng);
        if (portableText(v) != standardText(v)) {
            ++mismatches;
            ADD_FAILURE() << "bits " << std::bit_cast<uint32_t>(v) << ": " << portableText(v) << " vs " << standardText(v);
        }
    }
}

TEST(FloatChars, NotANumberIsSpelledAsTheStandardLibraryDoes) {
    EXPECT_EQ(portableText(std::numeric_limits<float>::quiet_NaN()),
              standardText(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(portableText(-std::numeric_limits<float>::quiet_NaN()),
              standardText(-std::numeric_limits<float>::quiet_NaN()));
}

TEST(FloatChars, ReadingMatchesTheStandardLibrary) {
    // Many of these stop early or fail: "1.5x" stops after 3 characters, "1e+" after 1 because the
    // exponent has no digits, and "+1" and " 1" are refused outright.
    const std::string_view cases[] = {"0", "-0", "1", "1.5", "-2.25", ".5", "5.", "1e3", "1E-3", "2.5e+2", "1e", "1e+",
                                      "1.5x", "abc", "", "-", ".", "+1", " 1", "0x10", "inf", "-inf", "infinity",
                                      "Infinity", "nan", "NaN", "nan(123)", "1e39", "-1e39", "1e-50", "3.4028235e38",
                                      "0.000001", "123456789012345678901234567890", "1..2", "--1", "7e0.5"};
    for (std::string_view text : cases) {
        float a = 42.0f, b = 42.0f;
        const auto s = std::from_chars(text.data(), text.data() + text.size(), a, std::chars_format::general);
        const auto p = ff::FloatFromCharsPortable(text.data(), text.data() + text.size(), b);
        EXPECT_EQ(p.ec, s.ec) << '"' << text << '"';
        EXPECT_EQ(p.ptr - text.data(), s.ptr - text.data()) << '"' << text << '"';
        // After an error such as "1e39", out of range, only the code and the stopping point are
        // compared, not the value.
        if (s.ec != std::errc()) continue;
        if (std::isnan(a)) {
            EXPECT_TRUE(std::isnan(b)) << text;
        } else {
            // Comparing bits tells -0 from 0, which == would treat as equal.
            EXPECT_EQ(std::bit_cast<uint32_t>(b), std::bit_cast<uint32_t>(a)) << text;
        }
    }
}

// Needs no reference library: writing and then reading must return the same bits, so an error in
// either function shows here.
TEST(FloatChars, EveryShortestTextReadsBackExactly) {
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        const float v = std::bit_cast<float>(uint32_t(rng()));
        // Text does not carry a NaN's payload bits, so the exact comparison below holds only for
        // numbers.
        if (!std::isfinite(v)) continue;
        const std::string text = portableText(v);
        float back = 0.0f;
        const auto r = ff::FloatFromCharsPortable(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
    }
}

}  // namespace
