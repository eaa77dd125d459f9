#pragma once
// The audio output: one OpenAL device and context (or none at all), the clock that silent voices keep, and the
// loopback rendering that lets tests hear what plays. Registered with World::Provide<AudioDevice>().

#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ff {

class AudioClip;
class AudioSource;
class World;

/// How the device sounds.
enum class AudioMode {
    Device,    ///< the default output; silent (None) with one warning line when no output opens
    Loopback,  ///< rendered in memory on demand and discarded, or handed to the caller by Render
    None,      ///< silent: every operation works, nothing sounds, voices keep time by clip length and pitch
};

/// "device", "loopback", "none" (as on the command line); false for anything else.
bool ParseAudioMode(const std::string& text, AudioMode& outMode);
const char* AudioModeName(AudioMode mode);

/// Owns the OpenAL device and context. Every AudioSource and every uploaded AudioClip registers with it, so the
/// device may go first: it then silences its sources (they stop and report not playing) and forgets the buffers.
/// Main thread only.
class AudioDevice {
public:
    /// Frames per second of the loopback mix (and of the silent clock's nominal rate).
    static constexpr int LOOPBACK_RATE = 48000;
    /// Render delivers interleaved stereo: left, right, left, right ...
    static constexpr int RENDER_CHANNELS = 2;

    /// Opens a device in `mode`. Device never fails (it falls back to None with one warning line); None never
    /// fails. Loopback fails, with a message, when the OpenAL in use lacks the loopback extension or its float
    /// stereo format: that is a broken install to report, not to paper over.
    static Result<std::unique_ptr<AudioDevice>> Open(AudioMode mode);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The mode in effect: the requested one, except a Device that did not open, which is None.
    AudioMode mode() const { return m_mode; }
    AudioMode requestedMode() const { return m_requested; }
    /// Mixing rate in frames per second (the output's own rate in Device mode).
    int sampleRate() const { return m_sampleRate; }
    /// Name of the output in use ("loopback", "none" or the OpenAL device name).
    const std::string& deviceName() const { return m_deviceName; }

    /// Registers the device as the world's AudioDevice service and hooks Advance(unscaled frame time) into the
    /// Present phase. The device must outlive the world's frames (create it before the world, or destroy the
    /// world first).
    void Install(World& world);

    /// Moves audio time on by `seconds` (called once per frame in Present, with the unscaled frame time).
    /// Loopback renders that much and discards it; None and Device only advance the silent clock.
    void Advance(double seconds);
    /// Loopback: mixes `frames` frames into `outInterleaved` (resized to frames × RENDER_CHANNELS, floats in
    /// -1..1). Other modes fill silence. Either way audio time moves on by frames / sampleRate().
    void Render(int frames, std::vector<float>& outInterleaved);
    /// Seconds of audio time so far (the sum of every Advance and Render).
    double clock() const { return m_clock; }

    /// Overall gain applied to every source, 0..1 (1 at start).
    void SetMasterVolume(float volume);
    float masterVolume() const { return m_masterVolume; }
    /// Sound off: the listener's gain is 0 whatever the master volume; voices go on playing and keeping time,
    /// unheard, and are heard again from where they are when unmuted.
    void SetMuted(bool muted);
    bool muted() const { return m_muted; }
    /// The gain the listener has now: 0 when muted, else the master volume (read back from OpenAL when a
    /// device sounds).
    float listenerGain() const;

    /// Holds every playing source where it is (the app went to the background, the game paused) and, on
    /// false, lets each carry on from that point. A source started while paused starts held. Silent voices
    /// hold their time too. Pausing twice is the same as once.
    void SetPaused(bool paused);
    bool paused() const { return m_paused; }

    /// Sources currently registered, and how many of them hold a real OpenAL voice.
    size_t sourceCount() const { return m_sources.size(); }
    size_t voiceCount() const;

private:
    friend class AudioSource;
    friend class AudioClip;
    struct Native;

    AudioDevice(AudioMode requested, AudioMode mode);
    bool sounding() const { return m_native != nullptr; }
    /// Makes this device's context current (several devices may live at once, e.g. in tests).
    void makeCurrent() const;
    void applyListenerGain();

    // AudioSource registration; the returned OpenAL source name is 0 when the source must keep silent time.
    unsigned attachSource(AudioSource& source);
    void detachSource(AudioSource& source, unsigned alSource);
    // The OpenAL buffer that holds `clip` on this device, uploaded on first use; 0 when there is none.
    unsigned bufferFor(const AudioClip& clip);
    void releaseBuffer(const AudioClip& clip, unsigned alBuffer);

    AudioMode m_requested;
    AudioMode m_mode;
    int m_sampleRate = LOOPBACK_RATE;
    std::string m_deviceName;
    double m_clock = 0.0;
    double m_pendingFrames = 0.0;  // the fraction of a frame Advance could not render yet
    float m_masterVolume = 1.0f;
    bool m_muted = false;
    bool m_paused = false;
    bool m_warnedNoVoice = false;
    std::unique_ptr<Native> m_native;  // null when silent
    std::vector<AudioSource*> m_sources;
    std::vector<const AudioClip*> m_clips;  // clips with a buffer on this device
    std::vector<float> m_scratch;
};

}  // namespace ff
