#pragma once
// A sound to play: mono PCM samples (float or 16-bit) at a sample rate. Shared between the sources that play it;
// each device uploads it once, on first play, and drops that copy when the clip goes.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ff {

class AudioDevice;

class AudioClip {
public:
    static constexpr int MIN_SAMPLE_RATE = 1000;
    static constexpr int MAX_SAMPLE_RATE = 192000;

    /// A clip of float samples in -1..1 (values outside are clamped, non-finite ones read as 0 when played).
    /// A sample rate outside MIN..MAX_SAMPLE_RATE is bad content: one warning, and an empty clip.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples, int sampleRate);
    /// A clip of signed 16-bit samples; same rules for the rate.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::vector<int16_t> samples, int sampleRate);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    size_t sampleCount() const { return m_isFloat ? m_float.size() : m_int16.size(); }
    /// Length in seconds at pitch 1.
    float length() const { return m_sampleRate > 0 ? float(double(sampleCount()) / m_sampleRate) : 0.0f; }
    bool empty() const { return sampleCount() == 0; }
    bool isFloat() const { return m_isFloat; }
    /// The samples as given (only the matching kind is non-empty).
    std::span<const float> floatSamples() const { return m_float; }
    std::span<const int16_t> int16Samples() const { return m_int16; }
    /// Sample i as a float in -1..1, whatever the storage (0 past the end).
    float SampleAt(size_t i) const;

private:
    friend class AudioDevice;
    struct Key {};

public:
    AudioClip(Key, std::string name, int sampleRate, bool isFloat, std::vector<float> f, std::vector<int16_t> i);

private:
    std::string m_name;
    int m_sampleRate = 0;
    bool m_isFloat = true;
    std::vector<float> m_float;
    std::vector<int16_t> m_int16;
    // the copies uploaded to devices: (device, OpenAL buffer name)
    mutable std::vector<std::pair<AudioDevice*, unsigned>> m_uploads;
};

}  // namespace ff
