// The synthesised clips: sound, clean edges, the same samples every time, and the character each one is for.
#include "AudioTestKit.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ff {
namespace {

using Maker = std::function<std::shared_ptr<AudioClip>()>;

struct Recipe {
    const char* name;
    Maker make;
    float seconds;  // as documented
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> all = {
        {"whoosh", Synth::Whoosh, 0.5f}, {"clack", Synth::Clack, 0.15f},
        {"tick", Synth::Tick, 1.0f},     {"thud", Synth::Thud, 0.4f},
        {"hit", Synth::Hit, 0.15f},      {"explosion", Synth::Explosion, 1.3f},
        {"coin", Synth::Coin, 0.45f},    {"freeze", Synth::Freeze, 0.9f},
        {"item", Synth::ItemPop, 0.3f},  {"sideswap", Synth::SideSwap, 0.35f},
        {"blip", Synth::Blip, 0.06f},    {"start", Synth::StartJingle, 0.9f},
        {"end", Synth::EndJingle, 1.1f}, {"defeat", Synth::DefeatJingle, 1.6f},
        {"win", Synth::WinJingle, 1.4f},
    };
    return all;
}

std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> s(clip.sampleCount());
    for (size_t i = 0; i < s.size(); ++i) s[i] = clip.SampleAt(i);
    return s;
}

std::vector<float> Slice(const std::vector<float>& s, double from, double to) {
    const auto a = size_t(from * Synth::SAMPLE_RATE), b = std::min(s.size(), size_t(to * Synth::SAMPLE_RATE));
    return a < b ? std::vector<float>(s.begin() + long(a), s.begin() + long(b)) : std::vector<float>{};
}

TEST(Synth, EveryClipIsAudibleBoundedCleanEdgedAndRepeatable) {
    std::set<std::string> names;
    for (const Recipe& r : Recipes()) {
        SCOPED_TRACE(r.name);
        auto clip = r.make();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), r.name);
        EXPECT_TRUE(names.insert(clip->name()).second) << "names are unique";
        EXPECT_EQ(clip->sampleRate(), Synth::SAMPLE_RATE);
        EXPECT_NEAR(clip->length(), r.seconds, 0.001f);

        const std::vector<float> s(clip->floatSamples().begin(), clip->floatSamples().end());
        ASSERT_EQ(s.size(), clip->sampleCount());
        for (float v : s) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
        EXPECT_GT(audiotest::Peak(s), 0.4f);
        float loudest = 0.0f;  // over 20 ms windows: a tick is mostly silence
        for (size_t a = 0; a + 960 <= s.size(); a += 480) {
            loudest =
                std::max(loudest, audiotest::Rms(std::vector<float>(s.begin() + long(a), s.begin() + long(a + 960))));
        }
        EXPECT_GT(loudest, 0.1f);
        EXPECT_LT(std::abs(s.front()), 0.01f) << "starts without a click";
        EXPECT_LT(std::abs(s.back()), 0.01f) << "ends without a click";

        auto again = r.make();
        EXPECT_TRUE(std::equal(s.begin(), s.end(), again->floatSamples().begin(), again->floatSamples().end()))
            << "the same samples every time";
    }
}

TEST(Synth, TheWhooshRisesAndTheThudSitsBelowTheClack) {
    const auto whoosh = Samples(*Synth::Whoosh());
    const int early = audiotest::UpCrossings(Slice(whoosh, 0.05, 0.15));
    const int late = audiotest::UpCrossings(Slice(whoosh, 0.3, 0.4));
    EXPECT_GT(late, 2 * early) << early << " then " << late << " crossings per 0.1 s";

    // crossings per second over the loud part: a thud is a low thump, a clack a bright knock
    const int thud = audiotest::UpCrossings(Slice(Samples(*Synth::Thud()), 0.0, 0.1)) * 10;
    const int clack = audiotest::UpCrossings(Slice(Samples(*Synth::Clack()), 0.0, 0.05)) * 20;
    EXPECT_LT(thud, 250);
    EXPECT_GT(clack, 3 * thud);
}

TEST(Synth, TheTickLoopsIntoAnEvenTickTock) {
    const auto tick = Samples(*Synth::Tick());
    const float tickLevel = audiotest::Rms(Slice(tick, 0.0, 0.02));
    const float tockLevel = audiotest::Rms(Slice(tick, 0.5, 0.52));
    EXPECT_GT(tockLevel, 0.2f * tickLevel);
    EXPECT_LT(tockLevel, tickLevel) << "the tock is the softer one";
    for (auto [from, to] : {std::pair{0.1, 0.45}, std::pair{0.6, 1.0}}) {
        EXPECT_LT(audiotest::Peak(Slice(tick, from, to)), 0.01f) << "quiet between " << from << " and " << to;
    }
}

TEST(Synth, EveryClipPlaysThroughTheMixerForItsLength) {
    std::string error;
    auto device = AudioDevice::Open(AudioMode::Loopback, &error);
    ASSERT_NE(device, nullptr) << error;
    World world;
    world.Provide<AudioDevice>(device.get());
    AudioSource& voice = world.CreateObject("voice").AddComponent<AudioSource>();
    std::vector<float> block;
    for (const Recipe& r : Recipes()) {
        SCOPED_TRACE(r.name);
        voice.SetClip(r.make());
        voice.Play();
        device->Render(int(r.seconds * 0.9f * AudioDevice::LOOPBACK_RATE), block);
        EXPECT_TRUE(voice.isPlaying());
        EXPECT_GT(audiotest::Peak(block), 0.1f);
        device->Render(int(r.seconds * 0.2f * AudioDevice::LOOPBACK_RATE) + 64, block);
        EXPECT_FALSE(voice.isPlaying());
    }
}

}  // namespace
}  // namespace ff
