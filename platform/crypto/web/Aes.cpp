#include "platform/crypto/Aes.h"

#include <mbedtls/aes.h>

#include <algorithm>
#include <cstring>

namespace ff {
namespace {

// the context holds the expanded key: wiped when it goes, as OpenSSL's EVP context is
struct AesContext {
    mbedtls_aes_context ctx;
    AesContext() { mbedtls_aes_init(&ctx); }
    ~AesContext() { mbedtls_aes_free(&ctx); }
    AesContext(const AesContext&) = delete;
    AesContext& operator=(const AesContext&) = delete;
};

Result<void> checkSizes(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (key.size() != AES128_KEY_BYTES) return Fail("AES key must be 16 bytes");
    if (iv.size() != AES_BLOCK_BYTES) return Fail("AES IV must be 16 bytes");
    return Ok();
}

}  // namespace

Result<std::vector<uint8_t>> AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> plain) {
    if (Result<void> sizes = checkSizes(key, iv); !sizes) return sizes.failure();
    if (plain.size() > size_t(1) << 30) return Fail("input too large");
    // PKCS#7: 1 to 16 bytes of the pad length, so a whole block of them after an input of whole blocks
    const size_t pad = AES_BLOCK_BYTES - plain.size() % AES_BLOCK_BYTES;
    std::vector<uint8_t> padded(plain.begin(), plain.end());
    padded.insert(padded.end(), pad, uint8_t(pad));
    std::vector<uint8_t> out(padded.size());
    AesContext aes;
    uint8_t chain[AES_BLOCK_BYTES];
    std::memcpy(chain, iv.data(), sizeof chain);
    if (mbedtls_aes_setkey_enc(&aes.ctx, key.data(), 128) != 0 ||
        mbedtls_aes_crypt_cbc(&aes.ctx, MBEDTLS_AES_ENCRYPT, padded.size(), chain, padded.data(), out.data()) != 0)
        return Fail("cipher step failed");
    return out;
}

Result<std::vector<uint8_t>> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> cipher) {
    if (Result<void> sizes = checkSizes(key, iv); !sizes) return sizes.failure();
    if (cipher.empty() || cipher.size() % AES_BLOCK_BYTES != 0)
        return Fail("ciphertext length is not a positive multiple of 16");
    if (cipher.size() > size_t(1) << 30) return Fail("input too large");
    std::vector<uint8_t> out(cipher.size());
    AesContext aes;
    uint8_t chain[AES_BLOCK_BYTES];
    std::memcpy(chain, iv.data(), sizeof chain);
    if (mbedtls_aes_setkey_dec(&aes.ctx, key.data(), 128) != 0 ||
        mbedtls_aes_crypt_cbc(&aes.ctx, MBEDTLS_AES_DECRYPT, cipher.size(), chain, cipher.data(), out.data()) != 0)
        return Fail("cipher step failed");
    // the last byte says how many pad bytes there are, and every one of them must say the same
    const uint8_t pad = out.back();
    if (pad == 0 || pad > AES_BLOCK_BYTES ||
        !std::all_of(out.end() - pad, out.end(), [pad](uint8_t b) { return b == pad; }))
        return Fail("bad padding in the last block");
    out.resize(out.size() - pad);
    return out;
}

}  // namespace ff
