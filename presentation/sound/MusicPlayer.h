#pragma once
// The sounds under and beside the effects: the theme, the sea and wind, and the buttons' click. Each has a
// voice of its own, outside the sound controller's eight, so a bed never takes a voice from an effect and
// a burst of effects never cuts the music. The theme and the sea loop from the first match on, across
// matches; the theme has its own setting and sinks under the result. The click sounds through a pause, as a
// card's button must.

#include "framework/SceneSingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace ff {
class GameObject;
class World;
}  // namespace ff

namespace Flankfall {

class MusicPlayer : public ff::Component, public BaseSystem::SceneSingleton<MusicPlayer> {
public:
    static constexpr const char* OBJECT_NAME = "Music";
    /// Gains of the three voices: the beds well under the effects (which play at 0.4 to 1).
    static constexpr float MUSIC_VOLUME = 0.5f;
    static constexpr float AMBIENCE_VOLUME = 0.3f;
    static constexpr float CLICK_VOLUME = 0.7f;
    /// The theme's share of its volume under the result.
    static constexpr float UNDER_RESULT = 0.4f;
    /// Seconds (real time) the theme takes to sink under the result or come back.
    static constexpr float EASE_SECONDS = 0.8f;

    /// Makes the player on a child of the sound controller's object, with its three voices and clips.
    static MusicPlayer& AddTo(ff::World& world, ff::GameObject& controllerObject);

    /// Starts the beds if they are not sounding yet (the theme only when its setting is on, at full level);
    /// a theme still sounding from the last result eases back up.
    void Begin();
    /// The theme's setting: off stops it at once, on starts it from the top.
    void SetMusicOn(bool on);
    bool musicOn() const { return m_musicOn; }
    /// The theme sinks to UNDER_RESULT of its level (or comes back) over EASE_SECONDS.
    void SetUnderResult(bool under);
    /// The click of a button.
    void PlayClick();

    ff::AudioSource* music() const { return m_music.get(); }
    ff::AudioSource* ambience() const { return m_ambience.get(); }
    ff::AudioSource* click() const { return m_click.get(); }
    /// The gain the theme is easing towards.
    float musicTarget() const { return m_underResult ? MUSIC_VOLUME * UNDER_RESULT : MUSIC_VOLUME; }

    void Awake() override;
    void OnDestroy() override;
    /// Eases the theme's gain towards its target.
    void Update() override;

private:
    ff::Ref<ff::AudioSource> m_music;
    ff::Ref<ff::AudioSource> m_ambience;
    ff::Ref<ff::AudioSource> m_click;
    bool m_musicOn = true;
    bool m_underResult = false;
    float m_musicGain = MUSIC_VOLUME;
};

}  // namespace Flankfall
