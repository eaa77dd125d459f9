// The effects. Each recipe is written to its length in seconds and finished to its own loudness, so short
// knocks sit under the jingles when several voices play at once.
#include "platform/audio/Synth.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthKit.h"

#include <cmath>

namespace ff {

using namespace synth;

namespace {

// The track lengths, phase steps and filter coefficients below all use this one rate; a track
// built at another would put the sweeps at the wrong pitch.
constexpr int R = Synth::SAMPLE_RATE;

struct Mode {
    double hz;
    double level;
    // Seconds for the sine to fall to 1/e of its level; it also decides how long the mode is
    // rendered.
    double tau;
};

// A struck body: a few damped resonances, each a decaying sine.
void strike(Track& tr, double start, const Mode* modes, size_t count, float amplitude) {
    for (size_t m = 0; m < count; ++m) {
        const Mode& mode = modes[m];
        const size_t first = tr.IndexAt(start);
        // After nine time constants about 0.0001 of the level is left, so the cut is inaudible.
        // The clamp keeps long modes inside the track: a tau of 0.034 asks for 0.306 s, twice the
        // length of a 0.15 s clip.
        const size_t last = std::min(tr.size(), tr.IndexAt(start + mode.tau * 9.0));
        for (size_t i = first; i < last; ++i) {
            const double t = tr.TimeAt(i) - start;
            // IndexAt rounds down, so the first sample may lie just before the start; Env gives 0
            // for that negative time. Adding rather than assigning lets modes and layers overlap.
            tr[i] += float(amplitude * mode.level * Env(t, 0.0004, mode.tau) * std::sin(TWO_PI * mode.hz * t));
        }
    }
}

// A click of high noise, `tau` seconds long, high-passed above `cutHz`.
void click(Track& tr, double start, double tau, double cutHz, float amplitude, uint32_t seed) {
    // Generator and filter start fresh on each call, so a click depends only on its arguments and
    // not on what was rendered before it.
    Noise noise(seed);
    Filter hp;
    const size_t first = tr.IndexAt(start);
    const size_t last = std::min(tr.size(), tr.IndexAt(start + tau * 8.0));
    for (size_t i = first; i < last; ++i) {
        const double t = tr.TimeAt(i) - start;
        tr[i] += amplitude * Env(t, 0.0002, tau) * hp.Process(noise.Next(), cutHz, 0.7, R).high;
    }
}

}  // namespace

std::shared_ptr<AudioClip> Synth::Whoosh() {
    constexpr double LENGTH = 0.5;
    Track tr(LENGTH, R);
    Noise noise(0x57A0u);
    Filter a, b;
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double u = tr.TimeAt(i) / LENGTH;
        // the air rises through the octaves and swells until nearly halfway, then thins out
        const double centre = 250.0 * std::pow(14.0, u);
        // The sine peaks where u^0.9 is 0.5, at u of about 0.46. As u stays in 0..1 the sine is
        // not negative, which the fractional power needs to avoid NaN.
        const double swell = std::pow(std::sin(std::numbers::pi * std::pow(u, 0.9)), 1.5);
        // Two band-passes in series narrow the noise more than one would. Each needs its own
        // Filter, since the state carries over from sample to sample.
        const float air = b.Process(a.Process(noise.Next(), centre, 1.6, R).band, centre * 1.4, 1.1, R).band;
        // The pitch climbs from 110 to 530 Hz. Summing the phase step by step keeps a moving pitch
        // continuous and correct, which sin(2 pi f t) with a changing f would not.
        phase += TWO_PI * (110.0 + 420.0 * u * u) / R;
        tr[i] = float(swell * (air * 6.0 + 0.12 * std::sin(phase)));
    }
    // Finish scales the loudest sample to the given peak, so gains inside a recipe matter only
    // relative to each other. It also moves the samples out, so it has to be the last use of the
    // track.
    return tr.Finish("whoosh", 0.7f, 0.01);
}

std::shared_ptr<AudioClip> Synth::Clack() {
    Track tr(0.15, R);
    static constexpr Mode WOOD[] = {
        {190.0, 0.45, 0.020}, {520.0, 1.0, 0.034}, {1180.0, 0.7, 0.021}, {2090.0, 0.45, 0.012}, {3340.0, 0.3, 0.007},
    };
    strike(tr, 0.0, WOOD, std::size(WOOD), 1.0f);
    click(tr, 0.0, 0.0015, 2000.0, 0.6f, 0xC1AC);
    // the slab settles: a smaller, slightly higher knock
    static constexpr Mode SETTLE[] = {{570.0, 1.0, 0.025}, {1290.0, 0.6, 0.015}, {2300.0, 0.35, 0.008}};
    strike(tr, 0.058, SETTLE, std::size(SETTLE), 0.3f);
    // The edge ramp is 0.5 ms, about 24 samples; the default 2 ms would blunt the knock, whose
    // attack lasts only 0.4 ms.
    return tr.Finish("clack", 0.8f, 0.0005);
}

std::shared_ptr<AudioClip> Synth::Tick() {
    // exactly one second, ending in silence, so it loops into a steady tick ... tock
    Track tr(1.0, R);
    static constexpr Mode TICK[] = {{2400.0, 1.0, 0.004}, {4100.0, 0.6, 0.003}, {1300.0, 0.5, 0.008}};
    static constexpr Mode TOCK[] = {{1700.0, 1.0, 0.005}, {2900.0, 0.5, 0.003}, {900.0, 0.5, 0.010}};
    // Starting 1 ms in puts the attack after the 0.5 ms opening ramp that Finish applies.
    strike(tr, 0.001, TICK, std::size(TICK), 1.0f);
    click(tr, 0.001, 0.0008, 3000.0, 0.4f, 0x71C4);
    // The longest mode here has a tau of 0.010 and ends 0.09 s later, at 0.59 s, which leaves the
    // rest of the second silent for the loop.
    strike(tr, 0.5, TOCK, std::size(TOCK), 0.6f);
    click(tr, 0.5, 0.0008, 2500.0, 0.25f, 0x70C4);
    return tr.Finish("tick", 0.6f, 0.0005);
}

std::shared_ptr<AudioClip> Synth::Thud() {
    Track tr(0.4, R);
    Noise noise(0x7D0Du);
    Filter lp;
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // The pitch drops from 155 Hz towards 45 Hz with a time constant of 60 ms.
        phase += TWO_PI * (45.0 + 110.0 * std::exp(-t / 0.06)) / R;
        const double body = Env(t, 0.002, 0.12) * std::sin(phase);
        const double knock = 0.4 * Env(t, 0.0005, 0.03) * std::sin(TWO_PI * 250.0 * t);
        const double punch = 0.9 * Env(t, 0.0005, 0.015) * lp.Process(noise.Next(), 900.0, 0.7, R).low;
        // With a drive of 2.5 an input of 0.1 comes out near 0.25 while 1.0 stays 1.0, so the
        // quiet tail is lifted and the peaks of the summed layers are rounded off.
        tr[i] = Saturate(float(body + knock + punch), 2.5f);
    }
    return tr.Finish("thud", 0.9f);
}

std::shared_ptr<AudioClip> Synth::Hit() {
    Track tr(0.15, R);
    Noise noise(0x4177u);
    Filter lp;
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // Same falling sweep as the thud but higher and faster: 320 Hz towards 110 Hz in 25 ms
        // steps of decay.
        phase += TWO_PI * (110.0 + 210.0 * std::exp(-t / 0.025)) / R;
        const double smack = 1.2 * Env(t, 0.0005, 0.02) * lp.Process(noise.Next(), 2500.0, 0.8, R).low;
        const double body = Env(t, 0.001, 0.045) * std::sin(phase);
        tr[i] = Saturate(float(smack + body), 2.0f);
    }
    return tr.Finish("hit", 0.7f);
}

std::shared_ptr<AudioClip> Synth::Explosion() {
    Track tr(1.3, R);
    Noise noise(0xB0B0u);
    // A generator of its own, so changing the debris leaves the blast's noise sequence as it was.
    Noise sparks(0x5EA2u);
    Filter rumble, crackle;
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // the blast darkens as it spreads
        const double cutoff = 200.0 + 5000.0 * std::exp(-t / 0.18);
        const double blast = 2.0 * Env(t, 0.004, 0.38) * rumble.Process(noise.Next(), cutoff, 0.8, R).low;
        phase += TWO_PI * (35.0 + 55.0 * std::exp(-t / 0.15)) / R;
        const double boom = 0.9 * Env(t, 0.003, 0.45) * std::sin(phase);
        // debris: sparse snaps, thinning out
        float snap = 0.0f;
        // The chance is per sample: 0.004 at 48000 samples a second is about 192 snaps a second at
        // first, and about 71 by 0.3 s. A second draw sets each snap's sign and size.
        if (t < 0.8 && sparks.Unit() < 0.004 * std::exp(-t / 0.3)) snap = sparks.Next() * float(std::exp(-t / 0.4));
        // Runs on the zero samples too, because a snap is a single sample and it is the filter's
        // ringing near 3 kHz that makes it heard.
        const double debris = 3.0 * crackle.Process(snap, 3000.0, 1.5, R).band;
        tr[i] = Saturate(float(blast + boom + debris), 3.0f);
    }
    return tr.Finish("explosion", 0.95f, 0.02);
}

std::shared_ptr<AudioClip> Synth::Coin() {
    Track tr(0.45, R);
    // A time constant of 1 s hardly fades in 0.07 s, so the note stays level; its 30 ms release
    // overlaps the start of the next one.
    tr.AddNote(0.0, 0.07, Note(14), 0.7f, Timbre::Pulse, 1.0);    // B5
    tr.AddNote(0.07, 0.33, Note(19), 0.8f, Timbre::Pulse, 0.12);  // E6
    tr.AddNote(0.07, 0.3, Note(31), 0.15f, Timbre::Bell, 0.1);    // and its sparkle an octave up
    return tr.Finish("coin", 0.6f);
}

std::shared_ptr<AudioClip> Synth::Freeze() {
    constexpr double LENGTH = 0.9;
    Track tr(LENGTH, R);
    tr.AddNote(0.0, 0.8, Note(12), 0.8f, Timbre::Bell, 0.35);  // A5
    tr.AddNote(0.0, 0.7, Note(19), 0.4f, Timbre::Bell, 0.3);   // E6
    for (int k = 0; k < 10; ++k) {                             // frost falling from A7 to A6
        // Each note starts 50 ms after the last and lasts 60 ms plus its release, so neighbours
        // blend into one shimmer.
        tr.AddNote(0.05 + 0.05 * k, 0.06, Note(36.0 - 1.2 * k), 0.25f, Timbre::Sine, 0.05);
    }
    Noise noise(0xF2EEu);
    Filter glass;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // The band falls one octave over the clip, from 6000 to 3000 Hz.
        const double centre = 6000.0 * std::pow(0.5, t / LENGTH);
        tr[i] += float(0.3 * Env(t, 0.05, 0.25) * glass.Process(noise.Next(), centre, 3.0, R).band * 3.0);
    }
    return tr.Finish("freeze", 0.7f, 0.005);
}

std::shared_ptr<AudioClip> Synth::ItemPop() {
    Track tr(0.3, R);
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // Rises from 350 to 1225 Hz in 90 ms; the cap on the exponent then holds it there.
        phase += TWO_PI * 350.0 * std::pow(3.5, std::min(1.0, t / 0.09)) / R;
        tr[i] = float(Env(t, 0.002, 0.07) * std::sin(phase));
    }
    click(tr, 0.0, 0.001, 800.0, 0.3f, 0x9099);
    tr.AddNote(0.07, 0.08, Note(26), 0.3f, Timbre::Sine, 0.06);  // B6
    tr.AddNote(0.12, 0.08, Note(31), 0.3f, Timbre::Sine, 0.06);  // E7
    return tr.Finish("item", 0.65f);
}

std::shared_ptr<AudioClip> Synth::SideSwap() {
    constexpr double SWOOP = 0.3;
    Track tr(0.35, R);
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        const double u = std::min(1.0, t / SWOOP);
        // Half a sine takes the pitch down 10 semitones, from 880 to about 494 Hz at 0.15 s, and
        // back. Past SWOOP u stays at 1, leaving only the 18 Hz wobble.
        const double semis = -10.0 * std::sin(std::numbers::pi * u) + 0.4 * std::sin(TWO_PI * 18.0 * t);
        phase += TWO_PI * 880.0 * std::pow(2.0, semis / 12.0) / R;
        const double tone = std::sin(phase) + std::sin(3.0 * phase) / 9.0 + std::sin(5.0 * phase) / 25.0;
        // The envelope alone would still be near a quarter of full level at the clip's end, so the
        // last 50 ms are faded to zero.
        const double fade = t < SWOOP ? 1.0 : std::max(0.0, 1.0 - (t - SWOOP) / 0.05);
        tr[i] = float(Env(t, 0.01, 0.25) * fade * tone);
    }
    return tr.Finish("sideswap", 0.55f);
}

std::shared_ptr<AudioClip> Synth::Blip() {
    Track tr(0.06, R);
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // A quick drop from 1650 towards 1250 Hz gives the tap its click.
        phase += TWO_PI * (1250.0 + 400.0 * std::exp(-t / 0.01)) / R;
        tr[i] = float(Env(t, 0.001, 0.018) * std::sin(phase));
    }
    return tr.Finish("blip", 0.5f, 0.001);
}

}  // namespace ff
