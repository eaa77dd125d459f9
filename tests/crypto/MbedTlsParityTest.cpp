// The browser build ciphers the save with mbedTLS, the native one with OpenSSL: a save written by either
// must read in the other, so both give the same bytes for the same key, IV and text, and refuse the same.
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// platform/crypto/web/ built under these names beside OpenSSL's (CMakeLists.txt, ff_crypto_web_check)
namespace ff {
Result<std::vector<uint8_t>> MbedTlsAesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                  std::span<const uint8_t> plain);
Result<std::vector<uint8_t>> MbedTlsAesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                  std::span<const uint8_t> cipher);
std::string MbedTlsBase64Encode(std::span<const uint8_t> bytes);
}  // namespace ff

namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

TEST(MbedTlsParity, EveryLengthCiphersAndEncodesToTheSameBytes) {
    std::mt19937 rng(2027);
    for (size_t n = 0; n <= 100; ++n) {
        const auto key = RandomBytes(rng, 16), iv = RandomBytes(rng, 16), plain = RandomBytes(rng, n);
        const ff::Result<std::vector<uint8_t>> a = ff::AesCbcEncrypt(key, iv, plain);
        const ff::Result<std::vector<uint8_t>> b = ff::MbedTlsAesCbcEncrypt(key, iv, plain);
        ASSERT_TRUE(a.ok() && b.ok()) << n;
        EXPECT_EQ(*a, *b) << "length " << n;
        EXPECT_EQ(ff::Base64Encode(*a), ff::MbedTlsBase64Encode(*a)) << "length " << n;
        EXPECT_EQ(ff::Base64Encode(plain), ff::MbedTlsBase64Encode(plain)) << "length " << n;
        // each reads what the other wrote
        const ff::Result<std::vector<uint8_t>> back = ff::MbedTlsAesCbcDecrypt(key, iv, *a);
        ASSERT_TRUE(back.ok()) << n;
        EXPECT_EQ(*back, plain);
        EXPECT_EQ(*ff::AesCbcDecrypt(key, iv, *b), plain);
    }
}

TEST(MbedTlsParity, BadInputIsRefusedByBoth) {
    std::mt19937 rng(7);
    const auto key = RandomBytes(rng, 16), iv = RandomBytes(rng, 16);
    auto cipher = *ff::AesCbcEncrypt(key, iv, RandomBytes(rng, 40));
    const std::vector<uint8_t> wrongKey = RandomBytes(rng, 16);
    struct Case {
        const char* what;
        std::vector<uint8_t> key, iv, cipher;
    };
    std::vector<uint8_t> badPad = cipher;
    badPad.back() ^= 0x5a;  // the last block no longer ends in valid padding (almost always)
    const std::vector<Case> cases = {
        {"empty", key, iv, {}},
        {"not whole blocks", key, iv, std::vector<uint8_t>(cipher.begin(), cipher.end() - 1)},
        {"short key", std::vector<uint8_t>(key.begin(), key.end() - 1), iv, cipher},
        {"short IV", key, std::vector<uint8_t>(iv.begin(), iv.end() - 1), cipher},
        {"damaged last block", key, iv, badPad},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ff::AesCbcDecrypt(c.key, c.iv, c.cipher).ok()) << c.what;
        EXPECT_FALSE(ff::MbedTlsAesCbcDecrypt(c.key, c.iv, c.cipher).ok()) << c.what;
    }
    // a wrong key: whatever OpenSSL makes of it, mbedTLS makes the same
    const ff::Result<std::vector<uint8_t>> a = ff::AesCbcDecrypt(wrongKey, iv, cipher);
    const ff::Result<std::vector<uint8_t>> b = ff::MbedTlsAesCbcDecrypt(wrongKey, iv, cipher);
    EXPECT_EQ(a.ok(), b.ok());
    if (a.ok() && b.ok()) {
        EXPECT_EQ(*a, *b);
    }
    EXPECT_FALSE(ff::MbedTlsAesCbcEncrypt(std::vector<uint8_t>(15), iv, cipher).ok());
}

}  // namespace
