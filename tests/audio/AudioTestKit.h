#pragma once
// Small helpers for hearing what the loopback device plays.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace ff::audiotest {

inline std::shared_ptr<AudioClip> SineClip(float hz, float seconds, float amplitude = 0.8f,
                                           int rate = AudioDevice::LOOPBACK_RATE) {
    std::vector<float> s(size_t(seconds * float(rate)));
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = amplitude * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    }
    return AudioClip::FromFloat("sine", std::move(s), rate);
}

/// The left channel of an interleaved stereo block.
inline std::vector<float> Left(const std::vector<float>& interleaved) {
    std::vector<float> out(interleaved.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = interleaved[2 * i];
    return out;
}

inline float Rms(const std::vector<float>& s, size_t from = 0) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = from; i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
    return n ? float(std::sqrt(sum / double(n))) : 0.0f;
}

inline float Peak(const std::vector<float>& s, size_t from = 0) {
    float m = 0.0f;
    for (size_t i = from; i < s.size(); ++i) m = std::max(m, std::abs(s[i]));
    return m;
}

/// Upward crossings of zero: one per cycle of a clean tone.
inline int UpCrossings(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
    }
    return n;
}

}  // namespace ff::audiotest
