// The effects beyond the first nine: the bomb's boom, the stop clock's freeze and thaw, coins, landings, light
// blows, captures, the clock's last seconds, the end of time and the interface's click. Same kit, same
// rules: each recipe to its length, finished to its own loudness.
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

std::shared_ptr<AudioClip> GameSounds::Boom() {
    constexpr double LENGTH = 1.4;
    Track tr(LENGTH, R);
    Noise noise(0xB0B0u);
    Filter rumble, crack, tail;
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // the body: a sine that drops from a punch to a rumble
        phase += TWO_PI * (34.0 + 90.0 * std::exp(-t / 0.09)) / R;
        const double body = Env(t, 0.003, 0.32) * std::sin(phase);
        // the blast: noise whose brightness closes as it dies
        const double cutoff = 180.0 + 3200.0 * std::exp(-t / 0.07);
        const double blast = 1.1 * Env(t, 0.001, 0.22) * rumble.Process(noise.Next(), cutoff, 0.8, R).low;
        // a short bright crack on top, and a low roll that lingers
        const double snap = 0.5 * Env(t, 0.0005, 0.02) * crack.Process(noise.Next(), 2500.0, 0.7, R).high;
        const double roll = 0.5 * Env(t, 0.08, 0.45) * tail.Process(noise.Next(), 120.0, 1.2, R).band;
        tr[i] = Saturate(float(body + blast + snap + roll * 3.0), 1.8f);
    }
    return tr.Finish("boom", 0.92f, 0.01);
}

std::shared_ptr<AudioClip> GameSounds::Freeze() {
    Track tr(0.8, R);
    // icicles: a quick falling run of glassy bells over a hiss of frost
    const double falling[] = {34, 31, 27, 22};  // G7 E7 C7 G6
    for (int k = 0; k < 4; ++k) tr.AddNote(0.06 * k, 0.06, Note(falling[k]), 0.45f, Timbre::Bell, 0.25);
    tr.AddNote(0.24, 0.4, Note(22), 0.35f, Timbre::Sine, 0.3, 0.0, 7.0, 0.15);
    Noise noise(0x1CE5u);
    Filter hp;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        tr[i] += float(0.18 * Env(t, 0.01, 0.18) * hp.Process(noise.Next(), 6000.0, 0.7, R).high);
    }
    return tr.Finish("freeze", 0.6f, 0.005);
}

std::shared_ptr<AudioClip> GameSounds::Thaw() {
    Track tr(0.5, R);
    // the same glass, rising and softer: the team moves again
    const double rising[] = {15, 19, 22, 27};  // C6 E6 G6 C7
    for (int k = 0; k < 4; ++k) tr.AddNote(0.05 * k, 0.05, Note(rising[k]), 0.4f, Timbre::Bell, 0.12);
    return tr.Finish("thaw", 0.45f, 0.005);
}

std::shared_ptr<AudioClip> GameSounds::CoinAppear() {
    Track tr(0.4, R);
    // a glitter of three high sparks
    const double sparks[] = {27, 31, 34};  // C7 E7 G7
    for (int k = 0; k < 3; ++k) tr.AddNote(0.055 * k, 0.03, Note(sparks[k]), 0.5f, Timbre::Sine, 0.06);
    tr.AddNote(0.0, 0.25, Note(22), 0.25f, Timbre::Bell, 0.12);
    return tr.Finish("coinappear", 0.45f, 0.003);
}

std::shared_ptr<AudioClip> GameSounds::CoinTaken() {
    Track tr(0.45, R);
    // the classic two-note ka-ching: a short B5 and a ringing E6
    tr.AddNote(0.0, 0.07, Note(14), 0.6f, Timbre::Pulse, 0.06);
    tr.AddNote(0.0, 0.07, Note(14), 0.4f, Timbre::Bell, 0.08);
    tr.AddNote(0.075, 0.3, Note(19), 0.6f, Timbre::Pulse, 0.12);
    tr.AddNote(0.075, 0.3, Note(19), 0.45f, Timbre::Bell, 0.2);
    return tr.Finish("cointaken", 0.55f, 0.003);
}

std::shared_ptr<AudioClip> GameSounds::Landing() {
    Track tr(0.25, R);
    Noise noise(0x1A4Du);
    Filter lp;
    double phase = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // a soft boot on a wooden slab: a short drop in pitch and a puff of dust
        phase += TWO_PI * (75.0 + 140.0 * std::exp(-t / 0.025)) / R;
        const double body = Env(t, 0.002, 0.05) * std::sin(phase);
        const double puff = 0.6 * Env(t, 0.001, 0.03) * lp.Process(noise.Next(), 1400.0, 0.7, R).low;
        tr[i] = float(body + puff);
    }
    static constexpr Mode SLAB[] = {{330.0, 0.5, 0.018}, {780.0, 0.3, 0.010}};
    Strike(tr, 0.0, SLAB, std::size(SLAB), 0.3f);
    return tr.Finish("landing", 0.6f, 0.002);
}

std::shared_ptr<AudioClip> GameSounds::Smack() {
    Track tr(0.16, R);
    Noise noise(0x5AC4u);
    Filter bp;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // a light cartoon slap: a band of noise and a small knock, gone in a blink
        const double slap = Env(t, 0.0005, 0.018) * bp.Process(noise.Next(), 1500.0, 1.4, R).band * 3.0;
        const double knock = 0.5 * Env(t, 0.001, 0.03) * std::sin(TWO_PI * 210.0 * t);
        tr[i] = Saturate(float(slap + knock), 1.5f);
    }
    return tr.Finish("smack", 0.5f, 0.002);
}

std::shared_ptr<AudioClip> GameSounds::Capture() {
    Track tr(0.25, R);
    // a plucked ding; played higher for each tile further along a flanked run
    tr.AddNote(0.0, 0.05, Note(15), 0.6f, Timbre::Pulse, 0.07);  // C6
    tr.AddNote(0.0, 0.15, Note(15), 0.5f, Timbre::Bell, 0.1);
    return tr.Finish("capture", 0.5f, 0.002);
}

std::shared_ptr<AudioClip> GameSounds::ClockTick() {
    Track tr(0.2, R);
    // a woodblock, higher and rounder than the bomb's clockwork
    static constexpr Mode BLOCK[] = {{1250.0, 1.0, 0.03}, {2800.0, 0.4, 0.012}, {640.0, 0.35, 0.02}};
    Strike(tr, 0.001, BLOCK, std::size(BLOCK), 1.0f);
    Click(tr, 0.001, 0.001, 2500.0, 0.3f, 0xC70Cu);
    return tr.Finish("clocktick", 0.6f, 0.001);
}

std::shared_ptr<AudioClip> GameSounds::TimeUp() {
    constexpr double LENGTH = 0.9;
    Track tr(LENGTH, R);
    double phase = 0.0, phase2 = 0.0;
    for (size_t i = 0; i < tr.size(); ++i) {
        const double t = tr.TimeAt(i);
        // a referee's toy whistle: two short blasts, the pea trilling in the second, longer one
        const bool first = t < 0.16;
        const bool second = t >= 0.24 && t < 0.85;
        const double gate = first    ? std::min(1.0, std::min(t, 0.16 - t) / 0.01)
                            : second ? std::min(1.0, std::min(t - 0.24, 0.85 - t) / 0.015)
                                     : 0.0;
        const double trill = second ? 0.035 * std::sin(TWO_PI * 28.0 * t) : 0.01 * std::sin(TWO_PI * 28.0 * t);
        const double hz = 2050.0 * (1.0 + trill);
        phase += TWO_PI * hz / R;
        phase2 += TWO_PI * hz * 2.0 / R;
        tr[i] = float(gate * (std::sin(phase) + 0.15 * std::sin(phase2)));
    }
    return tr.Finish("timeup", 0.5f, 0.005);
}

std::shared_ptr<AudioClip> GameSounds::ButtonClick() {
    Track tr(0.07, R);
    // the interface's button: a tiny round pop
    tr.AddNote(0.0, 0.01, Note(20), 0.7f, Timbre::Sine, 0.015, -60.0);
    ff::synth::Click(tr, 0.0, 0.0008, 3000.0, 0.25f, 0xB77Eu);
    return tr.Finish("click", 0.45f, 0.001);
}

}  // namespace Flankfall
