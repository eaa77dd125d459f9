#include "platform/crypto/SecureRandom.h"

#include <algorithm>
#include <limits>

namespace ff {

bool SecureRandomBelow(uint32_t bound, uint32_t& outValue) {
    // A bound of 1 needs no draw; 0 has no valid value and fails.
    if (bound <= 1) {
        outValue = 0;
        return bound == 1;
    }
    // reject the top sliver that would make low values more likely
    const uint32_t limit = std::numeric_limits<uint32_t>::max() - std::numeric_limits<uint32_t>::max() % bound;
    for (;;) {
        uint32_t v = 0;
        if (!SecureRandomBytes(std::span(reinterpret_cast<uint8_t*>(&v), sizeof v))) return false;
        // For bound 10 the limit is 4294967290, so the six values from there up are redrawn.
        if (v < limit) {
            outValue = v % bound;
            return true;
        }
    }
}

}  // namespace ff
