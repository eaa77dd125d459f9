// The effects. Each recipe is written to its length in seconds and finished to its own loudness, so short
// knocks sit under the jingles when several voices play at once.
#include "presentation/sound/GameSounds.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthKit.h"

#include <cmath>

namespace Flankfall {

using namespace ff::synth;
using ff::AudioClip;

namespace {
constexpr int R = GameSounds::SAMPLE_RATE;
}

// Layers filtered noise over a quiet sine, both climbing in pitch under one shared swell.
std::shared_ptr<AudioClip> GameSounds::Whoosh() {
    constexpr double LENGTH = 0.5;
    Track tr(LENGTH, R);
    Noise noise(0x57A0u);
    Filter a, b;
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double u = tr.TimeAt(i) / LENGTH;
        // the air rises through the octaves and swells until nearly halfway, then thins out
        const double centre = 250.0 * std::pow(14.0, u);
        // The peak falls where u to the 0.9 is one half, at u of about 0.46 or 0.23 s. The sine
        // must not be negative here, since a fractional power of a negative number is NaN; u
        // within 0..1 ensures that.
        const double swell = std::pow(std::sin(std::numbers::pi * std::pow(u, 0.9)), 1.5);
        // Two band filters in series narrow the noise more than one would. The second sits 1.4
        // times higher and moves with the first, whose centre climbs from 250 to 3500 Hz.
        const float air = b.Process(a.Process(noise.Next(), centre, 1.6, R).band, centre * 1.4, 1.1, R).band;
        // The phase is summed sample by sample because the pitch glides, from 110 towards 530 Hz;
        // multiplying the current frequency by the time would bend the pitch wrongly.
        phase += TWO_PI * (110.0 + 420.0 * u * u) / R;
        tr[i] = float(swell * (air * 6.0 + 0.12 * std::sin(phase)));
    }
    return tr.Finish("whoosh", 0.7f, 0.01);
}

std::shared_ptr<AudioClip> GameSounds::Clack() {
    Track tr(0.15, R);
    static constexpr Mode WOOD[] = {
        {190.0, 0.45, 0.020}, {520.0, 1.0, 0.034}, {1180.0, 0.7, 0.021}, {2090.0, 0.45, 0.012}, {3340.0, 0.3, 0.007},
    };
    Strike(tr, 0.0, WOOD, std::size(WOOD), 1.0f);
    Click(tr, 0.0, 0.0015, 2000.0, 0.6f, 0xC1AC);
    // the slab settles: a smaller, slightly higher knock
    static constexpr Mode SETTLE[] = {{570.0, 1.0, 0.025}, {1290.0, 0.6, 0.015}, {2300.0, 0.35, 0.008}};
    // Comes 58 ms after the first knock and at 0.3 of its strength, so the ear takes it as an
    // after-knock.
    Strike(tr, 0.058, SETTLE, std::size(SETTLE), 0.3f);
    return tr.Finish("clack", 0.8f, 0.0005);
}

std::shared_ptr<AudioClip> GameSounds::Tick() {
    // exactly one second, ending in silence, so it loops into a steady tick ... tock
    Track tr(1.0, R);
    static constexpr Mode TICK[] = {{2400.0, 1.0, 0.004}, {4100.0, 0.6, 0.003}, {1300.0, 0.5, 0.008}};
    // The first figure of each mode is lower than its counterpart in TICK, which sets the tock
    // apart from the tick.
    static constexpr Mode TOCK[] = {{1700.0, 1.0, 0.005}, {2900.0, 0.5, 0.003}, {900.0, 0.5, 0.010}};
    Strike(tr, 0.001, TICK, std::size(TICK), 1.0f);
    Click(tr, 0.001, 0.0008, 3000.0, 0.4f, 0x71C4);
    // Looped, the strikes are 0.499 s and 0.501 s apart, so the beat stays even across the seam.
    // Moving either strike or changing the track's length would make it limp.
    Strike(tr, 0.5, TOCK, std::size(TOCK), 0.6f);
    Click(tr, 0.5, 0.0008, 2500.0, 0.25f, 0x70C4);
    return tr.Finish("tick", 0.6f, 0.0005);
}

std::shared_ptr<AudioClip> GameSounds::Thud() {
    Track tr(0.4, R);
    Noise noise(0x7D0Du);
    Filter lp;
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // The pitch drops from 155 Hz towards 45 Hz and is near 85 Hz after 0.06 s.
        phase += TWO_PI * (45.0 + 110.0 * std::exp(-t / 0.06)) / R;
        const double body = Env(t, 0.002, 0.12) * std::sin(phase);
        // This pitch is fixed, so time alone gives the phase and no running sum is needed.
        const double knock = 0.4 * Env(t, 0.0005, 0.03) * std::sin(TWO_PI * 250.0 * t);
        const double punch = 0.9 * Env(t, 0.0005, 0.015) * lp.Process(noise.Next(), 900.0, 0.7, R).low;
        // Saturation acts on the sum, so the three layers are squeezed together as one blow.
        tr[i] = Saturate(float(body + knock + punch), 2.5f);
    }
    return tr.Finish("thud", 0.9f);
}

std::shared_ptr<AudioClip> GameSounds::ItemPop() {
    Track tr(0.3, R);
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // Climbs from 350 to 1225 Hz in 0.09 s; the min then holds the pitch there while the
        // envelope dies away.
        phase += TWO_PI * 350.0 * std::pow(3.5, std::min(1.0, t / 0.09)) / R;
        tr[i] = float(Env(t, 0.002, 0.07) * std::sin(phase));
    }
    Click(tr, 0.0, 0.001, 800.0, 0.3f, 0x9099);
    tr.AddNote(0.07, 0.08, Note(26), 0.3f, Timbre::Sine, 0.06);  // B6
    tr.AddNote(0.12, 0.08, Note(31), 0.3f, Timbre::Sine, 0.06);  // E7
    return tr.Finish("item", 0.65f);
}

std::shared_ptr<AudioClip> GameSounds::SideSwap() {
    constexpr double SWOOP = 0.3;
    Track tr(0.35, R);
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        const double u = std::min(1.0, t / SWOOP);
        // Bends the pitch down ten semitones and back: 880 Hz at the start, about 494 Hz at 0.15
        // s, and 880 Hz again at 0.3 s, with a wobble of 0.4 semitone on top.
        const double semis = -10.0 * std::sin(std::numbers::pi * u) + 0.4 * std::sin(TWO_PI * 18.0 * t);
        phase += TWO_PI * 880.0 * std::pow(2.0, semis / 12.0) / R;
        // Odd harmonics at 1/9 and 1/25 have the strengths found in a triangle wave, fuller than a
        // bare sine but still soft.
        const double tone = std::sin(phase) + std::sin(3.0 * phase) / 9.0 + std::sin(5.0 * phase) / 25.0;
        // After the swoop a straight 50 ms ramp, half gone at 0.325 s, reaches zero at the track's
        // 0.35 s end. SWOOP, the ramp and the track length must change together, or the tone is
        // cut off.
        const double fade = t < SWOOP ? 1.0 : std::max(0.0, 1.0 - (t - SWOOP) / 0.05);
        tr[i] = float(Env(t, 0.01, 0.25) * fade * tone);
    }
    return tr.Finish("sideswap", 0.55f);
}

}  // namespace Flankfall
