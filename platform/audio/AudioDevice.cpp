/*
 * Owns an OpenAL device and context, and gives voices to AudioSource objects and buffers to
 * AudioClip objects. Open picks real output, loopback rendering or silence; a null m_native means
 * silence, and the other methods then keep their bookkeeping but make no OpenAL calls. OpenAL
 * works on one current context, so methods call makeCurrent before touching it. m_sources and
 * m_clips point to objects the device does not own: detachSource and releaseBuffer remove entries,
 * and the destructor cuts the remaining links before the context closes. Advance and Render move
 * the clock, and in loopback mode they also pull samples out of the mixer.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/AlExtensions.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace ff {

// Exists only once a context has been created and set up, so device and context are both valid
// whenever m_native is set.
struct AudioDevice::Native {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;  // loopback only
    bool floatBuffers = false;                       // AL_EXT_FLOAT32
};

// Matches the exact lower-case words. On any other text outMode is left untouched.
bool ParseAudioMode(const std::string& text, AudioMode& outMode) {
    if (text == "device") {
        outMode = AudioMode::Device;
    } else if (text == "loopback") {
        outMode = AudioMode::Loopback;
    } else if (text == "none") {
        outMode = AudioMode::None;
    } else {
        return false;
    }
    return true;
}

const char* AudioModeName(AudioMode mode) {
    switch (mode) {
        case AudioMode::Device:
            return "device";
        case AudioMode::Loopback:
            return "loopback";
        case AudioMode::None:
            return "none";
    }
    // Reached only by a value outside the enumerators.
    return "none";
}

// The two modes differ when real output was requested but could not be opened: requested stays
// Device while the mode in effect is None.
AudioDevice::AudioDevice(AudioMode requested, AudioMode mode) : m_requested(requested), m_mode(mode) {}

namespace {

// Takes null for either argument, so a half-finished Open can call it. A context must not be
// current when it is destroyed, and a device can be closed only after its contexts are gone.
void closeNative(ALCdevice* device, ALCcontext* context) {
    if (context) {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

// Non-positional mixing: no distance model, so a voice's gain is exactly its volume.
void setUpContext(ALCcontext* context) {
    // The calls below act on the current context, so this one has to come first.
    alcMakeContextCurrent(context);
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListenerf(AL_GAIN, 1.0f);
}

}  // namespace

// Failure is treated differently per mode. Device falls back to a silent object with a warning, so
// a machine without sound still runs; Loopback returns an error, since its caller wants rendered
// samples.
Result<std::unique_ptr<AudioDevice>> AudioDevice::Open(AudioMode mode) {
    if (mode == AudioMode::None) {
        std::unique_ptr<AudioDevice> d(new AudioDevice(mode, AudioMode::None));
        d->m_deviceName = "none";
        return d;
    }

    if (mode == AudioMode::Device) {
        // Starts out as None and becomes Device only after the context is up, so the early return
        // below hands back a consistent silent device.
        std::unique_ptr<AudioDevice> d(new AudioDevice(mode, AudioMode::None));
        d->m_deviceName = "none";
        ALCdevice* device = alcOpenDevice(nullptr);
        ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
        if (!device || !context) {
            closeNative(device, context);
            LogWarning("audio: no output device could be opened; playing silent");
            return d;
        }
        setUpContext(context);
        d->m_native = std::make_unique<Native>();
        d->m_native->device = device;
        d->m_native->context = context;
        d->m_native->floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        ALCint rate = 0;
        alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
        // The query leaves rate at 0 if it fails. The fallback keeps m_sampleRate positive,
        // because Render divides by it.
        d->m_sampleRate = rate > 0 ? rate : LOOPBACK_RATE;
        const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
        d->m_deviceName = name ? name : "default";
        d->m_mode = AudioMode::Device;
        return d;
    }

    // Loopback
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        return Fail("audio: this OpenAL has no ALC_SOFT_loopback extension; loopback audio is unavailable");
    }
    // Extension functions are looked up by name at run time. The null device is needed because no
    // device exists yet; the first of these functions is the one that opens it.
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !formatSupported || !renderSamples) {
        return Fail("audio: ALC_SOFT_loopback is advertised but its functions are missing");
    }
    ALCdevice* device = openLoopback(nullptr);
    if (!device) return Fail("audio: the OpenAL loopback device could not be opened");
    if (formatSupported(device, LOOPBACK_RATE, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        closeNative(device, nullptr);
        return Fail("audio: the OpenAL loopback device cannot render 48 kHz float stereo");
    }
    std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_FLOAT_SOFT,           ALC_FREQUENCY,   LOOPBACK_RATE};
    // plain stereo panning: a head-related filter would colour what the tests measure
    if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF") == ALC_TRUE) {
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    }
    // The attributes are key and value pairs ended by a single 0, so it must follow the optional
    // HRTF pair.
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context) {
        closeNative(device, nullptr);
        return Fail("audio: the OpenAL loopback context could not be created");
    }
    setUpContext(context);
    std::unique_ptr<AudioDevice> d(new AudioDevice(mode, AudioMode::Loopback));
    d->m_native = std::make_unique<Native>();
    d->m_native->device = device;
    d->m_native->context = context;
    d->m_native->renderSamples = renderSamples;
    d->m_native->floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    d->m_sampleRate = LOOPBACK_RATE;
    d->m_deviceName = "loopback";
    return d;
}

AudioDevice::~AudioDevice() {
    // sources and clips may outlive the device; cut them loose before the context goes
    std::vector<AudioSource*> sources;
    // The lists are swapped into locals before they are walked, so a detachSource call made during
    // the loop edits the empty member and cannot invalidate the iteration.
    sources.swap(m_sources);
    for (AudioSource* s : sources) s->detachFromDevice();
    std::vector<const AudioClip*> clips;
    clips.swap(m_clips);
    if (m_native) makeCurrent();
    for (const AudioClip* c : clips) {
        auto& uploads = c->m_uploads;
        for (auto it = uploads.begin(); it != uploads.end();) {
            // A clip can hold uploads for several devices; only the entries of this one are
            // deleted and erased, the others stay.
            if (it->first == this) {
                ALuint buffer = it->second;
                if (m_native) alDeleteBuffers(1, &buffer);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Comes last, because deleting the buffers above needs the context alive.
    if (m_native) closeNative(m_native->device, m_native->context);
}

// Several devices can exist, each with its own context, so the current one may belong to another.
// The switch is skipped when it is already right.
void AudioDevice::makeCurrent() const {
    if (m_native && alcGetCurrentContext() != m_native->context) alcMakeContextCurrent(m_native->context);
}

// The hook captures this device and the world by reference, so both must still exist whenever the
// Present phase runs it.
void AudioDevice::Install(World& world) {
    world.Provide<AudioDevice>(this);
    world.AddPhaseHook(FramePhase::Present, [this, &world] { Advance(world.time().unscaledDeltaTime()); });
}

void AudioDevice::Advance(double seconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
    m_clock += seconds;
    if (m_mode != AudioMode::Loopback || !m_native) return;
    // The fraction of a frame is carried over so rounding does not build up into drift. At 48000
    // Hz, 0.0101 s is 484.8 frames: 484 are rendered and 0.8 is kept, so the next equal step makes
    // 485.6 and renders 485.
    m_pendingFrames += seconds * m_sampleRate;
    auto frames = static_cast<long long>(m_pendingFrames);
    m_pendingFrames -= double(frames);
    makeCurrent();
    // in slices, so a long stall never asks for one huge buffer
    constexpr long long SLICE = 4096;
    // One slice of scratch is enough, because each slice overwrites the last; rendering here
    // serves to move the voices forward. 10000 frames go out as 4096, 4096 and 1808.
    m_scratch.resize(size_t(SLICE) * RENDER_CHANNELS);
    while (frames > 0) {
        const auto n = static_cast<ALCsizei>(std::min(frames, SLICE));
        m_native->renderSamples(m_native->device, m_scratch.data(), n);
        frames -= n;
    }
}

// The buffer is zeroed first, so modes other than loopback return silence of the requested length.
// The clock advances in every mode, and a negative count is treated as 0.
void AudioDevice::Render(int frames, std::vector<float>& outInterleaved) {
    if (frames < 0) frames = 0;
    outInterleaved.assign(size_t(frames) * RENDER_CHANNELS, 0.0f);
    m_clock += double(frames) / m_sampleRate;
    if (m_mode != AudioMode::Loopback || !m_native || frames == 0) return;
    makeCurrent();
    m_native->renderSamples(m_native->device, outInterleaved.data(), frames);
}

// A volume that is not finite becomes full volume, others are clamped to 0..1. The value is stored
// even while muted and is heard once the mute ends.
void AudioDevice::SetMasterVolume(float volume) {
    m_masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    applyListenerGain();
}

void AudioDevice::SetMuted(bool muted) {
    m_muted = muted;
    applyListenerGain();
}

void AudioDevice::applyListenerGain() {
    if (!m_native) return;
    makeCurrent();
    alListenerf(AL_GAIN, m_muted ? 0.0f : m_masterVolume);
}

// With a context this reads the gain back from OpenAL, so it shows what is really in effect;
// without one it is worked out from the stored settings.
float AudioDevice::listenerGain() const {
    if (!m_native) return m_muted ? 0.0f : m_masterVolume;
    makeCurrent();
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void AudioDevice::SetPaused(bool paused) {
    // Repeating the current state does nothing, so sources are not held or released twice in a
    // row.
    if (paused == m_paused) return;
    m_paused = paused;
    for (AudioSource* s : m_sources) {
        if (paused) {
            s->holdForPause();
        } else {
            s->releaseFromPause();
        }
    }
}

// Counts sources that hold an OpenAL voice, which can be fewer than those registered: on a silent
// device, or when voices ran out, attachSource returns 0.
size_t AudioDevice::voiceCount() const {
    return size_t(std::count_if(m_sources.begin(), m_sources.end(), [](AudioSource* s) { return s->m_alSource != 0; }));
}

// The source is registered before anything can fail, so pausing and the destructor reach it even
// without a voice. The return value is the OpenAL source name, or 0 for a silent source.
unsigned AudioDevice::attachSource(AudioSource& source) {
    m_sources.push_back(&source);
    if (!m_native) return 0;
    makeCurrent();
    // Clears any older error, so that the check below reports only on alGenSources.
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        if (!m_warnedNoVoice) {
            LogWarning("audio: OpenAL has no more voices; further sources stay silent");
            m_warnedNoVoice = true;
        }
        return 0;
    }
    // Placed at the listener itself with no rolloff, so position has no effect on loudness.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    return id;
}

void AudioDevice::detachSource(AudioSource& source, unsigned alSource) {
    std::erase(m_sources, &source);
    if (!m_native || alSource == 0) return;
    makeCurrent();
    ALuint id = alSource;
    // The buffer is unbound before the source goes, since OpenAL refuses to delete a buffer still
    // attached to a source.
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
}

// Uploads a clip on first use and afterwards returns the same buffer, found through the clip's own
// list. It returns 0 for a silent device, an empty clip or a failed upload; a failure is not
// remembered, so the next call tries again.
unsigned AudioDevice::bufferFor(const AudioClip& clip) {
    if (!m_native || clip.empty()) return 0;
    for (const auto& [device, buffer] : clip.m_uploads) {
        if (device == this) return buffer;
    }
    makeCurrent();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        LogWarning("audio: no OpenAL buffer for clip '" + clip.name() + "'");
        return 0;
    }
    const size_t n = clip.sampleCount();
    // With float support even 16-bit clips are converted through SampleAt. Without it, 16-bit
    // samples are passed on unchanged and float ones are scaled. alBufferData copies its input, so
    // the temporary vectors may go afterwards.
    if (m_native->floatBuffers) {
        std::vector<float> data(n);
        for (size_t i = 0; i < n; ++i) data[i] = clip.SampleAt(i);
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, data.data(), ALsizei(n * sizeof(float)), clip.sampleRate());
    } else if (!clip.isFloat()) {
        auto samples = clip.int16Samples();
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(n * sizeof(int16_t)), clip.sampleRate());
    } else {
        std::vector<int16_t> data(n);
        // Scaling by 32767 keeps -1..1 inside the 16-bit range: 0.5 gives 16383.5, rounded to
        // 16384, and -1 gives -32767.
        for (size_t i = 0; i < n; ++i) data[i] = int16_t(std::lround(clip.SampleAt(i) * 32767.0f));
        alBufferData(buffer, AL_FORMAT_MONO16, data.data(), ALsizei(n * sizeof(int16_t)), clip.sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        LogWarning("audio: OpenAL refused the samples of clip '" + clip.name() + "'");
        return 0;
    }
    // Both records are needed: the clip's entry lets later calls find the buffer, and m_clips lets
    // the destructor find the clips that still refer to this device.
    clip.m_uploads.emplace_back(this, buffer);
    m_clips.push_back(&clip);
    return buffer;
}

// Forgets the clip so the destructor will not follow a pointer to it later. The clip's own
// m_uploads entry is not touched here.
void AudioDevice::releaseBuffer(const AudioClip& clip, unsigned alBuffer) {
    std::erase(m_clips, &clip);
    if (!m_native) return;
    makeCurrent();
    ALuint id = alBuffer;
    alDeleteBuffers(1, &id);
}

}  // namespace ff
