#include "platform/audio/SynthKit.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace ff::synth {

namespace {

// Partials of a timbre: (frequency ratio, relative level, how much faster than the note it fades).
struct Partial {
    double ratio;
    double level;
    double fade;
};

std::vector<Partial> partialsOf(Timbre timbre, double hz, int rate) {
    std::vector<Partial> out;
    const double nyquist = 0.45 * rate;
    switch (timbre) {
        case Timbre::Sine:
            out.push_back({1.0, 1.0, 1.0});
            break;
        case Timbre::Bell:
            for (Partial p : {Partial{1.0, 1.0, 1.0}, Partial{2.0, 0.55, 1.6}, Partial{2.76, 0.35, 2.4},
                              Partial{5.40, 0.18, 3.5}, Partial{8.93, 0.08, 5.0}}) {
                out.push_back(p);
            }
            break;
        case Timbre::Pulse:
            for (int n = 1; n <= 15; n += 2) out.push_back({double(n), 1.0 / n, 1.0 + 0.15 * n});
            break;
        case Timbre::Brass:
            for (int n = 1; n <= 12; ++n) out.push_back({double(n), 1.0 / n, 1.0 + 0.1 * n});
            break;
    }
    // additive, so aliasing is simply never made: drop what the rate cannot hold
    std::erase_if(out, [&](const Partial& p) { return p.ratio * hz * 1.06 >= nyquist; });
    return out;
}

}  // namespace

void Track::AddNote(double start, double duration, double hz, float amplitude, Timbre timbre, double tau,
                    double bendPerSecond, double vibratoHz, double vibratoSemitones) {
    constexpr double ATTACK = 0.004;
    constexpr double RELEASE = 0.03;
    const std::vector<Partial> partials = partialsOf(timbre, hz, m_rate);
    if (partials.empty()) return;
    double norm = 0.0;
    for (const Partial& p : partials) norm += p.level;

    const size_t first = IndexAt(start);
    const size_t last = std::min(m_samples.size(), IndexAt(start + duration + RELEASE));
    std::vector<double> phase(partials.size(), 0.0);
    for (size_t i = first; i < last; ++i) {
        const double t = TimeAt(i) - start;
        double semis = bendPerSecond * t;
        if (vibratoHz > 0.0) semis += vibratoSemitones * std::sin(TWO_PI * vibratoHz * t);
        const double f = hz * std::pow(2.0, semis / 12.0);
        double release = 1.0;
        if (t > duration) release = std::max(0.0, 1.0 - (t - duration) / RELEASE);
        // brass opens up: its upper partials swell in over the first 60 ms
        const double open = timbre == Timbre::Brass ? std::min(1.0, 0.25 + t / 0.06) : 1.0;
        double v = 0.0;
        for (size_t k = 0; k < partials.size(); ++k) {
            const Partial& p = partials[k];
            phase[k] += TWO_PI * f * p.ratio / m_rate;
            const double level = p.level * (k == 0 ? 1.0 : open) * Env(t, ATTACK, tau / p.fade);
            v += level * std::sin(phase[k]);
        }
        m_samples[i] += float(amplitude * release * v / norm);
    }
}

std::shared_ptr<AudioClip> Track::Finish(std::string name, float peak, double edgeSeconds) {
    if (m_samples.empty()) return AudioClip::FromFloat(std::move(name), {}, m_rate);
    double mean = 0.0;
    for (float s : m_samples) mean += s;
    mean /= double(m_samples.size());
    float top = 0.0f;
    for (float& s : m_samples) {
        s -= float(mean);
        top = std::max(top, std::abs(s));
    }
    const float gain = top > 0.0f ? peak / top : 0.0f;
    const size_t edge = std::min(m_samples.size() / 2, size_t(edgeSeconds * m_rate));
    for (size_t i = 0; i < m_samples.size(); ++i) {
        float g = gain;
        if (edge > 0 && i < edge) g *= float(i) / float(edge);
        if (edge > 0 && i >= m_samples.size() - edge) g *= float(m_samples.size() - 1 - i) / float(edge);
        m_samples[i] *= g;
    }
    return AudioClip::FromFloat(std::move(name), std::move(m_samples), m_rate);
}

void Strike(Track& tr, double start, const Mode* modes, size_t count, float amplitude) {
    for (size_t m = 0; m < count; ++m) {
        const Mode& mode = modes[m];
        const size_t first = tr.IndexAt(start);
        const size_t last = std::min(tr.size(), tr.IndexAt(start + mode.tau * 9.0));
        for (size_t i = first; i < last; ++i) {
            const double t = tr.TimeAt(i) - start;
            tr[i] += float(amplitude * mode.level * Env(t, 0.0004, mode.tau) * std::sin(TWO_PI * mode.hz * t));
        }
    }
}

void Click(Track& tr, double start, double tau, double cutHz, float amplitude, uint32_t seed) {
    Noise noise(seed);
    Filter hp;
    const size_t first = tr.IndexAt(start);
    const size_t last = std::min(tr.size(), tr.IndexAt(start + tau * 8.0));
    for (size_t i = first; i < last; ++i) {
        const double t = tr.TimeAt(i) - start;
        tr[i] += amplitude * Env(t, 0.0002, tau) * hp.Process(noise.Next(), cutHz, 0.7, tr.rate()).high;
    }
}

}  // namespace ff::synth
