// The synthesiser kit: repeatable noise, notes at their pitch, finished clips with clean edges at their peak,
// and the struck-body and click helpers sounding where they are put.
#include "AudioTestKit.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace ff {
namespace {

using namespace synth;

// Each test draws sound into a Track, has Finish turn it into an AudioClip and measures the
// samples directly, with no device playing them. Samples copies a clip into a plain vector and
// Slice cuts a stretch of seconds from it, so that a peak or a count of crossings speaks for one
// moment of the sound.
std::vector<float> Samples(const AudioClip& clip) {
    return std::vector<float>(clip.floatSamples().begin(), clip.floatSamples().end());
}

// The end is clamped to the samples there are, and a start at or past it gives an empty vector.
// Peak of that is 0, which would pass a "silent" check unnoticed.
std::vector<float> Slice(const std::vector<float>& s, double from, double to) {
    const auto a = size_t(from * SAMPLE_RATE), b = std::min(s.size(), size_t(to * SAMPLE_RATE));
    return a < b ? std::vector<float>(s.begin() + long(a), s.begin() + long(b)) : std::vector<float>{};
}

TEST(SynthKit, NoiseRepeatsForASeedAndDiffersAcrossSeeds) {
    Noise a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_TRUE(x >= -1.0f && x <= 1.0f);
        // One differing value in the thousand is enough; single values may coincide.
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
}

TEST(SynthKit, ANoteSoundsAtItsPitchAndTheClipFinishesAtItsPeakWithoutClicks) {
    Track tr(0.5, SAMPLE_RATE);
    tr.AddNote(0.0, 0.45, Note(0), 0.5f, Timbre::Sine, 10.0);  // A4
    tr[0] = 0.3f;                                               // a step at the very start must be ramped away
    auto clip = tr.Finish("a4", 0.8f, 0.005);
    ASSERT_EQ(clip->sampleRate(), SAMPLE_RATE);
    EXPECT_NEAR(clip->length(), 0.5f, 0.001f);
    const auto s = Samples(*clip);
    // 0.8 is the level handed to Finish, not the 0.5 given to AddNote.
    EXPECT_NEAR(audiotest::Peak(s), 0.8f, 0.01f);
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    // 440 x 0.1 = 44 cycles; the window may open mid-cycle, hence the margin of one. It also keeps
    // clear of both ramped ends.
    EXPECT_NEAR(audiotest::UpCrossings(Slice(s, 0.1, 0.2)), 44, 1) << "440 Hz over 0.1 s";
}

TEST(SynthKit, AStrikeAndAClickSoundOnlyFromTheirStart) {
    Track tr(0.3, SAMPLE_RATE);
    static constexpr Mode BODY[] = {{600.0, 1.0, 0.02}};
    Strike(tr, 0.1, BODY, 1, 1.0f);
    Click(tr, 0.2, 0.002, 3000.0, 0.5f, 42);
    auto clip = tr.Finish("knock", 0.9f);
    const auto s = Samples(*clip);
    // The window closes a millisecond early, so rounding cannot let the strike's first sample in.
    EXPECT_LT(audiotest::Peak(Slice(s, 0.0, 0.099)), 0.01f) << "silent before the strike";
    EXPECT_GT(audiotest::Peak(Slice(s, 0.1, 0.12)), 0.5f);
    EXPECT_GT(audiotest::Peak(Slice(s, 0.2, 0.205)), 0.05f) << "the click";
}

}  // namespace
}  // namespace ff
