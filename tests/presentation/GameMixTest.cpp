// The mix as the loopback device renders it: the theme and the sea under a run of the match's effects through
// the real sound controller and music player. Nothing clips, the beds sit well under the effects, the theme
// sinks under the result, the loops join without a seam, and a card's click sounds through a pause. With
// FLANKFALL_WAV=<file> the six seconds are written as a 16-bit stereo WAV to listen to.
#include "presentation/sound/GameSounds.h"
#include "presentation/sound/MusicPlayer.h"
#include "presentation/sound/SoundController.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"
#include "tests/audio/AudioTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Flankfall::GameSounds;
using Flankfall::MusicPlayer;
using ProjectName::SEID;
using ProjectName::SoundController;

// Plays sounds into a loopback device and measures the samples that come out, so no speaker or
// real time is involved. MixWorld ties a fixed-step world to that device: Run steps the game by
// 1/60 s, renders the same stretch of audio and appends it to one buffer, whose length then serves
// as the clock. The first test scripts a stretch of play and compares levels cut from that buffer
// by time. The later ones mostly read the theme's volume, position and playing state, and the loop
// test inspects clip samples with no world at all.
constexpr int RATE = ff::AudioDevice::LOOPBACK_RATE;

// Takes interleaved left and right samples. A float becomes two bytes, hence size * 2 for the data
// length, and the RIFF length adds the 36 header bytes that follow it. Integers go out in the
// machine's own byte order, which must be little-endian for a valid WAV.
void WriteWav(const std::string& path, const std::vector<float>& stereo) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(stereo.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk: 16 bytes long, PCM, two channels. A stereo frame takes 2 x 2 = 4 bytes,
    // which gives the byte rate RATE * 4 and the block size 4.
    u32(16), u16(1), u16(2), u32(RATE), u32(RATE * 4), u16(4), u16(16);
    out.write("data", 4);
    u32(bytes);
    // The clamp must come before the cast: 1.2 would scale to 39320, which does not fit int16_t
    // and would wrap to -26216, a loud crack.
    for (float s : stereo) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
}

// The floor of 1e-6 turns silence into -120 dB instead of minus infinity. A level of 0.5 gives
// about -6 dB.
float Db(float level) {
    return 20.0f * std::log10(std::max(level, 1e-6f));
}

// the loudest 50 ms of a stretch, by RMS
float LoudestWindow(const std::vector<float>& mono, double from, double to) {
    // Windows advance by half their length, so a burst split by one window's edge falls nearer the
    // middle of the next. A stretch shorter than 50 ms holds no full window and returns 0.
    const size_t w = RATE / 20;
    float top = 0.0f;
    for (size_t a = size_t(from * RATE); a + w <= std::min(mono.size(), size_t(to * RATE)); a += w / 2) {
        top = std::max(top, ff::audiotest::Rms(std::vector<float>(mono.begin() + long(a), mono.begin() + long(a + w))));
    }
    return top;
}

// The device is declared before the world, so it is destroyed after it; the world is handed a bare
// pointer to the device and must go first.
struct MixWorld {
    std::unique_ptr<ff::AudioDevice> device = ff::AudioDevice::Open(ff::AudioMode::Loopback).valueOr(nullptr);
    ff::World world;
    SoundController* sound = nullptr;
    MusicPlayer* music = nullptr;
    std::vector<float> all;  // interleaved stereo

    MixWorld() {
        world.time().SetFixedStep(true);
        // Without a device the sound and music pointers stay null, and the tests' opening
        // assertion stops them before any use.
        if (!device) return;
        world.Provide<ff::AudioDevice>(device.get());
        ProjectName::RegisterSoundControllerTemplate(world);
        sound = SoundController::Create(world);
        music = MusicPlayer::Instance();
    }
    /// Frames of 1/60 s, each rendered and kept.
    void Run(double seconds) {
        std::vector<float> block;
        for (int i = 0; i < int(std::lround(seconds * 60.0)); ++i) {
            world.Frame();
            // The frame runs before its block is rendered, so what the frame changes, such as a
            // fading volume, is heard in that same 1/60 s.
            device->Render(RATE / 60, block);
            all.insert(all.end(), block.begin(), block.end());
        }
    }
    // Seconds of audio kept so far: two floats per frame. Blocks rendered straight from the device
    // are not in the buffer and do not count.
    double now() const { return double(all.size()) / 2.0 / RATE; }
};

TEST(GameMix, NothingClipsTheBedsSitUnderTheEffectsAndTheThemeSinksUnderTheResult) {
    MixWorld m;
    ASSERT_TRUE(m.device && m.sound && m.music);
    ASSERT_EQ(m.sound->m_audioClips.size(), size_t(SEID::COUNT)) << "a sound without a clip";
    m.music->Begin();
    m.Run(1.0);  // the beds alone
    // a busy stretch of play, as the match makes it
    m.sound->Play(SEID::GameStart, 3, 1.0f, 0.0f);
    m.Run(0.5);
    m.sound->Play(SEID::Launch, 2, 1.0f, 0.0f);
    m.Run(0.4);
    m.sound->PlayWithVolume(SEID::Landing, 0, 0.6f);
    m.sound->PlayWithVolume(SEID::ReverseTile, 0, 0.5f);
    m.sound->PlayCore(SEID::Capture, 0, 1.0f, 0.0f, 0.45f);
    m.Run(0.2);
    m.sound->PlayWithVolume(SEID::ReverseTile, 0, 0.5f);
    m.sound->PlayCore(SEID::Capture, 0, 1.12f, 0.0f, 0.45f);
    m.sound->PlayWithVolume(SEID::Blow, 0, 0.5f);
    m.Run(0.3);
    // The id is kept because a looping voice has to be ended by hand. Left running, the fuse would
    // sound on into the last half second, where the sunken beds are measured.
    const int fuse = m.sound->Play(SEID::BombTimer, 3, 1.0f, 0.0f);
    m.sound->SetSeLoopFlag(fuse, true);
    m.sound->Play(SEID::Freeze, 2, 1.0f, 0.0f);
    m.Run(0.6);
    m.sound->Play(SEID::Item, 2, 1.0f, 0.0f);
    m.sound->Play(SEID::CoinAppear, 1, 1.0f, 0.0f);
    m.Run(0.4);
    m.sound->Play(SEID::ChangeSides, 1, 1.0f, 0.0f);
    m.sound->Play(SEID::CoinTaken, 1, 1.0f, 0.0f);
    m.sound->PlayWithVolume(SEID::Damage, 1, 0.4f);
    m.Run(0.4);
    m.sound->StopSeById(fuse);
    m.sound->Play(SEID::Boom, 2, 1.0f, 0.0f);
    m.Run(0.8);
    m.sound->Play(SEID::ClockTick, 1, 1.0f, 0.0f);
    m.Run(0.4);
    // The runs above add up to 5.0 s, so effects are searched from 1.0 to 5.0 s and the result
    // sounds after that cannot raise their level.
    const double resultAt = m.now();
    m.sound->Play(SEID::TimeUp, 2, 1.0f, 0.0f);
    m.sound->Play(SEID::GameEnd, 3, 1.0f, 0.0f);
    m.music->SetUnderResult(true);
    m.Run(2.0);

    const std::vector<float> left = ff::audiotest::Left(m.all);
    const float peak = ff::audiotest::Peak(m.all);
    // The first second, before any effect is played: RATE samples of the left channel.
    const float beds = ff::audiotest::Rms(std::vector<float>(left.begin(), left.begin() + RATE));
    const float effects = LoudestWindow(left, 1.0, resultAt);
    // The last half second of the 2 s after the result, which leaves 1.5 s for the result's sounds
    // to end and the theme to sink.
    const float under = ff::audiotest::Rms(std::vector<float>(left.end() - RATE / 2, left.end()));
    std::printf(
        "  peak %.1f dBFS; beds %.1f dB RMS; loudest effect %.1f dB RMS (50 ms); beds under the result %.1f dB\n",
        Db(peak), Db(beds), Db(effects), Db(under));
    if (const char* path = std::getenv("FLANKFALL_WAV")) WriteWav(path, m.all);

    EXPECT_LT(peak, 0.98f) << "the mix clips";
    EXPECT_GT(beds, 0.01f) << "the beds are not heard";
    // 12 dB is about four times the amplitude. The 0.7 below asks for a drop of roughly 3 dB.
    EXPECT_GT(Db(effects) - Db(beds), 12.0f) << "the beds crowd the effects";
    EXPECT_LT(under, beds * 0.7f) << "the theme did not sink under the result";
    EXPECT_GT(under, 0.003f) << "the sea went with it";
}

TEST(GameMix, TheLoopsJoinWithoutASeam) {
    for (auto make : {GameSounds::Theme, GameSounds::SeaAndWind}) {
        const auto clip = make();
        SCOPED_TRACE(clip->name());
        const auto s = clip->floatSamples();
        ASSERT_GT(s.size(), size_t(clip->sampleRate()));
        EXPECT_NEAR(clip->length(), 8.0f, 1e-3f);
        float biggestStep = 0.0f;
        for (size_t i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        // the join, last sample to first, is no bigger a step than the sound takes anywhere inside it
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
        // Checked sample by sample because std::max(biggestStep, NaN) keeps biggestStep, so a NaN
        // would slip through the step search unnoticed.
        for (float v : s) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
        const float top = ff::audiotest::Peak(std::vector<float>(s.begin(), s.end()));
        EXPECT_GT(top, 0.4f);
    }
}

TEST(GameMix, ACardsClickSoundsThroughThePauseAndTheBedsHold) {
    MixWorld m;
    ASSERT_TRUE(m.device && m.sound && m.music);
    m.music->Begin();
    m.Run(0.2);
    // From here the device is rendered directly, with no world frames, so the silence and the
    // click come from the device's pause alone.
    m.device->SetPaused(true);
    std::vector<float> block;
    m.device->Render(RATE / 10, block);
    EXPECT_EQ(ff::audiotest::Peak(block), 0.0f) << "the beds went on through the pause";
    m.music->PlayClick();
    m.device->Render(RATE / 20, block);
    EXPECT_GT(ff::audiotest::Peak(block), 0.05f) << "the click waited for the pause to end";
    // Read after the click, so this also shows that the click did not set the theme going. A
    // running theme would move 0.1 s in the next block, a hundred times the tolerance.
    const float at = m.music->music()->time();
    m.device->Render(RATE / 10, block);
    EXPECT_NEAR(m.music->music()->time(), at, 1e-3f);
    m.device->SetPaused(false);
    m.Run(0.1);
    EXPECT_TRUE(m.music->music()->isPlaying());
}

TEST(GameMix, TheNextMatchBringsTheThemeBackUpWithoutAJumpOrARestart) {
    MixWorld m;
    ASSERT_TRUE(m.device && m.sound && m.music);
    m.music->Begin();
    m.music->SetUnderResult(true);
    m.Run(2.0);
    ASSERT_NEAR(m.music->music()->volume(), MusicPlayer::MUSIC_VOLUME * MusicPlayer::UNDER_RESULT, 1e-4f);
    const float at = m.music->music()->time();
    // Begin on a theme already playing must neither restart it nor set its volume at once; it also
    // ends the sinking under the result, since nothing else here switches that off.
    m.music->Begin();  // the next match is laid out
    EXPECT_NEAR(m.music->music()->volume(), MusicPlayer::MUSIC_VOLUME * MusicPlayer::UNDER_RESULT, 1e-4f);
    m.Run(0.1);
    // The theme is about 2 s into its 8 s loop, so it cannot wrap here, and a smaller time could
    // only mean a restart.
    EXPECT_GT(m.music->music()->time(), at) << "the theme started over";
    EXPECT_LT(m.music->music()->volume(), MusicPlayer::MUSIC_VOLUME);
    m.Run(1.0);
    // The climb has to end on the target itself: this comparison allows rounding error but not a
    // volume that merely comes close.
    EXPECT_FLOAT_EQ(m.music->music()->volume(), MusicPlayer::MUSIC_VOLUME);
}

TEST(GameMix, TheMusicSettingStopsAndRestartsTheThemeOnly) {
    MixWorld m;
    ASSERT_TRUE(m.device && m.sound && m.music);
    m.music->Begin();
    m.Run(0.2);
    m.music->SetMusicOn(false);
    m.Run(0.1);
    EXPECT_FALSE(m.music->music()->isPlaying());
    EXPECT_TRUE(m.music->ambience()->isPlaying());
    m.music->SetMusicOn(true);
    m.Run(0.1);
    EXPECT_TRUE(m.music->music()->isPlaying());
}

}  // namespace
