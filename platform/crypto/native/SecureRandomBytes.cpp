/*
 * Asks OpenSSL's generator for the whole span in one call; an empty span succeeds without it.
 */
#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>

namespace ff {

bool SecureRandomBytes(std::span<uint8_t> out) {
    if (out.empty()) return true;
    if (RAND_bytes(out.data(), int(out.size())) == 1) return true;
    std::fill(out.begin(), out.end(), uint8_t(0));
    return false;
}

}  // namespace ff
