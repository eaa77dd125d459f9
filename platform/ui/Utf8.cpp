/*
 * Walks the bytes once, choosing the sequence length from the lead byte, gathering six bits from
 * each continuation byte and checking the result before it is stored. Bad input never stops the
 * loop, since every branch moves forward by at least one byte.
 */
#include "platform/ui/Utf8.h"

#include <cstdint>

namespace ff {

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = uint8_t(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        // Smallest code point that needs this length; a lower result is overlong. C0 80 decodes to
        // 0, below 0x80, and is rejected.
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            length = 2, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            out.push_back(REPLACEMENT_CHARACTER);  // a stray continuation byte or an invalid lead
            ++i;
            continue;
        }
        int k = 1;
        for (; k < length && i + size_t(k) < n; ++k) {
            const auto b = uint8_t(text[i + size_t(k)]);
            if ((b & 0xC0) != 0x80) break;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (k < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(REPLACEMENT_CHARACTER);
            // The byte that broke the sequence is not counted in k: E2 82 41 gives one
            // replacement, then 'A'.
            i += size_t(k == length ? length : k);  // skip what was consumed; a fresh lead byte starts over
            continue;
        }
        out.push_back(cp);
        i += size_t(length);
    }
}

}  // namespace ff
