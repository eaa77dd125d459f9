#pragma once
// Name-to-id hash of animation states and parameters.

#include <cstdint>
#include <string_view>

namespace ff {

/// Stable id of a state or parameter name: 32-bit FNV-1a of the bytes, read as a signed int. The same name
/// gives the same id on every run and platform, so ids may be computed once and kept (or computed at
/// compile time). Names are case- and space-sensitive. The empty name hashes to a non-zero id; no real
/// name is expected to hash to 0, which the animation code uses for "none".
constexpr int StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= uint32_t(uint8_t(c));
        h *= 16777619u;
    }
    return int(h);
}

}  // namespace ff
