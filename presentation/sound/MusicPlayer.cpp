/*
 * Builds a component with three audio sources and steers the theme's level. SetUnderResult only
 * flips a flag; musicTarget() turns that flag into a gain, and Update walks m_musicGain towards it
 * frame by frame. Begin and SetMusicOn set the same gain outright, but just when they start a
 * theme that is not playing, so a sounding theme never jumps in level.
 */
#include "presentation/sound/MusicPlayer.h"

#include "persistence/GameSaveData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "presentation/sound/GameSounds.h"

#include <algorithm>
#include <memory>

namespace Flankfall {

namespace {

// Held by a static, so the clips outlive each player and a later one shares them without another
// synthesis.
struct Beds {
    std::shared_ptr<const ff::AudioClip> theme = GameSounds::Theme();
    std::shared_ptr<const ff::AudioClip> sea = GameSounds::SeaAndWind();
    std::shared_ptr<const ff::AudioClip> click = GameSounds::ButtonClick();
};

// made once per process, with the effects, when the first match scene is built
const Beds& beds() {
    static const Beds made;
    return made;
}

}  // namespace

MusicPlayer& MusicPlayer::AddTo(ff::World& world, ff::GameObject& controllerObject) {
    ff::GameObject& object = world.CreateObject(OBJECT_NAME, &controllerObject.transform());
    MusicPlayer& player = object.AddComponent<MusicPlayer>();
    const Beds& b = beds();
    auto voice = [&](const std::shared_ptr<const ff::AudioClip>& clip, bool loop, float volume) {
        ff::AudioSource& source = object.AddComponent<ff::AudioSource>();
        source.SetClip(clip);
        source.SetLoop(loop);
        source.SetVolume(volume);
        return &source;
    };
    // These refs are filled only after AddComponent returns, so Awake must not count on them.
    player.m_music = voice(b.theme, true, MUSIC_VOLUME);
    player.m_ambience = voice(b.sea, true, AMBIENCE_VOLUME);
    player.m_click = voice(b.click, false, CLICK_VOLUME);
    player.m_click.get()->SetIgnoresPause(true);
    return player;
}

void MusicPlayer::Awake() {
    RegisterInstance(this);
}

void MusicPlayer::OnDestroy() {
    UnregisterInstance();
}

void MusicPlayer::Begin() {
    const ProjectName::GameSaveData* save = ProjectName::GameSaveData::Instance();
    m_musicOn = save ? save->ConfigMusic() : ProjectName::GameSaveData::CONFIG_MUSIC_DEFAULT;
    m_underResult = false;  // a theme going on from the last result rises back by itself
    if (ff::AudioSource* m = m_music.get()) {
        if (!m_musicOn) {
            m->Stop();
        } else if (!m->isPlaying()) {
            // A stopped theme may have been left at its sunk gain; without this reset it would
            // start quiet and fade in.
            m_musicGain = MUSIC_VOLUME;
            m->SetVolume(m_musicGain);
            m->Play();
        }
    }
    if (ff::AudioSource* a = m_ambience.get(); a && !a->isPlaying()) a->Play();
}

void MusicPlayer::SetMusicOn(bool on) {
    m_musicOn = on;
    ff::AudioSource* m = m_music.get();
    if (!m) return;
    if (!on) {
        m->Stop();
    } else if (!m->isPlaying()) {
        // Switched on under the result, the theme starts directly at 0.5 * 0.4 = 0.2.
        m_musicGain = musicTarget();
        m->SetVolume(m_musicGain);
        m->Play();
    }
}

void MusicPlayer::SetUnderResult(bool under) {
    m_underResult = under;
}

void MusicPlayer::PlayClick() {
    if (ff::AudioSource* c = m_click.get()) c->Play();
}

void MusicPlayer::Update() {
    const float target = musicTarget();
    if (m_musicGain == target) return;
    // The full travel is 0.5 - 0.2 = 0.3 in 0.8 s, or 0.375 a second; the clamp below lands
    // exactly on the target, which lets the equality test above end the easing.
    const float step = (MUSIC_VOLUME - MUSIC_VOLUME * UNDER_RESULT) * time().unscaledDeltaTime() / EASE_SECONDS;
    m_musicGain = m_musicGain < target ? std::min(target, m_musicGain + step) : std::max(target, m_musicGain - step);
    if (ff::AudioSource* m = m_music.get()) m->SetVolume(m_musicGain);
}

}  // namespace Flankfall
