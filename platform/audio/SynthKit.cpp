#include "platform/audio/SynthKit.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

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
    if (first >= last) return;
    const size_t n = partials.size();
    const double step = 1.0 / m_rate;
    // Each partial's sine and decay advance by one multiplication a sample rather than a sin and an exp:
    // a steady pitch turns a (cos, sin) pair by a fixed angle, a gliding one takes the sine of its phase.
    const bool steady = bendPerSecond == 0.0 && (vibratoHz <= 0.0 || vibratoSemitones == 0.0);
    // a gliding note of whole-number partials turns partial m by m times the fundamental's angle: one sine
    // and cosine a sample, then products
    int topHarmonic = 0;
    for (const Partial& p : partials) {
        if (p.ratio != std::floor(p.ratio) || p.ratio < 1.0 || p.ratio > 64.0) {
            topHarmonic = 0;
            break;
        }
        topHarmonic = std::max(topHarmonic, int(p.ratio));
    }
    const bool harmonic = !steady && topHarmonic > 0;
    std::vector<double> multC(size_t(topHarmonic) + 1), multS(size_t(topHarmonic) + 1);
    std::vector<double> phase(n, 0.0), c(n, 1.0), sn(n, 0.0), turnC(n), turnS(n), decay(n), env(n, 1.0);
    for (size_t k = 0; k < n; ++k) {
        const double w = TWO_PI * hz * partials[k].ratio * step;
        turnC[k] = std::cos(w);
        turnS[k] = std::sin(w);
        decay[k] = std::exp(-step * partials[k].fade / tau);
    }
    double tStart = TimeAt(first) - start;  // the first sample may sit a little after the note's start
    size_t sinceRenorm = 0;
    for (size_t i = first; i < last; ++i) {
        const double t = TimeAt(i) - start;
        double release = 1.0;
        if (t > duration) release = std::max(0.0, 1.0 - (t - duration) / RELEASE);
        // brass opens up: its upper partials swell in over the first 60 ms
        const double open = timbre == Timbre::Brass ? std::min(1.0, 0.25 + t / 0.06) : 1.0;
        const bool attacking = t < ATTACK;
        if (!attacking && tStart < ATTACK) {
            // the attack just ended: the decays start from exp(-(t - ATTACK) / tau)
            for (size_t k = 0; k < n; ++k) env[k] = std::exp(-(t - ATTACK) * partials[k].fade / tau);
            tStart = ATTACK;
        }
        double f = hz;
        if (!steady) {
            double semis = bendPerSecond * t;
            if (vibratoHz > 0.0) semis += vibratoSemitones * std::sin(TWO_PI * vibratoHz * t);
            f = hz * std::pow(2.0, semis / 12.0);
            if (harmonic) {
                const double w = TWO_PI * f * step;
                multC[1] = std::cos(w);
                multS[1] = std::sin(w);
                for (int m = 2; m <= topHarmonic; ++m) {
                    multC[size_t(m)] = multC[size_t(m) - 1] * multC[1] - multS[size_t(m) - 1] * multS[1];
                    multS[size_t(m)] = multS[size_t(m) - 1] * multC[1] + multC[size_t(m) - 1] * multS[1];
                }
            }
        }
        double v = 0.0;
        for (size_t k = 0; k < n; ++k) {
            const Partial& p = partials[k];
            double s;
            if (steady || harmonic) {
                const double tc = steady ? turnC[k] : multC[size_t(p.ratio)];
                const double ts = steady ? turnS[k] : multS[size_t(p.ratio)];
                const double nc = c[k] * tc - sn[k] * ts;
                sn[k] = sn[k] * tc + c[k] * ts;
                c[k] = nc;
                s = sn[k];
            } else {
                phase[k] += TWO_PI * f * p.ratio * step;
                s = std::sin(phase[k]);
            }
            double e;
            if (t < 0.0) {
                e = 0.0;
            } else if (attacking) {
                e = t / ATTACK;
            } else {
                e = env[k];
                env[k] *= decay[k];
            }
            v += p.level * (k == 0 ? 1.0 : open) * e * s;
        }
        if ((steady || harmonic) && ++sinceRenorm == 4096) {
            // keep the turning pairs on the unit circle against rounding
            sinceRenorm = 0;
            for (size_t k = 0; k < n; ++k) {
                const double len = std::sqrt(c[k] * c[k] + sn[k] * sn[k]);
                c[k] /= len;
                sn[k] /= len;
            }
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
        if (first >= last) continue;
        constexpr double ATTACK = 0.0004;
        // the sine turns by a fixed angle and the decay shrinks by a fixed factor each sample
        const double step = 1.0 / tr.rate();
        const double w = TWO_PI * mode.hz * step;
        const double turnC = std::cos(w), turnS = std::sin(w), decay = std::exp(-step / mode.tau);
        const double t0 = tr.TimeAt(first) - start;
        double c = std::cos(TWO_PI * mode.hz * t0), sn = std::sin(TWO_PI * mode.hz * t0);
        double env = -1.0;  // set at the first sample past the attack
        for (size_t i = first; i < last; ++i) {
            const double t = tr.TimeAt(i) - start;
            double e;
            if (t < 0.0) {
                e = 0.0;
            } else if (t < ATTACK) {
                e = t / ATTACK;
            } else {
                if (env < 0.0) env = std::exp(-(t - ATTACK) / mode.tau);
                e = env;
                env *= decay;
            }
            tr[i] += float(amplitude * mode.level * e * sn);
            const double nc = c * turnC - sn * turnS;
            sn = sn * turnC + c * turnS;
            c = nc;
            if (((i - first) & 4095) == 4095) {
                const double len = std::sqrt(c * c + sn * sn);
                c /= len;
                sn /= len;
            }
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
