/*
 * Holds the running game and lets it go again, and lets the player flip settings while it is held.
 * Losing focus, or starting without it, leads to Pause, which stops time, voices and input
 * together; Resume and OnDestroy both undo that through release. While the overlay is up,
 * LateUpdate takes the press that the input manager held back and turns it into a toggle or a
 * resume. Toggles change the save data first, then whatever uses the value, then the stored save
 * and the captions. The m_paused flag and the held time scale tie these steps together.
 */
#include "presentation/hud/PauseOverlay.h"

#include "framework/InputManager.h"
#include "framework/LocalizeTextManager.h"
#include "match/FlankfallMaster.h"
#include "persistence/GameSaveData.h"
#include "persistence/LocalSaveData.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/services/Vibration.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/sound/DeviceVibration.h"
#include "presentation/sound/MusicPlayer.h"

namespace Flankfall {

namespace {

// Create runs before Instance so that callers also work where no save data has been set up yet;
// they still test the result for null.
ProjectName::GameSaveData* saveData(ff::World& world) {
    ProjectName::GameSaveData::Create(world);
    return ProjectName::GameSaveData::Instance();
}

}  // namespace

std::string PauseOverlay::Localised(std::string_view key, std::string_view english) {
    const BaseSystem::LocalizeTextManager* table = BaseSystem::LocalizeTextManager::Instance();
    // A missing table, one that is not ready, an unknown key and an empty entry all end in the
    // English text, so a caption never comes out blank for want of a translation.
    const std::string* text = table && table->IsReady() ? table->Get(key) : nullptr;
    return text && !text->empty() ? *text : std::string(english);
}

bool PauseOverlay::overlayShown() const {
    const ff::GameObject* panel = m_panel.get();
    // Both tests are needed: on the match result the game is held with the panel hidden, and false
    // here is what lets OnApplicationFocus resume without a touch. A missing panel counts as
    // hidden too, so the game does not wait for a press on nothing.
    return m_paused && panel && panel->activeSelf();
}

void PauseOverlay::ApplySettings(ff::World& world, bool soundOn, bool vibrationOn) {
    if (ff::AudioDevice* audio = world.Get<ff::AudioDevice>()) audio->SetMuted(!soundOn);
    if (ff::Vibration* vibration = world.Get<ff::Vibration>()) vibration->SetEnabled(vibrationOn);
}

void PauseOverlay::ApplySavedSettings(ff::World& world) {
    ProjectName::GameSaveData* save = saveData(world);
    if (!save) return;
    // its own start may come later: read the store now (the setters keep both alike, so nothing is lost);
    // without a store the values in memory are all there is
    if (KettleLib::LocalSaveData::Instance()) save->Reset();
    ApplySettings(world, save->ConfigSound(), save->ConfigVibration());
}

void PauseOverlay::Start() {
    // Comes before the captions: it creates the save data, which refreshCaptions only looks up.
    ApplySavedSettings(world());
    refreshCaptions();
    // Focus may have gone before this component existed, so the state is asked for here instead of
    // waiting for an event.
    if (const ff::Input* input = world().Get<ff::Input>(); input && !input->focused()) Pause();
}

void PauseOverlay::Pause() {
    // A second Pause must not get past this: it would store the scale 0 as the held one, and
    // Resume would then leave time standing still.
    if (m_paused) return;
    m_paused = true;
    ff::World& w = world();
    // the time scale is read when the next frame begins: this frame's delta has already been given out
    m_heldTimeScale = w.time().timeScale();
    w.time().SetTimeScale(0.0f);
    if (ff::AudioDevice* audio = w.Get<ff::AudioDevice>()) audio->SetPaused(true);
    if (ff::Vibration* vibration = w.Get<ff::Vibration>()) vibration->Cancel();
    if (BaseSystem::InputManager* input = BaseSystem::InputManager::instance()) input->SetBlocked(true);

    // the result already waits for a touch of its own; there the game just holds until focus returns
    const FlankfallMaster* master = FlankfallMaster::Instance();
    // Without a master the panel shows as well; only the Result mode keeps it hidden.
    const bool showing = !master || master->GetPlayingMode() != FlankfallMaster::PlayingMode::Result;
    refreshCaptions();
    if (ff::GameObject* panel = m_panel.get()) panel->SetActive(showing);
}

void PauseOverlay::Resume() {
    if (!m_paused) return;
    release();
    if (ff::GameObject* panel = m_panel.get()) panel->SetActive(false);
}

// Puts back the scale found by Pause, not a fixed 1: a game held at 0.5 goes on at 0.5. The panel
// is left to Resume.
void PauseOverlay::release() {
    m_paused = false;
    ff::World& w = world();
    w.time().SetTimeScale(m_heldTimeScale);
    if (ff::AudioDevice* audio = w.Get<ff::AudioDevice>()) audio->SetPaused(false);
    // fingers that came down during the pause stay hidden from the game until they lift
    if (BaseSystem::InputManager* input = BaseSystem::InputManager::instance()) input->SetBlocked(false);
}

void PauseOverlay::OnApplicationFocus(bool focused) {
    if (!focused) {
        Pause();
    } else if (m_paused && !overlayShown()) {
        Resume();
    }
}

void PauseOverlay::OnDestroy() {
    // Only when held: otherwise release would write an old or default scale over the one in use
    // now.
    if (m_paused) release();
}

void PauseOverlay::LateUpdate() {
    if (!overlayShown()) return;
    const BaseSystem::InputManager* input = BaseSystem::InputManager::instance();
    if (!input || !input->blockedPress()) return;
    const ff::Vec2 press = *input->blockedPress();
    // Areas are tested in this order and the first hit wins. A button that is not set is skipped,
    // so a press there falls through to Resume.
    const ff::RectTransform* sound = m_soundButton.get();
    const ff::RectTransform* vibration = m_vibrationButton.get();
    const ff::RectTransform* music = m_musicButton.get();
    if (sound && sound->screenRectTopLeft().Contains(press)) {
        // Runs before the click at the end, so the mute state is already the new one by then.
        ToggleSound();
    } else if (vibration && vibration->screenRectTopLeft().Contains(press)) {
        ToggleVibration();
    } else if (music && music->screenRectTopLeft().Contains(press)) {
        ToggleMusic();
    } else if (const ff::RectTransform* hints = m_hintsButton.get(); hints && hints->screenRectTopLeft().Contains(press)) {
        ToggleHints();
    } else {
        Resume();
    }
    // every touch on the card is a button: a toggle, or the card itself to resume
    if (MusicPlayer* player = MusicPlayer::Instance()) player->PlayClick();
}

void PauseOverlay::ToggleSound() {
    ProjectName::GameSaveData* save = saveData(world());
    if (!save) return;
    save->SetConfigSound(!save->ConfigSound());
    ApplySettings(world(), save->ConfigSound(), save->ConfigVibration());
    // Without a store the flip still holds in memory.
    if (KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance()) store->Save();
    refreshCaptions();
}

void PauseOverlay::ToggleVibration() {
    ProjectName::GameSaveData* save = saveData(world());
    if (!save) return;
    save->SetConfigVibration(!save->ConfigVibration());
    // Has to come before the buzz below, which needs the motor switched on.
    ApplySettings(world(), save->ConfigSound(), save->ConfigVibration());
    if (KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance()) store->Save();
    // switched on: a short buzz says it works
    if (save->ConfigVibration()) KettleLib::DeviceVibration::Vibrate(world(), KettleLib::DeviceVibration::VibType::Small2);
    refreshCaptions();
}

void PauseOverlay::ToggleMusic() {
    ProjectName::GameSaveData* save = saveData(world());
    if (!save) return;
    save->SetConfigMusic(!save->ConfigMusic());
    // Music goes straight to its player, since ApplySettings covers only sound and vibration.
    if (MusicPlayer* player = MusicPlayer::Instance()) player->SetMusicOn(save->ConfigMusic());
    if (KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance()) store->Save();
    refreshCaptions();
}

void PauseOverlay::ToggleHints() {
    ProjectName::GameSaveData* save = saveData(world());
    if (!save) return;
    if (save->ConfigHints()) {
        save->SetConfigHints(false);
    } else {
        // Turning hints on takes a restart, not just the flag, so that tips already seen come up
        // again.
        save->RestartHints();
    }
    if (KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance()) store->Save();
    refreshCaptions();
}

// Also run on each new Pause, so the words follow the language and settings of that moment.
// Without save data the defaults are shown.
void PauseOverlay::refreshCaptions() {
    const ProjectName::GameSaveData* save = ProjectName::GameSaveData::Instance();
    const bool soundOn = save ? save->ConfigSound() : ProjectName::GameSaveData::CONFIG_SOUND_DEFAULT;
    const bool vibrationOn = save ? save->ConfigVibration() : ProjectName::GameSaveData::CONFIG_VIBRATION_DEFAULT;
    if (ff::Text* t = m_titleText.get()) t->SetText(Localised("PAUSED", "Paused"));
    if (ff::Text* t = m_promptText.get()) t->SetText(Localised("TOUCH_TO_RESUME", "Touch to resume"));
    if (ff::Text* t = m_soundText.get()) t->SetText(SoundCaption(soundOn));
    if (ff::Text* t = m_vibrationText.get()) t->SetText(VibrationCaption(vibrationOn));
    const bool musicOn = save ? save->ConfigMusic() : ProjectName::GameSaveData::CONFIG_MUSIC_DEFAULT;
    if (ff::Text* t = m_musicText.get()) t->SetText(MusicCaption(musicOn));
    if (ff::Text* t = m_hintsText.get())
        t->SetText(HintsCaption(save ? save->ConfigHints() : ProjectName::GameSaveData::CONFIG_HINTS_DEFAULT));
}

}  // namespace Flankfall
