#pragma once
// UTF-8 to code points for text drawing.

#include <string_view>
#include <vector>

namespace ff {

/// The code point that stands in for a malformed byte sequence.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

/// Decodes `text` into `out` (cleared first). Malformed, overlong or truncated sequences and encoded
/// surrogates each become one REPLACEMENT_CHARACTER, and decoding goes on at the next byte.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace ff
