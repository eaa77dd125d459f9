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

    /// A deep boom with a bright crack and a rolling tail (1.4 s): a bomb blows.
    static std::shared_ptr<ff::AudioClip> Boom();
    /// A falling run of glassy bells over a hiss of frost (0.8 s): a stop clock freezes a team.
    static std::shared_ptr<ff::AudioClip> Freeze();
    /// The same glass rising, softer (0.5 s): the frozen team moves again.
    static std::shared_ptr<ff::AudioClip> Thaw();
    /// Three high sparks (0.4 s): coins spill out of a tile.
    static std::shared_ptr<ff::AudioClip> CoinAppear();
    /// A two-note ka-ching (0.45 s): a soldier picks up a coin.
    static std::shared_ptr<ff::AudioClip> CoinTaken();
    /// A soft boot on wood (0.25 s): a thrown soldier lands on its cell.
    static std::shared_ptr<ff::AudioClip> Landing();
    /// A light slap (0.16 s): a blow lands without killing.
    static std::shared_ptr<ff::AudioClip> Smack();
    /// A plucked ding (0.25 s), played higher along a flanked run: a tile is captured.
    static std::shared_ptr<ff::AudioClip> Capture();
    /// A woodblock (0.2 s): each of the clock's last seconds.
    static std::shared_ptr<ff::AudioClip> ClockTick();
    /// Two blasts of a toy whistle (0.9 s): time is up.
    static std::shared_ptr<ff::AudioClip> TimeUp();
    /// A tiny round pop (0.07 s): a button on a card.
    static std::shared_ptr<ff::AudioClip> ButtonClick();

    /// The theme: four bars of toy band at 120 beats a minute (8 s), looping without a seam.
    static std::shared_ptr<ff::AudioClip> Theme();
    /// Waves and a breeze (8 s), looping without a seam.
    static std::shared_ptr<ff::AudioClip> SeaAndWind();
};

}  // namespace Flankfall
