// The sound and vibration toggles: a touch on each flips it, writes the save file at once, and a fresh store
// reading that file back starts muted and still; sound off is silence out of OpenAL, and a pause holds every
// voice where it is.
#include "PauseWorld.h"

#include "persistence/GameSaveData.h"
#include "persistence/LocalSaveData.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Vibration.h"
#include "presentation/sound/MusicPlayer.h"
#include "platform/storage/DataFolder.h"
#include "tests/audio/AudioTestKit.h"
#include "tests/storage/TempFolder.h"

#include <filesystem>

using namespace fftest;
using Flankfall::PauseOverlay;
using ProjectName::GameSaveData;

namespace {

/// A world with a save store on a real folder, a loopback device and the platform's vibration service.
struct SavedWorld {
    // Members are destroyed in reverse order of declaration, so the world goes first, while the
    // folder, the audio device and the vibration service it was given by pointer still exist. Keep
    // the world last.
    ff::DataFolder data;
    // A device that fails to open leaves a null pointer here instead of an error. The constructor
    // skips the install then, so a test that uses the audio has to check the pointer itself.
    std::unique_ptr<ff::AudioDevice> audio = ff::AudioDevice::Open(ff::AudioMode::Loopback).valueOr(nullptr);
    ff::Vibration vibration;
    ff::World world;

    // The services are provided before the store is created in the same world. GameSaveData is not
    // created here: a test does that itself or goes through ApplySavedSettings.
    explicit SavedWorld(const std::string& folder) : data(folder) {
        world.time().SetFixedStep(true);
        world.Provide<ff::DataFolder>(&data);
        if (audio) audio->Install(world);
        world.Provide<ff::Vibration>(&vibration);
        KettleLib::LocalSaveData::Create(world);
    }
};

}  // namespace

// Three runs share one folder, each in its own scope, so a world is gone before the next one opens
// and the settings can reach it only through the save file. The first run switches both off by
// touch, the second reads them back and switches them on, and the third checks that this was kept
// as well.
TEST(PauseSettings, TheTogglesFlipSaveAndComeBackOffOnTheNextRun) {
    TempFolder folder;
    {
        // Declared ahead of the world, which gets pointers to both, so that they are destroyed
        // after it.
        ff::DataFolder data(folder.path());
        ff::Vibration vibration;
        PauseWorld p;
        ThrowWorld& w = p.w;
        w.world.Provide<ff::DataFolder>(&data);
        w.world.Provide<ff::Vibration>(&vibration);
        KettleLib::LocalSaveData::Create(w.world);
        // Play starts only once the folder, the vibration service and the store are in place.
        w.StartPlay();
        PauseOverlay& overlay = p.Overlay();
        ASSERT_TRUE(w.audio);
        EXPECT_FALSE(w.audio->muted()) << "a fresh save starts with sound on";

        // Window() only queues the event. The frames that follow pump the queue and let the
        // overlay react, so checking right after the push would be too early.
        SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_LOST);
        w.Frames(2);
        ASSERT_TRUE(overlay.overlayShown());
        ASSERT_NE(overlay.m_soundText.get(), nullptr);
        EXPECT_EQ(overlay.m_soundText->text(), "Sound: On");
        EXPECT_EQ(overlay.m_vibrationText->text(), "Vibration: On");

        // Each tap runs two frames of its own, so both toggles have been handled by the time of
        // the checks below. The centre is taken from the laid-out element, which is why the
        // overlay has to be showing first.
        p.Tap(PauseWorld::CentreOf(overlay.m_soundButton.get()));
        p.Tap(PauseWorld::CentreOf(overlay.m_vibrationButton.get()));
        EXPECT_TRUE(overlay.overlayShown()) << "a toggle resumed the game";
        EXPECT_EQ(overlay.m_soundText->text(), "Sound: Off");
        EXPECT_EQ(overlay.m_vibrationText->text(), "Vibration: Off");
        EXPECT_TRUE(w.audio->muted());
        EXPECT_EQ(w.audio->listenerGain(), 0.0f);
        EXPECT_FALSE(vibration.enabled());
        // The counter adds up over the whole run, so the check compares it with its value just
        // before the call and not with zero.
        const uint64_t before = vibration.vibrationsAccepted();
        vibration.Vibrate(100);
        EXPECT_EQ(vibration.vibrationsAccepted(), before) << "vibration off still reached the motor";
        // written at once, not only at the next focus loss or quit
        EXPECT_FALSE(KettleLib::LocalSaveData::Instance()->isModified());
        ASSERT_TRUE(std::filesystem::exists(folder.path() + KettleLib::LocalSaveData::SAVEDATA_FILE_NAME));
    }
    {
        // the next run: a fresh store and save data reading the file back
        SavedWorld next(folder.path());
        ASSERT_TRUE(next.audio);
        // A newly opened device is not muted, so the mute found further down can only come from
        // ApplySavedSettings.
        EXPECT_FALSE(next.audio->muted());
        PauseOverlay::ApplySavedSettings(next.world);
        ASSERT_NE(GameSaveData::Instance(), nullptr);
        EXPECT_FALSE(GameSaveData::Instance()->ConfigSound());
        EXPECT_FALSE(GameSaveData::Instance()->ConfigVibration());
        EXPECT_TRUE(next.audio->muted());
        EXPECT_EQ(next.audio->listenerGain(), 0.0f);
        EXPECT_FALSE(next.vibration.enabled());

        // switched back on, and on again next time
        GameSaveData::Instance()->SetConfigSound(true);
        GameSaveData::Instance()->SetConfigVibration(true);
        // The setters change the store in memory. This run loses no focus before its scope ends,
        // so without the explicit save the third run would have no written change to read.
        KettleLib::LocalSaveData::Instance()->Save();
    }
    {
        SavedWorld third(folder.path());
        PauseOverlay::ApplySavedSettings(third.world);
        EXPECT_FALSE(third.audio->muted());
        EXPECT_EQ(third.audio->listenerGain(), 1.0f);
        EXPECT_TRUE(third.vibration.enabled());
        third.vibration.Vibrate(100);
        // The service is new in this run, so its count starts at zero and one accepted call makes
        // exactly one.
        EXPECT_EQ(third.vibration.vibrationsAccepted(), 1u);
    }
}

// A loopback device produces sound only when Render asks for it, so the clip time in this test
// depends on the samples rendered and not on the clock. Two one-second voices are used: one plays
// through the mute and the pause, the other is started during the pause.
TEST(PauseAudio, SoundOffIsSilenceAndAPauseHoldsEachVoiceWhereItIs) {
    ff::Result<std::unique_ptr<ff::AudioDevice>> opened = ff::AudioDevice::Open(ff::AudioMode::Loopback);
    ASSERT_TRUE(opened) << opened.error();
    std::unique_ptr<ff::AudioDevice> audio = std::move(*opened);
    ff::World world;
    world.Provide<ff::AudioDevice>(audio.get());
    ff::AudioSource& voice = world.CreateObject("voice").AddComponent<ff::AudioSource>();
    voice.SetClip(ff::audiotest::SineClip(440.0f, 1.0f));
    ff::AudioSource& silentVoice = world.CreateObject("late").AddComponent<ff::AudioSource>();
    silentVoice.SetClip(ff::audiotest::SineClip(660.0f, 1.0f));
    std::vector<float> out;
    // A tenth of a second of sound, so a one-second clip lasts ten blocks.
    const int block = ff::AudioDevice::LOOPBACK_RATE / 10;

    voice.Play();
    audio->Render(block, out);
    EXPECT_GT(ff::audiotest::Rms(out), 0.1f);

    audio->SetMuted(true);
    // This hundredth of a second holds the fade and goes unchecked. The full block after it has to
    // be exactly zero.
    audio->Render(block / 10, out);  // the mixer eases a gain change in over a few milliseconds
    audio->Render(block, out);
    EXPECT_EQ(ff::audiotest::Peak(out), 0.0f) << "muted, yet samples came out";
    EXPECT_EQ(audio->listenerGain(), 0.0f);
    audio->SetMasterVolume(0.5f);  // a volume change while muted does not unmute
    audio->Render(block, out);
    EXPECT_EQ(ff::audiotest::Peak(out), 0.0f);
    audio->SetMuted(false);
    // The volume set during the mute was remembered: the gain goes from 0 straight to 0.5, not
    // back to the 1.0 from before.
    EXPECT_FLOAT_EQ(audio->listenerGain(), 0.5f);
    audio->SetMasterVolume(1.0f);
    audio->Render(block, out);
    EXPECT_GT(ff::audiotest::Rms(out), 0.1f);
    EXPECT_TRUE(voice.isPlaying()) << "muting stopped the voice";

    // paused: silence, the voice keeps its place and still counts as playing; a voice started now waits
    const float at = voice.time();
    // The voice has played 0.41 s by now: four full blocks and the short one during the fade.
    // Muting did not hold it, unlike the pause that starts here.
    audio->SetPaused(true);
    silentVoice.Play();
    // Five blocks are half a second. If the pause let time run, the voice would move from 0.41 s
    // to 0.91 s and the checks below would fail.
    for (int i = 0; i < 5; ++i) {
        audio->Render(block, out);
        EXPECT_EQ(ff::audiotest::Peak(out), 0.0f) << "paused, yet samples came out";
    }
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(silentVoice.isPlaying());
    EXPECT_NEAR(voice.time(), at, 1e-3f);
    EXPECT_EQ(silentVoice.time(), 0.0f);
    audio->SetPaused(false);
    // The first block after the pause moves both voices by 0.1 s: the held one on from its place,
    // the late one from zero.
    audio->Render(block, out);
    EXPECT_GT(ff::audiotest::Rms(out), 0.1f);
    EXPECT_NEAR(voice.time(), at + 0.1f, 0.02f) << "the voice did not carry on from where it was held";
    EXPECT_NEAR(silentVoice.time(), 0.1f, 0.02f);
    // the held time was not counted: a one-second clip started 0.4 s before the pause ends 0.6 s after it
    audio->Render(block * 4, out);
    EXPECT_TRUE(voice.isPlaying());
    audio->Render(block * 2, out);
    EXPECT_FALSE(voice.isPlaying());
}

// Without an output device there is nothing to render, and Advance moves the voices by the seconds
// given. The half-second clip plays to 0.2 s, stays there through five paused seconds, goes on to
// 0.4 s and ends in the last step, which would take it to 0.6 s.
TEST(PauseAudio, SilentVoicesHoldTheirTimeToo) {
    auto audio = ff::AudioDevice::Open(ff::AudioMode::None).valueOr(nullptr);
    ff::World world;
    world.Provide<ff::AudioDevice>(audio.get());
    ff::AudioSource& voice = world.CreateObject("voice").AddComponent<ff::AudioSource>();
    voice.SetClip(ff::audiotest::SineClip(440.0f, 0.5f));
    voice.Play();
    audio->Advance(0.2);
    audio->SetPaused(true);
    audio->Advance(5.0);
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_NEAR(voice.time(), 0.2f, 1e-4f);
    audio->SetPaused(false);
    audio->Advance(0.2);
    EXPECT_NEAR(voice.time(), 0.4f, 1e-4f);
    audio->Advance(0.2);
    EXPECT_FALSE(voice.isPlaying());
}

TEST(PauseSettings, TheMusicToggleStopsTheThemeAloneAndASaveWithoutItPlaysMusic) {
    TempFolder folder;
    {
        ff::DataFolder data(folder.path());
        PauseWorld p;
        ThrowWorld& w = p.w;
        w.world.Provide<ff::DataFolder>(&data);
        KettleLib::LocalSaveData::Create(w.world);
        w.StartPlay();
        KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance();
        ASSERT_NE(store, nullptr);
        // Saving before anything is toggled shows that an untouched music setting adds no key to
        // the file.
        store->Save();
        EXPECT_FALSE(store->HasKey(GameSaveData::CONFIG_MUSIC_KEY)) << "the default was written: old saves would change";
        Flankfall::MusicPlayer* music = Flankfall::MusicPlayer::Instance();
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->music()->isPlaying());

        SdlEvents::Window(SDL_WINDOWEVENT_FOCUS_LOST);
        w.Frames(2);
        PauseOverlay& overlay = p.Overlay();
        ASSERT_TRUE(overlay.overlayShown());
        ASSERT_NE(overlay.m_musicText.get(), nullptr);
        EXPECT_EQ(overlay.m_musicText->text(), "Music: On");
        p.Tap(PauseWorld::CentreOf(overlay.m_musicButton.get()));
        EXPECT_TRUE(overlay.overlayShown()) << "the toggle resumed the game";
        EXPECT_EQ(overlay.m_musicText->text(), "Music: Off");
        // The click plays on the same device while the overlay is up, so a time above zero means
        // it is exempt from the hold on the other voices.
        EXPECT_GT(music->click()->time(), 0.0f) << "the button's click waits for the pause to end";
        EXPECT_FALSE(music->music()->isPlaying());
        EXPECT_TRUE(music->ambience()->isPlaying()) << "the sea went with the theme";
        EXPECT_FALSE(w.audio->muted()) << "the music toggle muted everything";
        EXPECT_FALSE(store->isModified()) << "not written at once";
        // The fallback passed here is 1, so a missing key would read as on. Getting 0 proves that
        // the toggle stored its value.
        EXPECT_EQ(store->GetInt(GameSaveData::CONFIG_MUSIC_KEY, 1), 0);

        p.Tap({10.0f, 10.0f});  // off the card's toggles: resume
        EXPECT_FALSE(overlay.paused());
        // Half a second or so of play after the resume gives the theme a chance to restart by
        // mistake.
        w.Frames(30);
        EXPECT_FALSE(music->music()->isPlaying()) << "off, yet the theme came back";
    }
    {
        SavedWorld next(folder.path());
        GameSaveData::Create(next.world);
        // Reset reads the values from the store, so no frame has to run before they can be
        // checked.
        GameSaveData::Instance()->Reset();
        EXPECT_FALSE(GameSaveData::Instance()->ConfigMusic());
        EXPECT_TRUE(GameSaveData::Instance()->ConfigSound());
    }
    {
        TempFolder old;  // a save made before the setting existed
        SavedWorld first(old.path());
        // Nothing has set the music key in this folder, so the file written here lacks it, and the
        // setting has to fall back to on without the key being added.
        KettleLib::LocalSaveData::Instance()->Save();
        GameSaveData::Create(first.world);
        GameSaveData::Instance()->Reset();
        EXPECT_TRUE(GameSaveData::Instance()->ConfigMusic());
        EXPECT_FALSE(KettleLib::LocalSaveData::Instance()->HasKey(GameSaveData::CONFIG_MUSIC_KEY));
    }
}
