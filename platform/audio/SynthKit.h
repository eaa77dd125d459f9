#pragma once
// The synthesiser: the building blocks sounds are made of in code. A fixed-seed noise source, a
// state-variable filter, envelopes, struck resonances and noise clicks, tuned notes with a handful of
// timbres, and the finishing pass every clip gets. The same recipe gives the same samples on every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace ff {
class AudioClip;
}

namespace ff::synth {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
/// The rate clips are usually built at, frames per second.
constexpr int SAMPLE_RATE = 48000;

/// White noise in -1..1 from a 32-bit xorshift: the same sequence for a seed on every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return float(double(m_state) / 2147483648.0 - 1.0);
    }
    /// 0..1
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    uint32_t m_state;
};

/// A state-variable filter (trapezoidal form, stable under fast cutoff sweeps). Q of 0.707 is flat.
class Filter {
public:
    struct Out {
        float low, band, high;
    };
    Out Process(float in, double cutoffHz, double q, double rate) {
        const double g = std::tan(std::numbers::pi * std::min(cutoffHz, rate * 0.45) / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double v3 = in - m_ic2;
        const double v1 = a1 * m_ic1 + g * a1 * v3;
        const double v2 = m_ic2 + g * v1;
        m_ic1 = 2.0 * v1 - m_ic1;
        m_ic2 = 2.0 * v2 - m_ic2;
        return {float(v2), float(v1), float(in - k * v1 - v2)};
    }

private:
    double m_ic1 = 0.0, m_ic2 = 0.0;
};

/// Exponential decay with time constant `tau` seconds, after a linear attack of `attack` seconds.
inline float Env(double t, double attack, double tau) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / tau));
}

/// Frequency of a note: semitones from A4 (440 Hz).
inline double Note(double semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

enum class Timbre {
    Sine,   ///< a pure tone
    Bell,   ///< slightly inharmonic partials that die away faster the higher they are
    Pulse,  ///< odd harmonics, hollow and bright, like a toy's square wave
    Brass,  ///< all harmonics, the top ones opening up over the attack
};

/// A clip's samples while it is built.
class Track {
public:
    Track(double seconds, int rate) : m_rate(rate), m_samples(size_t(std::ceil(seconds * rate - 1e-6)), 0.0f) {}
    int rate() const { return m_rate; }
    size_t size() const { return m_samples.size(); }
    double seconds() const { return double(m_samples.size()) / m_rate; }
    float& operator[](size_t i) { return m_samples[i]; }
    double TimeAt(size_t i) const { return double(i) / m_rate; }
    size_t IndexAt(double seconds) const { return size_t(std::max(0.0, seconds) * m_rate); }

    /// Adds a note of `timbre` starting at `start` for `duration` seconds (then a 30 ms release), peaking at
    /// `amplitude`, fading with time constant `tau`. `bendPerSecond` glides the pitch in semitones per second.
    void AddNote(double start, double duration, double hz, float amplitude, Timbre timbre, double tau,
                 double bendPerSecond = 0.0, double vibratoHz = 0.0, double vibratoSemitones = 0.0);

    /// Scales to `peak`, takes out any offset and ramps the first and last `edgeSeconds` so no clip clicks.
    std::shared_ptr<AudioClip> Finish(std::string name, float peak, double edgeSeconds = 0.002);

private:
    int m_rate;
    std::vector<float> m_samples;
};

/// One damped resonance of a struck body: frequency, level and decay time constant in seconds.
struct Mode {
    double hz;
    double level;
    double tau;
};

/// Adds a strike at `start`: each mode a decaying sine (sounding for nine time constants).
void Strike(Track& track, double start, const Mode* modes, size_t count, float amplitude);
/// Adds a click of high-passed noise above `cutHz`, fading with time constant `tau`; `seed` picks the noise.
void Click(Track& track, double start, double tau, double cutHz, float amplitude, uint32_t seed);

/// Soft saturation: unity gain near 0, never beyond ±1.
inline float Saturate(float x, float drive) {
    return float(std::tanh(double(x) * drive) / std::tanh(double(drive)));
}

}  // namespace ff::synth
