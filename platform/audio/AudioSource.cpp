/*
 * Plays a clip through an OpenAL source or, when a device, voice or buffer is lacking, keeps
 * silent time so that isPlaying and time still give answers. Play chooses between the two on each
 * start, and m_silentPlaying tells the other methods which one is in use. Silent position is
 * worked out on demand from a base position, a base clock and the pitch, so the time elapsed must
 * be folded in before pitch or looping changes. makeCurrent comes before the OpenAL calls because
 * a source name belongs to one context and several devices may live at once.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace ff {

AudioSource::~AudioSource() {
    if (m_device) m_device->detachSource(*this, m_alSource);
}

AudioDevice* AudioSource::device() {
    // looked for again at each play until found, so a device provided after the source was made still counts
    if (!m_device && !m_deviceGone) {
        m_device = world().Get<AudioDevice>();
        if (m_device) m_alSource = m_device->attachSource(*this);
    }
    return m_device;
}

void AudioSource::detachFromDevice() {
    if (m_alSource != 0) {
        m_device->makeCurrent();
        ALuint id = m_alSource;
        alSourceStop(id);
        // OpenAL refuses to delete a buffer that is still attached to a source, so the link is cut
        // before the source goes.
        alSourcei(id, AL_BUFFER, 0);
        alDeleteSources(1, &id);
    }
    m_alSource = 0;
    m_alBuffer = 0;
    m_device = nullptr;
    m_deviceGone = true;  // the world may still name it; never look it up again
    m_silentPlaying = false;
    m_silentHeld = false;
    m_heldByPause = false;
}

void AudioSource::holdForPause() {
    if (m_ignoresPause) return;
    if (m_silentPlaying) {
        // Must run before the hold flag is set: from then on silentPosition returns m_basePosition
        // unchanged.
        rebase();
        m_silentHeld = true;
        return;
    }
    if (m_alSource == 0 || m_alBuffer == 0) return;
    m_device->makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(m_alSource, AL_SOURCE_STATE, &state);
    // A finished or stopped source must not be marked as held, or the release would play it again
    // from the start.
    if (state != AL_PLAYING) return;
    alSourcePause(m_alSource);
    m_heldByPause = true;
}

void AudioSource::releaseFromPause() {
    if (m_silentHeld) {
        m_silentHeld = false;
        // Restarting the base clock here keeps the length of the pause out of the position.
        m_baseClock = m_device ? m_device->clock() : world().time().unscaledTime();
    }
    if (!m_heldByPause) return;
    m_heldByPause = false;
    if (m_alSource == 0) return;
    m_device->makeCurrent();
    alSourcePlay(m_alSource);  // a paused source carries on from its offset
}

double AudioSource::silentPosition() const {
    if (m_silentHeld) return m_basePosition;
    const double now = m_device ? m_device->clock() : world().time().unscaledTime();
    return m_basePosition + (now - m_baseClock) * double(m_pitch);
}

// Needed before a pitch change because silentPosition applies the current pitch to all the time
// since m_baseClock: 2 s played at pitch 1 would jump to 4 s on switching to pitch 2. The wrap
// matters when looping is switched off: 2.5 s into a 1 s clip becomes 0.5, leaving half a pass to
// finish.
void AudioSource::rebase() {
    if (!m_silentPlaying) return;
    double position = silentPosition();
    const double length = m_clip ? double(m_clip->length()) : 0.0;
    if (m_loop && length > 0.0) position = std::fmod(position, length);
    m_basePosition = position;
    m_baseClock = m_device ? m_device->clock() : world().time().unscaledTime();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    if (m_alSource != 0 && m_alBuffer != 0) {
        m_device->makeCurrent();
        alSourcei(m_alSource, AL_BUFFER, 0);  // the old clip may go once nothing holds its buffer
        m_alBuffer = 0;
    }
    m_clip = std::move(clip);
}

void AudioSource::SetPitch(float pitch) {
    rebase();
    // NaN would pass through clamp, so non-finite input becomes normal speed.
    m_pitch = std::isfinite(pitch) ? std::clamp(pitch, MIN_PITCH, MAX_PITCH) : 1.0f;
    if (m_alSource != 0) {
        m_device->makeCurrent();
        alSourcef(m_alSource, AL_PITCH, m_pitch);
    }
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    applyGain();
}

void AudioSource::applyGain() {
    if (m_alSource == 0) return;
    m_device->makeCurrent();
    alSourcef(m_alSource, AL_GAIN, m_volume);
}

void AudioSource::SetLoop(bool loop) {
    // Nothing clears m_silentPlaying when a clip runs out, so switching looping on would otherwise
    // revive a finished voice.
    if (m_silentPlaying && !m_loop && !isPlaying()) m_silentPlaying = false;  // it had already ended
    rebase();
    m_loop = loop;
    if (m_alSource != 0) {
        m_device->makeCurrent();
        alSourcei(m_alSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        LogWarning("audio: cannot play a disabled audio source on '" + gameObject().name() + "'");
        return;
    }
    if (!m_clip) {
        LogWarning("audio: audio source on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    // Also leaves the source stopped, as OpenAL rejects a buffer change on a playing or paused
    // one.
    Stop();
    if (m_clip->empty()) return;  // its maker already warned
    device();
    const unsigned buffer = (m_device && m_alSource != 0) ? m_device->bufferFor(*m_clip) : 0;
    if (buffer == 0) {
        m_silentPlaying = true;
        m_silentHeld = m_device && m_device->paused() && !m_ignoresPause;
        m_basePosition = 0.0;
        m_baseClock = m_device ? m_device->clock() : world().time().unscaledTime();
        return;
    }
    m_device->makeCurrent();
    if (m_alBuffer != buffer) {
        alSourcei(m_alSource, AL_BUFFER, ALint(buffer));
        m_alBuffer = buffer;
    }
    // The setters skip OpenAL while there is no source, so values set before the first Play reach
    // it here.
    alSourcef(m_alSource, AL_PITCH, m_pitch);
    alSourcef(m_alSource, AL_GAIN, m_volume);
    alSourcei(m_alSource, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(m_alSource);
    if (m_device->paused() && !m_ignoresPause) {
        // started during a pause: it waits at its first sample and sounds when the pause ends
        alSourcePause(m_alSource);
        m_heldByPause = true;
    }
}

void AudioSource::Stop() {
    m_silentPlaying = false;
    m_silentHeld = false;
    m_heldByPause = false;
    if (m_alSource != 0) {
        m_device->makeCurrent();
        alSourceStop(m_alSource);
    }
}

bool AudioSource::isPlaying() const {
    if (m_silentPlaying) {
        const double length = m_clip ? double(m_clip->length()) : 0.0;
        if (length <= 0.0) return false;
        return m_loop || silentPosition() < length;
    }
    if (m_alSource == 0 || m_alBuffer == 0) return false;
    m_device->makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(m_alSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || (m_heldByPause && state == AL_PAUSED);
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    // m_clip cannot be null here: isPlaying needs a positive length or an attached buffer, and
    // SetClip detaches the buffer.
    const double length = double(m_clip->length());
    if (m_silentPlaying) {
        double position = silentPosition();
        if (m_loop) position = std::fmod(position, length);
        return float(std::min(position, length));
    }
    m_device->makeCurrent();
    ALfloat seconds = 0.0f;
    alGetSourcef(m_alSource, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace ff
