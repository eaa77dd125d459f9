#include "platform/crypto/Aes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// NIST SP 800-38A, CBC-AES128 (F.2.1 encrypt / F.2.2 decrypt): four blocks, no padding in the
// published vector; the fifth block is the PKCS#7 block (16 x 0x10) that our padded mode appends.
const auto KEY = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const auto IV = Hex("000102030405060708090a0b0c0d0e0f");
const auto PLAIN =
    Hex("6bc1bee22e409f96e93d7e117393172a"
        "ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
const auto CIPHER =
    Hex("7649abac8119b246cee98e9b12e9197d"
        "5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e22229516"
        "3ff1caa1681fac09120eca307586e1a7");
const auto PAD_BLOCK = Hex("8cb82807230e1321d3fae00d18cc2012");

TEST(Aes, MatchesPublishedCbcVectors) {
    auto enc = ff::AesCbcEncrypt(KEY, IV, PLAIN);
    ASSERT_TRUE(enc) << enc.error();
    ASSERT_EQ(enc.value().size(), CIPHER.size() + 16);
    EXPECT_EQ(std::vector<uint8_t>(enc.value().begin(), enc.value().begin() + 64), CIPHER);
    EXPECT_EQ(std::vector<uint8_t>(enc.value().begin() + 64, enc.value().end()), PAD_BLOCK);

    auto padded = CIPHER;
    padded.insert(padded.end(), PAD_BLOCK.begin(), PAD_BLOCK.end());
    auto dec = ff::AesCbcDecrypt(KEY, IV, padded);
    ASSERT_TRUE(dec) << dec.error();
    EXPECT_EQ(dec.value(), PLAIN);
}

TEST(Aes, RoundTripsEveryLengthAroundTheBlockSize) {
    for (size_t n = 0; n <= 49; ++n) {
        std::vector<uint8_t> plain(n);
        for (size_t i = 0; i < n; ++i) plain[i] = uint8_t(i * 37 + 11);
        auto enc = ff::AesCbcEncrypt(KEY, IV, plain);
        ASSERT_TRUE(enc);
        EXPECT_EQ(enc.value().size(), (n / 16 + 1) * 16) << "length " << n;
        auto dec = ff::AesCbcDecrypt(KEY, IV, enc.value());
        ASSERT_TRUE(dec) << "length " << n << ": " << dec.error();
        EXPECT_EQ(dec.value(), plain);
    }
}

TEST(Aes, RejectsBadInputWithoutThrowing) {
    auto good = ff::AesCbcEncrypt(KEY, IV, Bytes("DVK=2020/09/07\n")).value();
    ASSERT_EQ(good.size(), 16u);

    struct Case {
        const char* name;
        std::vector<uint8_t> key, iv, cipher;
    };
    std::vector<uint8_t> shortKey(KEY.begin(), KEY.begin() + 15);
    auto tampered = good;
    tampered[15] ^= 0x5a;  // garbles the whole last block, padding included (fixed key: always invalid)
    std::vector<uint8_t> cut(good.begin(), good.begin() + 15);
    const Case cases[] = {
        {"empty ciphertext", KEY, IV, {}},       {"not a whole block", KEY, IV, cut},
        {"short key", shortKey, IV, good},       {"short iv", KEY, Hex("0001"), good},
        {"tampered padding", KEY, IV, tampered},
    };
    for (const auto& c : cases) {
        auto r = ff::AesCbcDecrypt(c.key, c.iv, c.cipher);
        EXPECT_FALSE(r) << c.name;
        EXPECT_FALSE(r.error().empty()) << c.name;
        EXPECT_FALSE(r.ok()) << c.name << ": a failure holds no bytes";
    }
    EXPECT_FALSE(ff::AesCbcEncrypt(shortKey, IV, good));
}

TEST(Aes, PaddingBytesOtherThanTheCountAreRejected) {
    // a block whose decryption ends in ...03 03 04 claims 4 pad bytes that are not all 4
    std::vector<uint8_t> plain(16, 'a');
    plain[13] = 3;
    plain[14] = 3;
    plain[15] = 4;
    auto raw = ff::AesCbcEncrypt(KEY, IV, plain).value();  // two blocks: plain, then a full pad block
    raw.resize(16);                                      // keep only the block ending in 03 03 04
    EXPECT_FALSE(ff::AesCbcDecrypt(KEY, IV, raw));
}

}  // namespace
