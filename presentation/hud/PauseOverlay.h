#pragma once
// The pause: when the app loses focus (another app in front, the window minimised, the phone locked) game
// time stops, every voice holds where it is and touches are held back. While a match is on screen a dim
// overlay says "Paused" with four toggles, sound, vibration, music and hints; a touch anywhere else on it resumes. Before
// the match scene, and on the result, the game simply holds and carries on by itself when focus returns.
// The player's sound and vibration settings are applied from the save data when the overlay starts (the
// music's by the music player as each match is laid out). A toggle clicks.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <string_view>

namespace ff {
class GameObject;
class RectTransform;
class Text;
class World;
}  // namespace ff

namespace Flankfall {

class PauseOverlay : public ff::Component {
public:
    static constexpr const char* TEMPLATE_NAME = "PauseOverlay";
    /// Object names inside the overlay (tools and tests find them).
    static constexpr const char* PANEL_NAME = "Panel";
    static constexpr const char* SOUND_BUTTON_NAME = "SoundButton";
    static constexpr const char* VIBRATION_BUTTON_NAME = "VibrationButton";
    static constexpr const char* MUSIC_BUTTON_NAME = "MusicButton";
    static constexpr const char* HINTS_BUTTON_NAME = "HintsButton";
    /// Above the HUD, under the system canvas (the fade).
    static constexpr int SORTING_ORDER = 60;

    ff::Ref<ff::GameObject> m_panel;             ///< the dim layer and everything on it (hidden when not paused)
    ff::Ref<ff::RectTransform> m_soundButton;      ///< the toggles' touch areas
    ff::Ref<ff::RectTransform> m_vibrationButton;
    ff::Ref<ff::Text> m_titleText;                 ///< "Paused"
    ff::Ref<ff::Text> m_promptText;                ///< "Touch to resume"
    ff::Ref<ff::Text> m_soundText;                 ///< "Sound: On" / "Sound: Off"
    ff::Ref<ff::Text> m_vibrationText;             ///< "Vibration: On" / "Vibration: Off"
    // the theme's own toggle, under the other two
    ff::Ref<ff::RectTransform> m_musicButton;
    ff::Ref<ff::Text> m_musicText;                 ///< "Music: On" / "Music: Off"
    // the first match's tips: "Hints: On" while they are to come; turned on again, every one shows anew
    ff::Ref<ff::RectTransform> m_hintsButton;
    ff::Ref<ff::Text> m_hintsText;                 ///< "Hints: On" / "Hints: Off"

    /// The game is held: time scale 0, voices paused, touches blocked.
    bool paused() const { return m_paused; }
    /// The overlay is up and waits for a touch.
    bool overlayShown() const;

    /// Holds the game (nothing when already held). The overlay shows unless the match is showing its result.
    void Pause();
    /// Lets the game carry on from where it stood and hides the overlay (nothing when not held).
    void Resume();
    /// Flips a setting, applies it, stores it in the save data and writes the save file.
    void ToggleSound();
    void ToggleVibration();
    void ToggleMusic();
    /// Hints off, or on again from the start (every tip and the hand show anew).
    void ToggleHints();
    static std::string HintsCaption(bool on) { return on ? Localised("HINTS_ON", "Hints: On") : Localised("HINTS_OFF", "Hints: Off"); }

    /// The sound setting to the audio output (off mutes it) and the vibration setting to the motor.
    static void ApplySettings(ff::World& world, bool soundOn, bool vibrationOn);
    /// Reads both settings from the save data (made when missing) and applies them.
    static void ApplySavedSettings(ff::World& world);
    /// The overlay's words: the text table's entry for the key (PAUSED, TOUCH_TO_RESUME, SOUND_ON,
    /// SOUND_OFF, VIBRATION_ON, VIBRATION_OFF, MUSIC_ON, MUSIC_OFF) in the loaded language, else the English given.
    static std::string Localised(std::string_view key, std::string_view english);
    static std::string SoundCaption(bool on) { return on ? Localised("SOUND_ON", "Sound: On") : Localised("SOUND_OFF", "Sound: Off"); }
    static std::string VibrationCaption(bool on) {
        return on ? Localised("VIBRATION_ON", "Vibration: On") : Localised("VIBRATION_OFF", "Vibration: Off");
    }
    static std::string MusicCaption(bool on) {
        return on ? Localised("MUSIC_ON", "Music: On") : Localised("MUSIC_OFF", "Music: Off");
    }

    /// Applies the saved settings; holds at once if the app starts (or this scene is built) without focus.
    void Start() override;
    /// Reads the held-back press: on a toggle it flips it, anywhere else it resumes.
    void LateUpdate() override;
    /// Focus lost: pause. Focus back: resume by itself when no overlay waits for a touch.
    void OnApplicationFocus(bool focused) override;
    /// A scene change while held lets the game go on (the next scene holds anew if focus is still away).
    void OnDestroy() override;

private:
    void refreshCaptions();
    void release();

    bool m_paused = false;
    float m_heldTimeScale = 1.0f;
};

/// Registers "PauseOverlay": a canvas of its own over the HUD, fitted to the safe area.
void RegisterPauseOverlayTemplate(ff::World& world);

}  // namespace Flankfall
