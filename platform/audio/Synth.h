#pragma once
// The game's sounds, made in code. Every call builds a fresh clip from the same recipe: the same samples each
// time, on every machine (the noise is a fixed-seed generator of our own). Mono float at SAMPLE_RATE.

#include <memory>

namespace ff {

class AudioClip;

class Synth {
public:
    static constexpr int SAMPLE_RATE = 48000;

    // --- effects ---------------------------------------------------------------------------------------
    /// A rising rush of air (0.5 s): a soldier leaves the catapult.
    static std::shared_ptr<AudioClip> Whoosh();
    /// A dry wooden knock (0.15 s): a tile turns over.
    static std::shared_ptr<AudioClip> Clack();
    /// One second of a clockwork tick and a softer tock half a second later; made to loop for a countdown.
    static std::shared_ptr<AudioClip> Tick();
    /// A heavy low thump (0.4 s): a blow that kills.
    static std::shared_ptr<AudioClip> Thud();
    /// A short punch (0.15 s): a blow that lands.
    static std::shared_ptr<AudioClip> Hit();
    /// A blast with a low boom and crackle (1.3 s).
    static std::shared_ptr<AudioClip> Explosion();
    /// A bright two-note pick-up chime (0.45 s).
    static std::shared_ptr<AudioClip> Coin();
    /// A bell strike over a glassy falling shimmer (0.9 s): time stops for the other side.
    static std::shared_ptr<AudioClip> Freeze();
    /// A rising pop with a sparkle (0.3 s): something other than a soldier comes out of a tile.
    static std::shared_ptr<AudioClip> ItemPop();
    /// A dip-and-return swoop (0.35 s): a soldier turns coat.
    static std::shared_ptr<AudioClip> SideSwap();
    /// A tiny click-blip (0.06 s) for a touch on the interface.
    static std::shared_ptr<AudioClip> Blip();

    // --- jingles ---------------------------------------------------------------------------------------
    /// A quick rising major arpeggio (0.9 s): play begins.
    static std::shared_ptr<AudioClip> StartJingle();
    /// Two falling bell strikes and a held octave (1.1 s): play is over.
    static std::shared_ptr<AudioClip> EndJingle();
    /// A slow drooping minor fall (1.6 s): the match is lost.
    static std::shared_ptr<AudioClip> DefeatJingle();
    /// A short fanfare ending on a held major chord (1.4 s): the match is won.
    static std::shared_ptr<AudioClip> WinJingle();
};

}  // namespace ff
