#include "platform/crypto/Aes.h"

#include <mbedtls/aes.h>

#include <algorithm>
#include <cstring>

namespace ff {
namespace {

CipherResult Fail(std::string why) {
    CipherResult r;
    r.error = std::move(why);
    return r;
}

// the context holds the expanded key: wiped when it goes, as OpenSSL's EVP context is
struct AesContext {
    mbedtls_aes_context ctx;
    AesContext() { mbedtls_aes_init(&ctx); }
    ~AesContext() { mbedtls_aes_free(&ctx); }
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;
};

bool checkSizes(std::span<const uint8_t> key, std::span<const uint8_t> iv, CipherResult& outFailure) {
    if (key.size() != AES128_KEY_BYTES) {
        outFailure = Fail("AES key must be 16 bytes");
        return false;
    }
    if (iv.size() != AES_BLOCK_BYTES) {
        outFailure = Fail("AES IV must be 16 bytes");
        return false;
    }
    return true;
}

}  // namespace

CipherResult AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain) {
    CipherResult failure;
    if (!checkSizes(key, iv, failure)) return failure;
    if (plain.size() > size_t(1) << 30) return Fail("input too large");
    // PKCS#7: 1 to 16 bytes of the pad length, so a whole block of them after an input of whole blocks
    const size_t pad = AES_BLOCK_BYTES - plain.size() % AES_BLOCK_BYTES;
    CipherResult r;
    std::vector<uint8_t> padded(plain.begin(), plain.end());
    padded.insert(padded.end(), pad, uint8_t(pad));
    r.bytes.resize(padded.size());
    AesContext aes;
    uint8_t chain[AES_BLOCK_BYTES];
    std::memcpy(chain, iv.data(), sizeof chain);
    if (mbedtls_aes_setkey_enc(&aes.ctx, key.data(), 128) != 0 ||
        mbedtls_aes_crypt_cbc(&aes.ctx, MBEDTLS_AES_ENCRYPT, padded.size(), chain, padded.data(), r.bytes.data()) != 0)
        return Fail("cipher step failed");
    return r;
}

CipherResult AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> cipher) {
    CipherResult failure;
    if (!checkSizes(key, iv, failure)) return failure;
    if (cipher.empty() || cipher.size() % AES_BLOCK_BYTES != 0)
        return Fail("ciphertext length is not a positive multiple of 16");
    if (cipher.size() > size_t(1) << 30) return Fail("input too large");
    CipherResult r;
    r.bytes.resize(cipher.size());
    AesContext aes;
    uint8_t chain[AES_BLOCK_BYTES];
    std::memcpy(chain, iv.data(), sizeof chain);
    if (mbedtls_aes_setkey_dec(&aes.ctx, key.data(), 128) != 0 ||
        mbedtls_aes_crypt_cbc(&aes.ctx, MBEDTLS_AES_DECRYPT, cipher.size(), chain, cipher.data(), r.bytes.data()) != 0)
        return Fail("cipher step failed");
    // the last byte says how many pad bytes there are, and every one of them must say the same
    const uint8_t pad = r.bytes.back();
    if (pad == 0 || pad > AES_BLOCK_BYTES ||
        !std::all_of(r.bytes.end() - pad, r.bytes.end(), [pad](uint8_t b) { return b == pad; }))
        return Fail("bad padding in the last block");
    r.bytes.resize(r.bytes.size() - pad);
    return r;
}

}  // namespace ff
