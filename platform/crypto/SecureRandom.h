#pragma once
// Unpredictable bytes from the operating system's cryptographic source, for IVs and the like.

#include <cstdint>
#include <span>

namespace ff {

/// Fills `out`; false (and `out` zeroed) if the source failed, which callers treat as an error.
[[nodiscard]] bool SecureRandomBytes(std::span<uint8_t> out);

/// A uniform value in [0, bound) without modulo bias; `bound` must be at least 1. Returns false if the
/// source failed.
[[nodiscard]] bool SecureRandomBelow(uint32_t bound, uint32_t& outValue);

}  // namespace ff
