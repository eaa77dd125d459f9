#include "platform/crypto/Base64.h"
#include "platform/crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, KnownTexts) {
    // RFC 4648 section 10
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, text] : cases) {
        EXPECT_EQ(ff::Base64Encode(Bytes(plain)), text);
        auto d = ff::Base64Decode(text);
        ASSERT_TRUE(d) << text << ": " << d.error();
        EXPECT_EQ(d.value(), Bytes(plain));
    }
    EXPECT_EQ(ff::Base64Encode(std::vector<uint8_t>{0xfb, 0xff, 0xfe}), "+//+");
}

TEST(Base64, RoundTripsEveryLength) {
    for (size_t n = 0; n <= 70; ++n) {
        std::vector<uint8_t> b(n);
        for (size_t i = 0; i < n; ++i) b[i] = uint8_t(255 - i * 7);
        const std::string text = ff::Base64Encode(b);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        auto d = ff::Base64Decode(text);
        ASSERT_TRUE(d) << n;
        EXPECT_EQ(d.value(), b);
    }
}

TEST(Base64, RejectsMalformedText) {
    const char* rejects[] = {
        "Zg",         // missing fill
        "Zg=",        // short fill
        "Zm9",        // length not a multiple of 4
        "Z===",       // three fills
        "====",       // nothing but fill
        "Zg==Zg==",   // data after the fill
        "Zm=v",       // fill in the middle of a group
        "Zm9v\n",     // line break
        "Zm 9v",      // space
        "Zm9v Zg==",  // space between groups
        "Zh==",       // unused bits set ("Zg==" is the only text for "f")
        "Zm9=",       // unused bits set ("Zm8=" is the only text for "fo")
        "Zm9*",       // character outside the alphabet
        "Zm-_",       // URL-safe alphabet is not ours
    };
    for (const char* text : rejects) {
        auto d = ff::Base64Decode(text);
        EXPECT_FALSE(d) << '"' << text << '"';
        EXPECT_FALSE(d.error().empty());
    }
    std::string withNul("Zm9v", 4);
    withNul[1] = '\0';
    EXPECT_FALSE(ff::Base64Decode(withNul));
}

TEST(SecureRandom, CoversTheRangeAndStaysInside) {
    std::set<uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        uint32_t v = 99;
        ASSERT_TRUE(ff::SecureRandomBelow(62, v));
        ASSERT_LT(v, 62u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 62u);  // 2000 draws miss a value with odds around 1e-12
    uint32_t v = 7;
    EXPECT_TRUE(ff::SecureRandomBelow(1, v));
    EXPECT_EQ(v, 0u);
    EXPECT_FALSE(ff::SecureRandomBelow(0, v));

    std::vector<uint8_t> a(32), b(32);
    ASSERT_TRUE(ff::SecureRandomBytes(a));
    ASSERT_TRUE(ff::SecureRandomBytes(b));
    EXPECT_NE(a, b);
}

}  // namespace
