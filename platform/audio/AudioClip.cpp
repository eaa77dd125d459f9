/*
 * Builds clips from float or 16-bit samples and reads either kind back as floats in one range. The
 * factories check the rate and may drop the samples; the destructor hands each uploaded buffer
 * back to the device that made it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {

bool rateIsSound(const std::string& name, int sampleRate) {
    if (sampleRate >= AudioClip::MIN_SAMPLE_RATE && sampleRate <= AudioClip::MAX_SAMPLE_RATE) return true;
    LogWarning("audio clip '" + name + "': sample rate " + std::to_string(sampleRate) +
               " is out of range; the clip is empty");
    return false;
}

}  // namespace

AudioClip::AudioClip(Key, std::string name, int sampleRate, bool isFloat, std::vector<float> f, std::vector<int16_t> i)
    : m_name(std::move(name)),
      m_sampleRate(sampleRate),
      m_isFloat(isFloat),
      m_float(std::move(f)),
      m_int16(std::move(i)) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples, int sampleRate) {
    // Must run before the name is moved into the clip, because the warning prints it. The bad rate
    // is still stored; only the samples go.
    if (!rateIsSound(name, sampleRate)) samples.clear();
    return std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, true, std::move(samples),
                                       std::vector<int16_t>{});
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::vector<int16_t> samples, int sampleRate) {
    if (!rateIsSound(name, sampleRate)) samples.clear();
    return std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, false, std::vector<float>{},
                                       std::move(samples));
}

AudioClip::~AudioClip() {
    // a device going first has already taken its entry out
    for (const auto& [device, buffer] : m_uploads) device->releaseBuffer(*this, buffer);
}

float AudioClip::SampleAt(size_t i) const {
    if (m_isFloat) {
        if (i >= m_float.size()) return 0.0f;
        const float v = m_float[i];
        // The finite test comes first because clamp would let NaN through.
        return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    if (i >= m_int16.size()) return 0.0f;
    // 32767 maps to 1, but -32768 / 32767 falls just below -1, so the lower end is cut.
    return std::max(-1.0f, float(m_int16[i]) / 32767.0f);
}

}  // namespace ff
