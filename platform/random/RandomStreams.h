#pragma once
// The world's random streams: one generator per kind of draw, each forked from the run's seed by its name,
// so one extra draw in one place never changes what another place draws. Forking is a pure function of
// (seed, name): the same seed gives the same streams on every machine, and a new stream leaves the others
// as they were. Drawing touches only the stream's own state (no heap).

#include "platform/random/Random.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ff {

/// Who draws. Add a stream at the end and give it a name below; a renamed stream draws new values.
enum class Stream : uint8_t {
    Board,       ///< the match's four starting cells
    Tiles,       ///< what a captured tile releases (a soldier, a bomb, a stop clock, a coin)
    Opponent,    ///< the computer's thinking time, target order and aim
    AutoPlayer,  ///< the built-in player for Blue
    Coins,       ///< the direction and speed a coin pops up with
    Fights,      ///< which fight clip a guard plays
    Recall,      ///< which guard a catapult calls back when every soldier guards
    COUNT
};

/// The name a stream is forked by ("tiles", "opponent", ...).
std::string_view StreamName(Stream stream);

/// SplitMix64's finaliser: a bijective mix of 64 bits.
uint64_t SplitMix64(uint64_t x);
/// The seed of the stream `name` for a run seeded with `runSeed`.
uint64_t ForkSeed(uint64_t runSeed, std::string_view name);
/// A seed taken from the clock, for a run that was given none (the run records it, so it can be replayed).
uint64_t ClockSeed();

class RandomStreams {
public:
    /// Seeded with 0 until the engine (or a test) seeds it.
    RandomStreams() { Seed(0); }
    explicit RandomStreams(uint64_t runSeed) { Seed(runSeed); }

    /// Re-forks every stream from `runSeed`; each starts its sequence again.
    void Seed(uint64_t runSeed);
    /// The run's seed (what --seed gave, or what was drawn from the clock).
    uint64_t seed() const { return m_seed; }

    Random& operator[](Stream stream) { return m_streams[size_t(stream)]; }
    const Random& operator[](Stream stream) const { return m_streams[size_t(stream)]; }

private:
    uint64_t m_seed = 0;
    std::array<Random, size_t(Stream::COUNT)> m_streams;
};

}  // namespace ff
