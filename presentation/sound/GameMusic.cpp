// The beds under the effects: the theme, a few bars of toy band that loop without a seam, and the sea and
// wind of the island. Both are made once, at load, as clips that loop.
#include "presentation/sound/GameSounds.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthKit.h"

#include <cmath>

namespace Flankfall {

using namespace ff::synth;
using ff::AudioClip;

namespace {

// The beds are long, so they are made at lower rates (the mixer resamples): the theme's plucks keep their
// sparkle to 10 kHz, the sea and wind need less. A third to a half of the cost at load.
constexpr int THEME_RATE = 24000;
constexpr int SEA_RATE = 16000;
constexpr double REST = -100.0;

// Everything rendered past the loop's end (ringing tails) is folded back onto its start, so the last bar
// rings on into the first with no click.
std::shared_ptr<AudioClip> foldedLoop(Track& rendered, double loopSeconds, const char* name, float peak) {
    Track loop(loopSeconds, rendered.rate());
    for (size_t i = 0; i < rendered.size(); ++i) loop[i % loop.size()] += rendered[i];
    return loop.Finish(name, peak, 0.0);
}

}  // namespace

std::shared_ptr<AudioClip> GameSounds::Theme() {
    // 120 beats a minute, four bars of four: C, A minor, F, G and round again. Notes in semitones from A4.
    constexpr double BEAT = 0.5;
    constexpr double EIGHTH = BEAT / 2.0;
    constexpr double LOOP = 16 * BEAT;
    constexpr int R = THEME_RATE;
    Track tr(LOOP + 1.0, R);

    static constexpr double TUNE[4][8] = {
        {7, 10, 15, 10, 12, 10, 7, REST},     // E5 G5 C6 G5 A5 G5 E5
        {12, REST, 15, 12, 7, 10, 12, REST},  // A5 C6 A5 E5 G5 A5
        {8, 12, 15, 12, 17, 15, 12, 8},       // F5 A5 C6 A5 D6 C6 A5 F5
        {10, 14, 17, 14, 10, REST, 5, REST},  // G5 B5 D6 B5 G5 D5, back to the top
    };
    static constexpr double ROOT[4] = {-21, -24, -28, -26};                          // C3 A2 F2 G2
    static constexpr double CHORD[4][2] = {{-5, -2}, {-9, -5}, {-9, -4}, {-7, -3}};  // upper two notes of each triad

    for (int bar = 0; bar < 4; ++bar) {
        const double b0 = bar * 4 * BEAT;
        for (int e = 0; e < 8; ++e) {
            const double note = TUNE[bar][e];
            if (note == REST) continue;
            const double at = b0 + e * EIGHTH;
            // the tune: a plucked square with a bell on top, each note let go before the next
            tr.AddNote(at, EIGHTH * 0.55, Note(note), 0.42f, Timbre::Pulse, 0.11);
            tr.AddNote(at, EIGHTH * 0.8, Note(note), 0.2f, Timbre::Bell, 0.14);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const double at = b0 + beat * BEAT;
            // a bouncing bass: root on the strong beats, the fifth an octave down-up on the others
            const double bass = ROOT[bar] + (beat % 2 == 0 ? 0.0 : 7.0);
            tr.AddNote(at, BEAT * 0.45, Note(bass), 0.5f, Timbre::Pulse, 0.16);
            // the chord plinks on the off-beat, like a toy piano's left hand
            for (double tone : CHORD[bar])
                tr.AddNote(at + EIGHTH, EIGHTH * 0.4, Note(tone + 12.0), 0.1f, Timbre::Bell, 0.07);
        }
    }
    // a little kit: a soft kick on one and three, a woodblock on two and four, a shaker on every off-beat
    static constexpr Mode BLOCK[] = {{900.0, 1.0, 0.02}, {2100.0, 0.4, 0.008}};
    for (int beat = 0; beat < 16; ++beat) {
        const double at = beat * BEAT;
        if (beat % 2 == 0) {
            const size_t first = tr.IndexAt(at);
            const size_t last = std::min(tr.size(), tr.IndexAt(at + 0.18));
            double phase = 0.0;
            for (size_t i = first; i < last; ++i) {
                const double t = tr.TimeAt(i) - at;
                phase += TWO_PI * (55.0 + 90.0 * std::exp(-t / 0.02)) / R;
                tr[i] += float(0.35 * Env(t, 0.002, 0.05) * std::sin(phase));
            }
        } else {
            Strike(tr, at, BLOCK, std::size(BLOCK), 0.12f);
        }
        Click(tr, at + EIGHTH, 0.012, 5000.0, 0.08f, 0x5A4Eu + uint32_t(beat));
    }
    return foldedLoop(tr, LOOP, "theme", 0.7f);
}

std::shared_ptr<AudioClip> GameSounds::SeaAndWind() {
    // Eight seconds: two slow waves rolling in, a breeze that rises and drops three times. Every swell is a
    // whole number of cycles of the loop, and the extra second is crossfaded onto the start.
    constexpr double LOOP = 8.0;
    constexpr double FADE = 1.0;
    constexpr int R = SEA_RATE;
    Track tr(LOOP + FADE, R);
    Noise surf(0x5EA5u), spray(0x5EA6u), air(0x3141u);
    Filter surfLow, sprayBand, airBand;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        const double wave = std::sin(TWO_PI * t / 4.0 - 1.2);
        const double swell = 0.35 + 0.65 * std::pow(0.5 * (1.0 + wave), 2.0);
        const double wash = std::pow(std::max(0.0, wave), 4.0);  // the wave breaking at its top
        const double sea = swell * surfLow.Process(surf.Next(), 420.0 + 300.0 * swell, 0.7, R).low * 1.6 +
                           wash * sprayBand.Process(spray.Next(), 2600.0, 0.6, R).band * 0.5;
        const double gust = 0.5 + 0.5 * std::sin(TWO_PI * 3.0 * t / LOOP) * std::sin(TWO_PI * t / LOOP + 0.4);
        const double whistle = 700.0 + 500.0 * gust;
        const double wind = (0.15 + 0.35 * gust) * airBand.Process(air.Next(), whistle, 3.0, R).band;
        tr[i] = float(sea + wind);
    }
    // the tail's second laid over the head with an equal-power fade
    Track loop(LOOP, R);
    const size_t n = loop.size(), fade = tr.size() - n;
    for (size_t i = 0; i < n; ++i) loop[i] = tr[i];
    for (size_t i = 0; i < fade; ++i) {
        const double f = double(i) / double(fade);
        loop[i] =
            float(tr[i] * std::sin(0.5 * std::numbers::pi * f) + tr[n + i] * std::cos(0.5 * std::numbers::pi * f));
    }
    return loop.Finish("seawind", 0.6f, 0.0);
}

}  // namespace Flankfall
