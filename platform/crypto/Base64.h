#pragma once
// Standard Base64 (RFC 4648 alphabet "A-Z a-z 0-9 + /", "=" fill, no line breaks).

#include "platform/core/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

std::string Base64Encode(std::span<const uint8_t> bytes);

/// Strict decode: the length must be a multiple of 4, every character from the alphabet, "=" only as one
/// or two final fill characters, and the unused bits of the last group zero, so each byte string has
/// exactly one accepted text. White space is not skipped.
/// The decoded bytes, or why the text is not Base64.
Result<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace ff
