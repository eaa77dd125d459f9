#include "platform/crypto/SecureRandom.h"

#include <unistd.h>

#include <algorithm>

namespace ff {

// the browser's crypto.getRandomValues, through emscripten's getentropy (at most 256 bytes a call)
bool SecureRandomBytes(std::span<uint8_t> out) {
    for (size_t done = 0; done < out.size();) {
        const size_t n = std::min<size_t>(256, out.size() - done);
        if (getentropy(out.data() + done, n) != 0) {
            std::fill(out.begin(), out.end(), uint8_t(0));
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace ff
