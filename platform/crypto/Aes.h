#pragma once
// AES-128 in CBC mode with PKCS#7 padding. Keys and IVs are 16 bytes each.

#include "platform/core/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ff {

inline constexpr size_t AES_BLOCK_BYTES = 16;
inline constexpr size_t AES128_KEY_BYTES = 16;

/// Encrypts `plain` with AES-128-CBC; the output is padded to a whole number of blocks (an empty input
/// gives one block). Fails only for a key or IV that is not 16 bytes.
Result<std::vector<uint8_t>> AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> plain);

/// Decrypts and strips the PKCS#7 padding. Fails cleanly on a wrong key/IV size, a length that is not a
/// positive multiple of 16, or a last block whose padding is not valid (which is also what a wrong key
/// usually looks like).
Result<std::vector<uint8_t>> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                           std::span<const uint8_t> cipher);

}  // namespace ff
