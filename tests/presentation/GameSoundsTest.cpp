// The game's synthesised clips: audible, bounded, clean at both ends, the same samples every time, each with
// the character it is for, and each heard through the mixer for its length.
#include "presentation/sound/GameSounds.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Flankfall::GameSounds;

// Builds the game's clips and measures their samples, then plays them through a loopback mixer.
// The recipe table gives a clip's expected name, its maker and its length in seconds, and two
// tests sweep the whole table: one over the raw samples, one over playback. The other tests call
// particular makers and compare slices of a clip by level or by zero crossings, which stand in for
// pitch. Raw samples are indexed at the clips' own rate, rendered blocks at the device's rate.
struct Recipe {
    const char* name;
    std::function<std::shared_ptr<ff::AudioClip>()> make;
    float seconds;
};

// Built on the first call and shared by both sweeps. A name must equal the one the clip itself
// reports, and a sound left out of this table is covered by neither sweep.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> all = {
        {"whoosh", GameSounds::Whoosh, 0.5f},   {"clack", GameSounds::Clack, 0.15f},
        {"tick", GameSounds::Tick, 1.0f},       {"thud", GameSounds::Thud, 0.4f},
        {"item", GameSounds::ItemPop, 0.3f},    {"sideswap", GameSounds::SideSwap, 0.35f},
        {"start", GameSounds::StartJingle, 0.9f}, {"end", GameSounds::EndJingle, 1.1f},
        {"defeat", GameSounds::DefeatJingle, 1.6f},
        {"boom", GameSounds::Boom, 1.4f},         {"freeze", GameSounds::Freeze, 0.8f},
        {"thaw", GameSounds::Thaw, 0.5f},         {"coinappear", GameSounds::CoinAppear, 0.4f},
        {"cointaken", GameSounds::CoinTaken, 0.45f}, {"landing", GameSounds::Landing, 0.25f},
        {"smack", GameSounds::Smack, 0.16f},      {"capture", GameSounds::Capture, 0.25f},
        {"clocktick", GameSounds::ClockTick, 0.2f}, {"timeup", GameSounds::TimeUp, 0.9f},
        {"click", GameSounds::ButtonClick, 0.07f},
    };
    return all;
}

// Copies the samples, so the result stays valid when the clip was a temporary, as in
// Samples(*GameSounds::Thud()).
std::vector<float> Samples(const ff::AudioClip& clip) {
    return std::vector<float>(clip.floatSamples().begin(), clip.floatSamples().end());
}
// Times are in seconds. An end past the clip is cut to its length, and a start past it gives an
// empty slice, for which the measures below return 0.
std::vector<float> Slice(const std::vector<float>& s, double from, double to) {
    const auto a = size_t(from * GameSounds::SAMPLE_RATE), b = std::min(s.size(), size_t(to * GameSounds::SAMPLE_RATE));
    return a < b ? std::vector<float>(s.begin() + long(a), s.begin() + long(b)) : std::vector<float>{};
}
float Peak(const std::vector<float>& s) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::abs(v));
    return m;
}
// Sums in double so that thousands of small squares do not lose precision; an empty input returns
// 0 instead of dividing by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}
// Counts steps from below zero to zero or above, one per cycle of a plain tone: 20 in 0.1 s means
// about 200 Hz. The run -0.2, 0, 0.3 counts once.
int UpCrossings(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f && s[i] >= 0.0f) ? 1 : 0;
    return n;
}

TEST(GameSounds, EveryClipIsAudibleBoundedCleanEdgedAndRepeatable) {
    std::set<std::string> names;
    for (const Recipe& r : Recipes()) {
        SCOPED_TRACE(r.name);
        auto clip = r.make();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), r.name);
        EXPECT_TRUE(names.insert(clip->name()).second) << "names are unique";
        EXPECT_EQ(clip->sampleRate(), GameSounds::SAMPLE_RATE);
        EXPECT_NEAR(clip->length(), r.seconds, 0.001f);
        const std::vector<float> s = Samples(*clip);
        for (float v : s) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1.0f);
        EXPECT_GT(Peak(s), 0.4f);
        float loudest = 0.0f;  // over 20 ms windows: a tick is mostly silence
        // 960 samples are 20 ms at 48 kHz, moved on by half. Writing a + 960 <= size avoids the
        // unsigned underflow of size - 960 on a very short clip, which would leave loudest at 0
        // and fail.
        for (size_t a = 0; a + 960 <= s.size(); a += 480) {
            loudest = std::max(loudest, Rms(std::vector<float>(s.begin() + long(a), s.begin() + long(a + 960))));
        }
        EXPECT_GT(loudest, 0.1f);
        EXPECT_LT(std::abs(s.front()), 0.01f) << "starts without a click";
        EXPECT_LT(std::abs(s.back()), 0.01f) << "ends without a click";
        // The clip is made a second time and compared exactly, so any noise in it must start from
        // the same state at each call.
        const std::vector<float> again = Samples(*r.make());
        EXPECT_EQ(s, again) << "the same samples every time";
    }
}

TEST(GameSounds, TheWhooshRisesAndTheThudSitsBelowTheClack) {
    const auto whoosh = Samples(*GameSounds::Whoosh());
    // Both slices last 0.1 s, so the raw counts compare directly; more than double means the sound
    // climbs by over an octave.
    const int early = UpCrossings(Slice(whoosh, 0.05, 0.15));
    const int late = UpCrossings(Slice(whoosh, 0.3, 0.4));
    EXPECT_GT(late, 2 * early) << early << " then " << late << " crossings per 0.1 s";
    // Scaled to crossings per second: 0.1 s times 10 here, 0.05 s times 20 for the clack. The
    // limit of 250 therefore allows at most 24 crossings in the thud's slice.
    const int thud = UpCrossings(Slice(Samples(*GameSounds::Thud()), 0.0, 0.1)) * 10;
    const int clack = UpCrossings(Slice(Samples(*GameSounds::Clack()), 0.0, 0.05)) * 20;
    EXPECT_LT(thud, 250);
    EXPECT_GT(clack, 3 * thud);
}

TEST(GameSounds, TheTickLoopsIntoAnEvenTickTock) {
    const auto tick = Samples(*GameSounds::Tick());
    const float tickLevel = Rms(Slice(tick, 0.0, 0.02));
    // The clip lasts one second with a strike at 0 and another at 0.5, so looping it gives a beat
    // every half second.
    const float tockLevel = Rms(Slice(tick, 0.5, 0.52));
    EXPECT_GT(tockLevel, 0.2f * tickLevel);
    EXPECT_LT(tockLevel, tickLevel) << "the tock is the softer one";
    // Each strike gets 0.1 s to die away. The second stretch runs to the clip's end, so the loop
    // is quiet when the next tick starts.
    for (auto [from, to] : {std::pair{0.1, 0.45}, std::pair{0.6, 1.0}}) {
        EXPECT_LT(Peak(Slice(tick, from, to)), 0.01f) << "quiet between " << from << " and " << to;
    }
}

TEST(GameSounds, TheDefeatFallsAndTheStartRises) {
    // the pitch of each jingle's first and last notes, by zero crossings over a steady stretch
    const auto defeat = Samples(*GameSounds::DefeatJingle());
    // The last slice is 0.3 s against 0.2 s for the first, so an unchanged pitch would give 1.5
    // times the crossings: at 400 Hz, 120 against 80. Staying below that means the pitch fell.
    EXPECT_LT(UpCrossings(Slice(defeat, 1.05, 1.35)), UpCrossings(Slice(defeat, 0.05, 0.25)) * 1.5);
    const auto start = Samples(*GameSounds::StartJingle());
    // Here the counts are divided by the slice lengths, 0.25 s and 0.08 s, to compare crossings
    // per second.
    EXPECT_GT(UpCrossings(Slice(start, 0.35, 0.6)) / 0.25, UpCrossings(Slice(start, 0.0, 0.08)) / 0.08);
}

TEST(GameSounds, EveryClipPlaysThroughTheMixerForItsLength) {
    ff::Result<std::unique_ptr<ff::AudioDevice>> opened = ff::AudioDevice::Open(ff::AudioMode::Loopback);
    ASSERT_TRUE(opened) << opened.error();
    std::unique_ptr<ff::AudioDevice> device = std::move(*opened);
    ff::World world;
    world.Provide<ff::AudioDevice>(device.get());
    ff::AudioSource& voice = world.CreateObject("voice").AddComponent<ff::AudioSource>();
    std::vector<float> block;
    for (const Recipe& r : Recipes()) {
        SCOPED_TRACE(r.name);
        voice.SetClip(r.make());
        voice.Play();
        // No world frame runs here: rendering alone moves the voice on. A 0.5 s clip is still
        // playing after 0.45 s.
        device->Render(int(r.seconds * 0.9f * ff::AudioDevice::LOOPBACK_RATE), block);
        EXPECT_TRUE(voice.isPlaying());
        EXPECT_GT(Peak(block), 0.1f);
        // Together the two blocks cover 110% of the clip and 64 frames more, so it must have
        // ended, and the one voice is free for the next clip.
        device->Render(int(r.seconds * 0.2f * ff::AudioDevice::LOOPBACK_RATE) + 64, block);
        EXPECT_FALSE(voice.isPlaying());
    }
}

}  // namespace
