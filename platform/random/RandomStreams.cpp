/*
 * Derives a separate seed for each named stream from one run seed and restarts the generators with
 * them. Control runs from RandomStreams::Seed through ForkSeed, which hashes the name and mixes it
 * in with SplitMix64, to each Random.
 */
#include "platform/random/RandomStreams.h"

#include <chrono>

namespace ff {
namespace {
// Indexed by the Stream value, so the order must follow the enum; the text itself feeds the seed.
constexpr std::array<std::string_view, size_t(Stream::COUNT)> NAMES = {
    "board", "tiles", "opponent", "autoplayer", "coins", "fights", "recall",
};
}  // namespace

std::string_view StreamName(Stream stream) {
    return stream < Stream::COUNT ? NAMES[size_t(stream)] : std::string_view("?");
}

uint64_t SplitMix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t ForkSeed(uint64_t runSeed, std::string_view name) {
    // FNV-1a of the name, mixed with the mixed seed: neighbouring seeds and similar names land far apart
    uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : name) h = (h ^ uint8_t(c)) * 0x100000001B3ull;
    return SplitMix64(SplitMix64(runSeed) ^ h);
}

uint64_t ClockSeed() {
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

void RandomStreams::Seed(uint64_t runSeed) {
    m_seed = runSeed;
    for (size_t i = 0; i < m_streams.size(); ++i) m_streams[i].Seed(ForkSeed(runSeed, NAMES[i]));
}

}  // namespace ff
