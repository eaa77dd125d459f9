#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

namespace ff {

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    if (bytes.empty()) return out;
    // EVP_EncodeBlock writes no line breaks and adds a terminating NUL we make room for
    std::string buf(out.size() + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buf.data()), bytes.data(), int(bytes.size()));
    buf.resize(size_t(n));
    return buf;
}

}  // namespace ff
