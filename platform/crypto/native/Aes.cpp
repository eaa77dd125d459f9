/*
 * Runs AES-128-CBC through OpenSSL's EVP calls, with one routine serving both directions. It
 * checks the sizes first, then creates a context, feeds the input in one update and lets the final
 * call add or strip the padding. Each call has its own context, so no cipher state carries over.
 */
#include "platform/crypto/Aes.h"

#include <openssl/evp.h>

#include <memory>

namespace ff {
namespace {

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

Result<std::vector<uint8_t>> Run(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                 std::span<const uint8_t> in) {
    if (key.size() != AES128_KEY_BYTES) return Fail("AES key must be 16 bytes");
    if (iv.size() != AES_BLOCK_BYTES) return Fail("AES IV must be 16 bytes");
    if (!encrypt && (in.empty() || in.size() % AES_BLOCK_BYTES != 0))
        return Fail("ciphertext length is not a positive multiple of 16");
    // EVP works in int lengths; nothing we store comes near this
    if (in.size() > size_t(1) << 30) return Fail("input too large");

    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return Fail("out of memory");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return Fail("cipher initialisation failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

    // Padding adds at most one block: 5 bytes in give 16 out, 16 give 32.
    std::vector<uint8_t> out(in.size() + AES_BLOCK_BYTES);
    int written = 0;
    // Empty input skips the update and leaves written at 0; when encrypting, the final call then
    // emits a whole padding block.
    if (!in.empty() && EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), int(in.size())) != 1)
        return Fail("cipher step failed");
    int tail = 0;
    // Decryption holds the last block back until here, where its padding is checked.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        return Fail(encrypt ? "cipher step failed" : "bad padding in the last block");
    // Decrypting 32 bytes that end in 5 of padding: 16 + 11 leaves 27.
    out.resize(size_t(written + tail));
    return out;
}

}  // namespace

Result<std::vector<uint8_t>> AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> plain) {
    return Run(true, key, iv, plain);
}

Result<std::vector<uint8_t>> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> cipher) {
    return Run(false, key, iv, cipher);
}

}  // namespace ff
