#include "platform/crypto/Base64.h"

#include <mbedtls/base64.h>

namespace ff {

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    if (bytes.empty()) return out;
    // mbedtls_base64_encode writes no line breaks and adds a terminating NUL we make room for
    std::string buf(out.size() + 1, '\0');
    size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(buf.data()), buf.size(), &written, bytes.data(),
                              bytes.size()) != 0)
        return {};
    buf.resize(written);
    return buf;
}

}  // namespace ff
