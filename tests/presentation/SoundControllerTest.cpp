// The sound controller's eight voices on the OpenAL loopback device: who takes a voice when all are busy,
// serial numbers, stop and loop by serial, delayed starts (a voice waiting out its delay is not given away,
// and StopAll cancels the wait), and the controller made once from its template with the game's clips.
#include "presentation/sound/MusicPlayer.h"
#include "presentation/sound/SoundController.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using ProjectName::SEID;
using ProjectName::SoundController;

// A 440 Hz sine at half amplitude. The known peak of 0.5 matters later: a voice at volume 0.3 can
// reach 0.5 * 0.3 = 0.15, which is what the rendered block is measured against.
std::shared_ptr<ff::AudioClip> Tone(float seconds) {
    std::vector<float> s(size_t(seconds * float(ff::AudioDevice::LOOPBACK_RATE)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * float(std::sin(2.0 * std::numbers::pi * 440.0 * double(i) / 48000.0));
    return ff::AudioClip::FromFloat("tone", std::move(s), ff::AudioDevice::LOOPBACK_RATE);
}

class Voices : public ::testing::Test {
protected:
    // Builds a controller by hand on a bare object instead of from the template, so the voice
    // tests depend on no game clip. A failed open ends SetUp at the assert, before anything uses
    // the device.
    void SetUp() override {
        ff::Result<std::unique_ptr<ff::AudioDevice>> opened = ff::AudioDevice::Open(ff::AudioMode::Loopback);
        ASSERT_TRUE(opened) << opened.error();
        device = std::move(*opened);
        world = std::make_unique<ff::World>();
        // With a fixed step the tests can count time in frames: 30 frames make half a second,
        // whatever the speed of the machine.
        world->time().SetFixedStep(true);
        device->Install(*world);
        sound = &world->CreateObject("Sound").AddComponent<SoundController>();
        // One clip per SEID, so indexing by any id below COUNT is valid. Three seconds outlasts
        // the longest wait in these tests (42 frames), so a voice with this clip falls silent only
        // when stopped or taken.
        sound->m_audioClips.assign(size_t(SEID::COUNT), Tone(3.0f));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame();
    }
    /// The voice holding a serial, sounding or not.
    const SoundController::PlayingInfo* VoiceOf(int serial) const {
        for (const auto& info : sound->playingInfo()) {
            if (info->m_serialId == serial) return info.get();
        }
        // Null means that a later play has taken the voice over. A pointer found earlier names the
        // voice, not the play, so after a takeover it reads the new serial, sound and priority.
        return nullptr;
    }
    // Counts voices that are audible now. A voice waiting out its delay holds a serial but is not
    // counted.
    int Sounding() const {
        int n = 0;
        for (const auto& info : sound->playingInfo()) n += SoundController::IsSounding(*info) ? 1 : 0;
        return n;
    }
    // By default this occupies all the voices. A smaller count leaves room for the play under
    // test, as 7 does for the delayed one.
    void FillAtPriority(int priority, int count = SoundController::MAX_AUDIO_SOURCE_NUM) {
        for (int i = 0; i < count; ++i) sound->Play(SEID::GameStart, priority, 1.0f, 0.0f);
    }

    // Members are destroyed in reverse order of declaration, so this one has to stay above the
    // world.
    std::unique_ptr<ff::AudioDevice> device;  // outlives the world
    std::unique_ptr<ff::World> world;
    // Owned by its object in the world, so it is valid only while that world lives.
    SoundController* sound = nullptr;
};

TEST_F(Voices, PlaysRotateThroughFreeVoicesAndTheNinthTakesTheOldest) {
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(sound->Play(SEID::Launch, 3, 1.0f, 0.0f), i);
    EXPECT_EQ(Sounding(), 8) << "each play found a voice of its own";
    // Looked up before the ninth play, because afterwards serial 1 can no longer be found.
    const SoundController::PlayingInfo* first = VoiceOf(1);
    EXPECT_EQ(sound->Play(SEID::Launch, 3, 1.0f, 0.0f), 9);
    EXPECT_EQ(VoiceOf(9), first) << "the oldest serial's voice was taken";
    EXPECT_EQ(VoiceOf(1), nullptr);
    EXPECT_EQ(Sounding(), 8);
}

TEST_F(Voices, WhenAllAreBusyPriorityDecides) {
    struct Case {
        const char* what;
        int lowVoiceSerial;  // a voice played at priority 0 among the 3s (0: none)
        int request;
        int expectedVictimSerial;  // -1: refused
    };
    // In the last row voice 5 has priority 0 and the rest have 3. A request of 1 beats 0 but not
    // 3, so voice 5 goes although serials 1 to 4 are older.
    const Case cases[] = {
        {"a less important request is refused", 0, 0, -1},
        {"an equal request takes the oldest", 0, 3, 1},
        {"a more important request takes a less important voice before the oldest", 5, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller for each case starts its serials at 1 again, which the expected victims
        // and the expected 9 rely on.
        SetUp();
        // Serials run from 1, so a lowVoiceSerial of 0 matches none and all eight voices get
        // priority 3.
        for (int serial = 1; serial <= 8; ++serial) sound->Play(SEID::Item, serial == c.lowVoiceSerial ? 0 : 3, 1.0f, 0.0f);
        const SoundController::PlayingInfo* victim = c.expectedVictimSerial > 0 ? VoiceOf(c.expectedVictimSerial) : nullptr;
        const int serial = sound->Play(SEID::Damage, c.request, 1.0f, 0.0f);
        if (c.expectedVictimSerial < 0) {
            EXPECT_EQ(serial, -1);
            for (int s = 1; s <= 8; ++s) EXPECT_NE(VoiceOf(s), nullptr) << "nothing changed";
            // Had the refusal used up a number, this play would return 10.
            EXPECT_EQ(sound->Play(SEID::Damage, 3, 1.0f, 0.0f), 9) << "a refused play takes no serial";
        } else {
            EXPECT_EQ(serial, 9);
            EXPECT_EQ(VoiceOf(9), victim);
            EXPECT_EQ(victim->m_seId, SEID::Damage);
            EXPECT_EQ(victim->m_priority, c.request);
        }
        EXPECT_EQ(Sounding(), 8);
    }
}

TEST_F(Voices, StopAndLoopFindOnlyASerialThatStillSounds) {
    // A tenth of a second is six frames, so this tick ends well within the waits below unless it
    // loops.
    sound->m_audioClips[size_t(SEID::BombTimer)] = Tone(0.1f);
    const int tick = sound->Play(SEID::BombTimer, 3, 1.0f, 0.0f);
    const int other = sound->Play(SEID::GameEnd, 3, 1.0f, 0.0f);
    sound->SetSeLoopFlag(tick, true);
    Frames(30);  // half a second: three times the tick's length
    EXPECT_TRUE(SoundController::IsSounding(*VoiceOf(tick))) << "looping past its end";
    sound->StopSeById(tick);
    EXPECT_FALSE(SoundController::IsSounding(*VoiceOf(tick)));
    EXPECT_TRUE(SoundController::IsSounding(*VoiceOf(other))) << "only that serial stops";

    const int shortPlay = sound->Play(SEID::BombTimer, 3, 1.0f, 0.0f);
    // Twelve frames are 0.2 seconds, twice the clip's length. The new play has to end by itself,
    // so the loop flag set on the earlier serial must not carry over to it.
    Frames(12);
    ASSERT_FALSE(SoundController::IsSounding(*VoiceOf(shortPlay))) << "played out";
    // The voice still holds this serial, so what rules it out is that it no longer sounds. Without
    // that check the flag would stay on a silent voice.
    sound->SetSeLoopFlag(shortPlay, true);
    EXPECT_FALSE(VoiceOf(shortPlay)->m_audioSource->loop()) << "an ended play is not found";

    sound->StopAll();
    EXPECT_EQ(Sounding(), 0);
}

TEST_F(Voices, ADelayedPlayStartsLaterAtItsVolumeAndAStopBeforeThenFindsNothing) {
    // The 0.5 is the delay in seconds and the 0.3 the volume. The serial is handed out at once,
    // before anything is heard.
    const int serial = sound->PlayCore(SEID::YouLose, 3, 1.0f, 0.5f, 0.3f);
    ASSERT_GT(serial, 0);
    const SoundController::PlayingInfo* voice = VoiceOf(serial);
    EXPECT_FALSE(SoundController::IsSounding(*voice));
    sound->StopSeById(serial);  // not sounding yet: nothing to stop
    Frames(29);
    EXPECT_FALSE(SoundController::IsSounding(*voice)) << "still waiting at 29 frames";
    // The delay is 30 frames. Checking at 29 and 31 leaves a frame on either side for rounding in
    // the summed time.
    Frames(2);
    EXPECT_TRUE(SoundController::IsSounding(*voice)) << "started after half a second";
    EXPECT_FLOAT_EQ(voice->m_audioSource->volume(), 0.3f);
    std::vector<float> block;
    // Long enough for many periods of the tone, so the block contains its peak.
    device->Render(4800, block);
    float peak = 0.0f;
    for (float v : block) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f);
    // The ceiling is 0.15 + 0.02 = 0.17. A start at full volume would peak near 0.5 and fail here.
    EXPECT_LT(peak, 0.5f * 0.3f + 0.02f) << "heard at the requested volume";
}

TEST_F(Voices, AVoiceWaitingOutItsDelayIsNotGivenAway) {
    FillAtPriority(3, 7);
    const int delayed = sound->Play(SEID::YouLose, 0, 1.0f, 0.5f);  // the eighth voice, silent for now
    const SoundController::PlayingInfo* waiting = VoiceOf(delayed);
    // the waiting voice is the only one not sounding, and of lower priority: it must still be left alone
    const int serial = sound->Play(SEID::GameEnd, 3, 1.0f, 0.0f);
    EXPECT_NE(VoiceOf(serial), waiting);
    EXPECT_EQ(waiting->m_serialId, delayed);
    // The waiting voice also has priority 0, and an equal request may normally take a voice. The
    // refusal shows that a waiting voice is not a candidate at all.
    EXPECT_EQ(sound->Play(SEID::ReverseTile, 0, 1.0f, 0.0f), -1) << "nothing free for a low priority";
    Frames(31);
    EXPECT_TRUE(SoundController::IsSounding(*waiting)) << "the delayed play still starts";
    EXPECT_EQ(waiting->m_seId, SEID::YouLose);
}

TEST_F(Voices, StopAllCancelsADelayedStart) {
    const int serial = sound->Play(SEID::YouLose, 3, 1.0f, 0.5f);
    sound->StopAll();
    // Ten frames past the moment the sound was due. StopAll ends the wait itself, while StopSeById
    // leaves a delayed play to start.
    Frames(40);
    EXPECT_FALSE(SoundController::IsSounding(*VoiceOf(serial)));
    EXPECT_EQ(Sounding(), 0);
}

TEST(SoundControllerTemplate, CreateMakesOneControllerWithEveryClipInOrderThatOutlivesTheScene) {
    ff::Result<std::unique_ptr<ff::AudioDevice>> opened = ff::AudioDevice::Open(ff::AudioMode::Loopback);
    ASSERT_TRUE(opened) << opened.error();
    std::unique_ptr<ff::AudioDevice> device = std::move(*opened);
    ff::World world;
    device->Install(world);
    ProjectName::RegisterSoundControllerTemplate(world);
    // The scene builds nothing, so whatever is found after loading it was carried over from
    // before.
    world.RegisterScene("Empty", [](ff::World&) {});
    ASSERT_EQ(SoundController::Instance(), nullptr);
    SoundController* sound = SoundController::Create(world);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(SoundController::Create(world), sound) << "the second call finds it";
    EXPECT_EQ(world.FindObjectsOfType<SoundController>().size(), 1u);

    const char* names[] = {"start",     "end",      "whoosh",    "item",      "sideswap",  "tick",    "defeat",
                           "clack",     "thud",     "boom",      "freeze",    "thaw",      "coinappear", "cointaken",
                           "landing",   "smack",    "capture",   "clocktick", "timeup"};
    // A new SEID without a name here stops the build instead of leaving its clip unchecked.
    static_assert(std::size(names) == size_t(SEID::COUNT));
    ASSERT_EQ(sound->m_audioClips.size(), std::size(names));
    // Clips are looked up by SEID as an index, so one clip out of place would make an id play the
    // wrong sound.
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(sound->m_audioClips[i]->name(), names[i]) << "SEID " << i;

    world.LoadScene("Empty");
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(SoundController::Instance(), sound) << "kept across scene loads";
    ASSERT_NE(Flankfall::MusicPlayer::Instance(), nullptr) << "the music player goes along with it";
    // The player's object is a child of the controller's, which is how it survives the scene load
    // too.
    EXPECT_EQ(&Flankfall::MusicPlayer::Instance()->gameObject().transform().parent()->gameObject(), &sound->gameObject());
    EXPECT_EQ(sound->PlayWithVolume(SEID::ReverseTile, 0, 0.5f), 1);
    // The first play is expected in the voice at index 1, not 0, so a change in where the rotation
    // starts fails here.
    EXPECT_FLOAT_EQ(sound->playingInfo()[1]->m_audioSource->volume(), 0.5f);
}

}  // namespace
