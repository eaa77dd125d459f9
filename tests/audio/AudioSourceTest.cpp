// Voices heard through the loopback device, the silent mode's timing, and lifetimes in either order.
#include "AudioTestKit.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ff {
namespace {

using namespace audiotest;

// Seconds times RATE gives a frame count. SineClip defaults to the same rate, so at pitch 1 one
// clip sample stands for one output frame.
constexpr int RATE = AudioDevice::LOOPBACK_RATE;

// googletest builds a new fixture for each test, so voices, master volume and the device clock
// never carry over from one test to the next.
class Loopback : public ::testing::Test {
protected:
    // The fatal assertions matter here: when SetUp fails with one, googletest skips the test body,
    // so no test dereferences a null device or world.
    void SetUp() override {
        Result<std::unique_ptr<AudioDevice>> opened = AudioDevice::Open(AudioMode::Loopback);
        ASSERT_TRUE(opened) << opened.error();
        device = std::move(*opened);
        ASSERT_EQ(device->mode(), AudioMode::Loopback);
        world = std::make_unique<World>();
        // The world is given a raw pointer and the fixture keeps ownership, so the device has to
        // stay alive for as long as the world can hand it to sources.
        world->Provide<AudioDevice>(device.get());
    }
    // Each call adds another object, and earlier ones stay in the world until teardown. A test
    // that measures several sources in turn must stop each one, or its sound mixes into the next
    // measurement.
    AudioSource& NewSource(const char* name = "voice") { return world->CreateObject(name).AddComponent<AudioSource>(); }
    // Rendering is also what moves time on in loopback mode: successive calls continue where the
    // last block ended, and a source's time() grows by the rendered seconds times its pitch.
    std::vector<float> RenderLeft(float seconds) {
        std::vector<float> block;
        device->Render(int(seconds * RATE), block);
        return Left(block);
    }

    std::unique_ptr<AudioDevice> device;  // declared first: the world goes before it
    std::unique_ptr<World> world;
};

TEST_F(Loopback, APlayingClipSoundsAndSilenceIsSilent) {
    AudioSource& s = NewSource();
    s.SetClip(SineClip(440.0f, 0.5f));
    EXPECT_EQ(Peak(RenderLeft(0.05f)), 0.0f) << "nothing plays yet";
    EXPECT_FALSE(s.isPlaying());

    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // A sine of amplitude 0.8 has an RMS of about 0.57, so 0.2 is a loose floor that shows sound
    // without fixing the mixer's exact gain.
    EXPECT_GT(Rms(RenderLeft(0.1f)), 0.2f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1f, 0.01f);
    EXPECT_EQ(device->voiceCount(), 1u);
}

TEST_F(Loopback, PitchTwoDoublesTheZeroCrossings) {
    // One second of clip is enough for both passes: a quarter second at pitch 2 consumes only half
    // a second of it, so neither pass runs into the end.
    auto clip = SineClip(300.0f, 1.0f);
    int crossings[2] = {};
    for (int i = 0; i < 2; ++i) {
        AudioSource& s = NewSource();
        s.SetClip(clip);
        s.SetPitch(i == 0 ? 1.0f : 2.0f);
        s.Play();
        crossings[i] = UpCrossings(RenderLeft(0.25f));
        EXPECT_NEAR(s.time(), i == 0 ? 0.25f : 0.5f, 0.01f);
        s.Stop();
    }
    EXPECT_NEAR(crossings[0], 75, 2);  // 300 Hz for a quarter second
    // At pitch 2 the 300 Hz tone is heard at 600 Hz, about 150 crossings against 75. The ratio is
    // checked apart from the absolute count.
    EXPECT_NEAR(double(crossings[1]) / crossings[0], 2.0, 0.05);
}

TEST_F(Loopback, StopSilencesAtOnce) {
    AudioSource& s = NewSource();
    s.SetClip(SineClip(440.0f, 1.0f));
    s.Play();
    EXPECT_GT(Rms(RenderLeft(0.05f)), 0.2f);
    s.Stop();
    // The state changes inside Stop itself, before any further block is rendered, and the position
    // goes back to zero rather than pausing where it was.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    // allow the mixer a few milliseconds to ramp down, then nothing at all
    EXPECT_LT(Peak(RenderLeft(0.05f), 480), 1e-4f);
}

TEST_F(Loopback, ALoopSoundsPastItsLengthAndAOneShotEnds) {
    struct Case {
        bool loop;
        bool soundsLate;
    };
    for (Case c : {Case{true, true}, Case{false, false}}) {
        AudioSource& s = NewSource();
        s.SetClip(SineClip(500.0f, 0.05f));
        s.SetLoop(c.loop);
        s.Play();
        std::vector<float> out = RenderLeft(0.2f);  // four times the clip's length
        // Drops the first 0.1 s, which is two clip lengths. A one-shot ended at 0.05 s, so its
        // tail has had another 0.05 s to die away before the listening starts.
        std::vector<float> late(out.begin() + RATE / 10, out.end());
        EXPECT_EQ(Rms(late) > 0.2f, c.soundsLate) << "loop " << c.loop;
        EXPECT_EQ(s.isPlaying(), c.loop) << "loop " << c.loop;
        s.Stop();
    }
}

TEST_F(Loopback, SwitchingALoopOffLetsThePassFinish) {
    AudioSource& s = NewSource();
    s.SetClip(SineClip(500.0f, 0.1f));
    s.SetLoop(true);
    s.Play();
    RenderLeft(0.25f);  // halfway through the third pass
    s.SetLoop(false);
    EXPECT_TRUE(s.isPlaying());
    // The third pass began at 0.2 s and stood at 0.05 s when looping went off. This brings it to
    // 0.08 s of 0.1 s, and the next 0.05 s carries it past the end.
    RenderLeft(0.03f);
    EXPECT_TRUE(s.isPlaying());
    RenderLeft(0.05f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Loopback, VolumeAndMasterVolumeScaleTheAmplitude) {
    auto clip = SineClip(440.0f, 1.0f);
    // Plays the clip on a new source at the given volumes and returns the RMS. Both volumes are
    // set on each call because the master volume stays on the device between calls.
    auto level = [&](float volume, float master) {
        device->SetMasterVolume(master);
        AudioSource& s = NewSource();
        s.SetClip(clip);
        s.SetVolume(volume);
        s.Play();
        // Measuring from frame 480 keeps the onset of the voice out of the average.
        float rms = Rms(RenderLeft(0.1f), 480);
        s.Stop();
        // The stopped voice may still be ramping down; this block lets it run out so it does not
        // leak into the next level.
        RenderLeft(0.01f);
        return rms;
    };
    const float full = level(1.0f, 1.0f);
    // Fatal, because the checks below divide by this value. Comparing ratios cancels the clip's
    // own amplitude and any constant gain in the mixer.
    ASSERT_GT(full, 0.2f);
    EXPECT_NEAR(level(0.5f, 1.0f) / full, 0.5f, 0.03f);
    EXPECT_NEAR(level(1.0f, 0.25f) / full, 0.25f, 0.03f);
    EXPECT_LT(level(0.0f, 1.0f), 1e-4f);
}

TEST_F(Loopback, SixteenBitClipsPlayToo) {
    std::vector<int16_t> samples(RATE / 5);
    // Forty samples low and forty high make a cycle of 80, which is 600 Hz at 48000 samples a
    // second. Starting low puts the first upward crossing at sample 40, so 0.1 s holds 60 of them.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 40) % 2 ? 20000 : -20000;  // 600 Hz square
    auto clip = AudioClip::FromInt16("square", std::move(samples), RATE);
    EXPECT_NEAR(clip->length(), 0.2f, 1e-6f);
    AudioSource& s = NewSource();
    s.SetClip(clip);
    s.Play();
    EXPECT_NEAR(UpCrossings(RenderLeft(0.1f)), 60, 2);
}

TEST_F(Loopback, ChangingTheClipStopsWhatPlaysAndFreesTheOldOne) {
    AudioSource& s = NewSource();
    std::weak_ptr<AudioClip> first;
    {
        // The inner scope drops the test's own reference. After it only the audio side keeps the
        // clip alive, so the weak pointer expires exactly when the last holder there lets go.
        auto clip = SineClip(440.0f, 1.0f);
        first = clip;
        s.SetClip(clip);
    }
    s.Play();
    RenderLeft(0.02f);
    s.SetClip(SineClip(880.0f, 0.5f));
    EXPECT_TRUE(first.expired()) << "the source no longer holds the old clip";
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    // 880 Hz for a tenth of a second gives 88 crossings; the old clip would have given 44.
    EXPECT_NEAR(UpCrossings(RenderLeft(0.1f)), 88, 2);
}

TEST_F(Loopback, PlayWithoutAClipOrWhileInactiveDoesNothing) {
    AudioSource& bare = NewSource("bare");
    bare.Play();
    EXPECT_FALSE(bare.isPlaying());

    AudioSource& s = NewSource("hidden");
    s.SetClip(SineClip(440.0f, 0.5f));
    s.gameObject().SetActive(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().SetActive(true);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().SetActive(false);  // deactivating stops the voice
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Peak(RenderLeft(0.05f), 480), 0.0f);
}

TEST_F(Loopback, ABadSampleRateGivesAnEmptyClipThatNeverPlays) {
    // Zero, negative, too low and too high: the rate is bounded at both ends. The samples
    // themselves are fine, so the rate alone empties the clip.
    for (int rate : {0, -44100, 10, 1'000'000}) {
        auto clip = AudioClip::FromFloat("bad", std::vector<float>(100, 0.5f), rate);
        EXPECT_TRUE(clip->empty()) << rate;
        EXPECT_EQ(clip->length(), 0.0f) << rate;
        AudioSource& s = NewSource();
        s.SetClip(clip);
        // Looping is the harder case, since a clip of zero length has no end to wrap at and could
        // otherwise count as playing for ever.
        s.SetLoop(true);
        s.Play();
        EXPECT_FALSE(s.isPlaying()) << rate;
    }
}

TEST_F(Loopback, OutOfRangeSamplesAreClampedAndNonFiniteOnesMuted) {
    std::vector<float> s(RATE / 10, 0.0f);
    // Repeats 5, NaN, -5, which the clip must hold as 1, 0, -1. SampleAt reads this back from the
    // clip, before any mixing could hide a bad value.
    for (size_t i = 0; i < s.size(); ++i) s[i] = i % 3 == 0 ? 5.0f : (i % 3 == 1 ? std::nanf("") : -5.0f);
    auto clip = AudioClip::FromFloat("wild", std::move(s), RATE);
    EXPECT_EQ(clip->SampleAt(0), 1.0f);
    EXPECT_EQ(clip->SampleAt(1), 0.0f);
    EXPECT_EQ(clip->SampleAt(2), -1.0f);
    AudioSource& src = NewSource();
    src.SetClip(clip);
    src.Play();
    std::vector<float> out = RenderLeft(0.05f);
    // Fatal, so one bad sample ends the test instead of reporting thousands.
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
    EXPECT_LE(Peak(out), 1.0f);
}

// --- silent mode -------------------------------------------------------------------------------------

TEST(AudioNone, VoicesKeepTimeByClipLengthAndPitch) {
    // A half-second clip lasts 0.5 / pitch seconds of device time. At pitch 2 that is 0.25 s, so
    // 0.2 still plays and 0.3 has ended; at pitch 0.5 it is 1 s, so 0.9 still plays.
    struct Case {
        float pitch;
        bool loop;
        double advance;
        bool playing;
    };
    // a half-second clip
    const Case cases[] = {
        {1.0f, false, 0.3, true},  {1.0f, false, 0.6, false}, {2.0f, false, 0.2, true},
        {2.0f, false, 0.3, false}, {0.5f, false, 0.9, true},  {1.0f, true, 5.2, true},
    };
    auto device = AudioDevice::Open(AudioMode::None).valueOr(nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->mode(), AudioMode::None);
    World world;
    world.Provide<AudioDevice>(device.get());
    auto clip = audiotest::SineClip(440.0f, 0.5f);
    for (const Case& c : cases) {
        AudioSource& s = world.CreateObject("voice").AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetPitch(c.pitch);
        s.SetLoop(c.loop);
        s.Play();
        EXPECT_TRUE(s.isPlaying());
        // No samples are rendered here: moving the clock is enough to decide whether a silent
        // voice has ended and where it stands.
        device->Advance(c.advance);
        EXPECT_EQ(s.isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.advance;
        if (c.playing) {
            const double expected = c.loop ? 0.2 : c.advance * c.pitch;  // 5.2 s of a 0.5 s loop is 0.2 in
            EXPECT_NEAR(s.time(), expected, 1e-3);
        }
        s.Stop();
        EXPECT_FALSE(s.isPlaying());
    }
    std::vector<float> block;
    // The silent mode still fills a block of the full size, 480 frames of two channels, with
    // zeros.
    device->Render(480, block);
    EXPECT_EQ(block.size(), 960u);
    EXPECT_EQ(audiotest::Peak(block), 0.0f);
}

TEST(AudioNone, PitchAndLoopChangesMidwayKeepThePosition) {
    auto device = AudioDevice::Open(AudioMode::None).valueOr(nullptr);
    World world;
    world.Provide<AudioDevice>(device.get());
    AudioSource& s = world.CreateObject("voice").AddComponent<AudioSource>();
    s.SetClip(audiotest::SineClip(440.0f, 1.0f));
    s.Play();
    device->Advance(0.4);
    s.SetPitch(2.0f);  // 0.4 in, then twice as fast
    device->Advance(0.2);
    EXPECT_NEAR(s.time(), 0.8f, 1e-4f);
    // At pitch 2 this adds 0.3 s to the 0.8 s already played, which passes the end of the
    // one-second clip.
    device->Advance(0.15);
    EXPECT_FALSE(s.isPlaying());
    s.SetLoop(true);  // too late: it has ended
    EXPECT_FALSE(s.isPlaying());

    s.Play();
    device->Advance(1.2);  // 2.4 s of a looping 1 s clip
    EXPECT_TRUE(s.isPlaying());
    s.SetLoop(false);  // the current pass (0.4 in) finishes
    // The pitch is still 2, so the remaining 0.6 s of clip take 0.3 s. After 0.25 s the position
    // is 0.9; the next 0.1 s ends it.
    device->Advance(0.25);
    EXPECT_TRUE(s.isPlaying());
    device->Advance(0.1);
    EXPECT_FALSE(s.isPlaying());
}

// --- in the frame loop --------------------------------------------------------------------------------

TEST(AudioInWorld, InstalledDevicesFollowTheFramesAlike) {
    for (AudioMode mode : {AudioMode::Loopback, AudioMode::None}) {
        Result<std::unique_ptr<AudioDevice>> opened = AudioDevice::Open(mode);
        ASSERT_TRUE(opened) << opened.error();
        std::unique_ptr<AudioDevice> device = std::move(*opened);
        World world;
        world.time().SetFixedStep(true);
        // Unlike Provide alone, as used in the tests above, Install also lets the world's frames
        // drive the device, so nothing here calls Render or Advance.
        device->Install(world);
        EXPECT_EQ(world.Get<AudioDevice>(), device.get());
        AudioSource& s = world.CreateObject("voice").AddComponent<AudioSource>();
        s.SetClip(audiotest::SineClip(440.0f, 0.1f));  // six frames long
        s.Play();
        // Four fixed steps of 1/60 s make 0.067 s, short of the 0.1 s clip; eight make 0.133 s,
        // beyond it.
        for (int i = 0; i < 4; ++i) world.Frame();
        EXPECT_TRUE(s.isPlaying()) << AudioModeName(mode);
        for (int i = 0; i < 4; ++i) world.Frame();
        EXPECT_FALSE(s.isPlaying()) << AudioModeName(mode);
        EXPECT_NEAR(device->clock(), 8.0 / 60.0, 1e-6) << AudioModeName(mode);
    }
}

TEST(AudioInWorld, ASourceWithoutADeviceKeepsSilentTimeOnTheGameClock) {
    World world;
    world.time().SetFixedStep(true);
    AudioSource& s = world.CreateObject("voice").AddComponent<AudioSource>();
    s.SetClip(audiotest::SineClip(440.0f, 0.1f));
    s.Play();
    for (int i = 0; i < 3; ++i) world.Frame();
    EXPECT_TRUE(s.isPlaying());
    for (int i = 0; i < 5; ++i) world.Frame();
    EXPECT_FALSE(s.isPlaying());

    // a device provided later is picked up at the next play
    auto device = AudioDevice::Open(AudioMode::Loopback).valueOr(nullptr);
    ASSERT_NE(device, nullptr);
    world.Provide<AudioDevice>(device.get());
    s.Play();
    std::vector<float> block;
    device->Render(2400, block);
    EXPECT_GT(audiotest::Rms(block), 0.1f);
    // The device is declared after the world and so is destroyed first. Withdrawing the pointer
    // keeps the world from holding a dangling one while it tears down its sources.
    world.Provide<AudioDevice>(nullptr);
}

// --- lifetimes ----------------------------------------------------------------------------------------

TEST(AudioLifetime, TheDeviceMayGoBeforeItsSourcesAndClips) {
    auto clip = audiotest::SineClip(440.0f, 1.0f);
    World world;
    auto device = AudioDevice::Open(AudioMode::Loopback).valueOr(nullptr);
    ASSERT_NE(device, nullptr);
    world.Provide<AudioDevice>(device.get());
    AudioSource& s = world.CreateObject("voice").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.Play();
    EXPECT_EQ(device->sourceCount(), 1u);
    // The order matters: the device is withdrawn before it is destroyed, so the later Play finds
    // none instead of a stale pointer.
    world.Provide<AudioDevice>(nullptr);
    device.reset();
    EXPECT_FALSE(s.isPlaying()) << "the device silenced it";
    s.SetPitch(2.0f);
    s.Play();  // keeps silent time from now on
    // At pitch 2 this uses 0.2 s of the one-second clip, so the voice must still be running.
    world.Frame(0.1f);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioLifetime, SourcesAndClipsGoingFirstReleaseTheirVoicesAndBuffers) {
    auto device = AudioDevice::Open(AudioMode::Loopback).valueOr(nullptr);
    ASSERT_NE(device, nullptr);
    {
        World world;
        world.Provide<AudioDevice>(device.get());
        auto clip = audiotest::SineClip(440.0f, 1.0f);
        for (int i = 0; i < 3; ++i) {
            AudioSource& s = world.CreateObject("voice").AddComponent<AudioSource>();
            s.SetClip(clip);
            s.Play();
        }
        EXPECT_EQ(device->voiceCount(), 3u);
        world.Destroy(world.Find("voice"));
        // A frame runs before the count, so a removal that waits for the frame to finish has also
        // taken place.
        world.Frame(0.01f);
        EXPECT_EQ(device->sourceCount(), 2u);
    }
    EXPECT_EQ(device->sourceCount(), 0u);
    std::vector<float> block;
    // World and clip are gone by now. A voice left behind would be heard here, or would read
    // samples that no longer exist.
    device->Render(480, block);
    EXPECT_EQ(audiotest::Peak(block), 0.0f);
}

TEST(AudioDeviceModes, NamesParseAndTheDefaultOutputOpensOrFallsBackToSilent) {
    for (AudioMode m : {AudioMode::Device, AudioMode::Loopback, AudioMode::None}) {
        // Starts as None so that a parse which succeeds without writing its result is caught for
        // Device and Loopback.
        AudioMode parsed = AudioMode::None;
        EXPECT_TRUE(ParseAudioMode(AudioModeName(m), parsed));
        EXPECT_EQ(parsed, m);
    }
    AudioMode untouched = AudioMode::Loopback;
    EXPECT_FALSE(ParseAudioMode("speakers", untouched));
    EXPECT_EQ(untouched, AudioMode::Loopback);

    auto device = AudioDevice::Open(AudioMode::Device).valueOr(nullptr);
    ASSERT_NE(device, nullptr);
    // The requested mode keeps what was asked for even when the device fell back, so mode() is the
    // one that tells which output is in use.
    EXPECT_EQ(device->requestedMode(), AudioMode::Device);
    EXPECT_TRUE(device->mode() == AudioMode::Device || device->mode() == AudioMode::None);
    World world;
    world.Provide<AudioDevice>(device.get());
    AudioSource& s = world.CreateObject("voice").AddComponent<AudioSource>();
    s.SetClip(audiotest::SineClip(440.0f, 0.2f));
    s.SetVolume(0.0f);  // whatever output this machine has, keep it quiet
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace ff
