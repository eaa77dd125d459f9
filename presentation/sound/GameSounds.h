#pragma once
// The game's sound effects and jingles, synthesised in code from the platform's synthesiser kit: the same
// samples each time, on every machine. Mono float at SAMPLE_RATE.

#include <memory>

namespace ff {
class AudioClip;
}

namespace Flankfall {

class GameSounds {
public:
    static constexpr int SAMPLE_RATE = 48000;

    /// A rising rush of air (0.5 s): a soldier leaves the catapult.
    static std::shared_ptr<ff::AudioClip> Whoosh();
    /// A dry wooden knock (0.15 s): a tile turns over.
    static std::shared_ptr<ff::AudioClip> Clack();
    /// One second of a clockwork tick and a softer tock half a second later; made to loop for a countdown.
    static std::shared_ptr<ff::AudioClip> Tick();
    /// A heavy low thump (0.4 s): a blow that kills.
    static std::shared_ptr<ff::AudioClip> Thud();
    /// A rising pop with a sparkle (0.3 s): something other than a soldier comes out of a tile.
    static std::shared_ptr<ff::AudioClip> ItemPop();
    /// A dip-and-return swoop (0.35 s): a soldier turns coat.
    static std::shared_ptr<ff::AudioClip> SideSwap();

    /// A quick rising major arpeggio (0.9 s): play begins.
    static std::shared_ptr<ff::AudioClip> StartJingle();
    /// Two falling bell strikes and a held octave (1.1 s): play is over.
    static std::shared_ptr<ff::AudioClip> EndJingle();
    /// A slow drooping minor fall (1.6 s): the match is lost.
    static std::shared_ptr<ff::AudioClip> DefeatJingle();
};

}  // namespace Flankfall
