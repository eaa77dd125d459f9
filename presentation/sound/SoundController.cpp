/*
 * Plays effects on a fixed set of voices, each a shared record paired with an audio source.
 * PlayCore does the work for Play and PlayWithVolume: it checks the clip, picks a voice, stamps it
 * with a new serial and starts it, either at once or through a coroutine. That serial ties the
 * rest together: callers stop or loop a sound by it, and a waiting coroutine uses it to tell
 * whether the voice is still its own.
 */
#include "presentation/sound/SoundController.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <string>

namespace ProjectName {

SoundController* SoundController::Create(ff::World& world) {
    if (SoundController* current = Instance()) return current;
    ff::GameObject* object = world.Instantiate(TEMPLATE_NAME);
    if (!object) return nullptr;
    return object->GetComponent<SoundController>();
}

SoundController::~SoundController() = default;

void SoundController::Awake() {
    RegisterInstance(this);
    world().DontDestroyOnLoad(gameObject());
    ensureVoices();
}

// The voices are made on creation rather than when first active, so a play in the same frame as Create finds
// them; an object that was never awake has none and makes them here.
void SoundController::ensureVoices() {
    // Safe to repeat: a record with a live source is left alone, and one that lost its source gets
    // a new one but keeps its serial and priority.
    for (std::shared_ptr<PlayingInfo>& info : m_playingInfo) {
        if (info && info->m_audioSource) continue;
        if (!info) info = std::make_shared<PlayingInfo>();
        info->m_audioSource = &gameObject().AddComponent<ff::AudioSource>();
    }
}

bool SoundController::IsSounding(const PlayingInfo& info) {
    const ff::AudioSource* source = info.m_audioSource.get();
    return source && source->isPlaying();
}

int SoundController::Play(SEID _seid, int _priority, float _pitch, float _delay) {
    return PlayCore(_seid, _priority, _pitch, _delay, 1.0f);
}

int SoundController::PlayWithVolume(SEID _seid, int _priority, float _volume) {
    return PlayCore(_seid, _priority, 1.0f, 0.0f, _volume);
}

int SoundController::PlayCore(SEID _seid, int _priority, float _pitch, float _delay, float _volume) {
    const auto clipIndex = size_t(int32_t(_seid));
    // Checked before any voice is touched, so a bad id cannot cut off a sound that is playing.
    if (int32_t(_seid) < 0 || clipIndex >= m_audioClips.size() || !m_audioClips[clipIndex]) {
        ff::LogWarning("SoundController: no clip for sound " + std::to_string(int32_t(_seid)));
        return -1;
    }
    ensureVoices();
    PlayingInfo* lower = nullptr;
    PlayingInfo* oldest = nullptr;
    int oldestSerial = INT_MAX;
    PlayingInfo* taken = nullptr;
    for (int n = 0; n < MAX_AUDIO_SOURCE_NUM && !taken; ++n) {
        // The search resumes after the last slot examined, which spreads plays round the pool;
        // eight failed steps come back to the same slot.
        ++m_nowBufferId;
        PlayingInfo& voice = *m_playingInfo[size_t(m_nowBufferId % MAX_AUDIO_SOURCE_NUM)];
        // a voice waiting out a delay belongs to that play until it starts
        if (voice.m_pendingSerial != 0) continue;
        if (!IsSounding(voice)) {
            taken = &voice;
            break;
        }
        if (!lower && voice.m_priority < _priority) lower = &voice;
        if (voice.m_serialId < oldestSerial && voice.m_priority <= _priority) {
            oldest = &voice;
            oldestSerial = voice.m_serialId;
        }
    }
    // Asked at priority 1 with voices at 1 (serial 10), 0 (serial 12) and 3 (serial 4), the search
    // gives up serial 12, though 10 is older. Without the 0 it gives up 10, and if all are at 3
    // the play is dropped.
    if (!taken) taken = lower ? lower : oldest;
    if (!taken) return -1;

    ff::AudioSource* source = taken->m_audioSource.get();
    source->Stop();
    source->SetClip(m_audioClips[clipIndex]);
    taken->m_priority = _priority;
    taken->m_seId = _seid;
    // The replaced serial now matches no voice, so a late StopSeById from its owner cannot silence
    // the newcomer.
    taken->m_serialId = ++m_playedCount;
    source->SetPitch(_pitch);
    // The voice may still carry the loop flag of an earlier play.
    source->SetLoop(false);
    source->SetVolume(_volume);
    if (_delay > 0.0f) {
        // A waiting voice is silent and would pass for a free one; this mark makes later searches
        // skip it.
        taken->m_pendingSerial = taken->m_serialId;
        // the routine holds the record itself: the voice's slot cannot vanish under it
        for (const std::shared_ptr<PlayingInfo>& info : m_playingInfo) {
            if (info.get() == taken) StartRoutine(CoPlaySeWithDelay(info, _delay));
        }
    } else {
        source->Play();
    }
    return taken->m_serialId;
}

ff::Routine SoundController::CoPlaySeWithDelay(std::shared_ptr<PlayingInfo> _info, float _delay) {
    const int serial = _info->m_serialId;
    // During the wait StopAll may free the voice and another play take it. If serial 5 was
    // cancelled and the voice now waits on 9, this routine wakes, finds 9 and leaves without
    // starting it.
    co_await ff::Seconds{_delay};
    // started only if the voice still holds this play (StopAll cancels a waiting start)
    if (_info->m_pendingSerial != serial || _info->m_serialId != serial) co_return;
    _info->m_pendingSerial = 0;
    if (ff::AudioSource* source = _info->m_audioSource.get()) source->Play();
}

// The -1 of a dropped play matches nothing, since serials count up from 1.
void SoundController::StopSeById(int targetId) {
    for (const std::shared_ptr<PlayingInfo>& info : m_playingInfo) {
        if (info && info->m_serialId == targetId && IsSounding(*info)) {
            info->m_audioSource->Stop();
            return;
        }
    }
}

void SoundController::SetSeLoopFlag(int targetId, bool isLoop) {
    for (const std::shared_ptr<PlayingInfo>& info : m_playingInfo) {
        if (info && info->m_serialId == targetId && IsSounding(*info)) {
            info->m_audioSource->SetLoop(isLoop);
            return;
        }
    }
}

void SoundController::StopAll() {
    for (const std::shared_ptr<PlayingInfo>& info : m_playingInfo) {
        if (!info) continue;
        info->m_pendingSerial = 0;
        if (IsSounding(*info)) info->m_audioSource->Stop();
    }
}

}  // namespace ProjectName
