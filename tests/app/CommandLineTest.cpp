// The command line: good switches land in the options, and every bad one is refused with a reason.
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// One call carries all the switches, so they also have to satisfy the rules between switches that
// the refusal table below exercises: --screenshot comes with --at-frame, --dump-every comes with
// --dump, the video mode renders, and frame 100 lies within the 600 frames of the run.
// --audio=loopback covers the form with the value joined by an equals sign; the other values
// follow as separate arguments.
TEST(CommandLine, EverySwitchLandsInTheOptions) {
    const auto r = ParseCommandLine({"--video", "offscreen", "--audio=loopback", "--screen", "720x1280",
                                            "--fixed-step", "--seed", "42", "--frames", "600", "--matches", "3",
                                            "--skip-logo", "--touch", "--safe-area", "0,40,720,1200", "--autoplay", "--colour-marks",
                                            "--input", "in.json", "--record", "rec.json", "--dump", "d.jsonl",
                                            "--dump-every", "60", "--screenshot", "s.png", "--at-frame", "100",
                                            "--data-dir", "/tmp/x", "--lang", "Japanese"});
    // Stops here on a refusal, with the parser's reason, because the next line dereferences the
    // result.
    ASSERT_TRUE(r.ok()) << r.error();
    const LaunchOptions& o = *r;
    EXPECT_EQ(o.video, VideoMode::Offscreen);
    EXPECT_TRUE(o.videoGiven);
    EXPECT_EQ(o.audio, AudioMode::Loopback);
    EXPECT_EQ(o.screenWidth, 720);
    EXPECT_EQ(o.screenHeight, 1280);
    EXPECT_TRUE(o.fixedStep && o.skipLogo && o.touch && o.autoplay && o.colourMarks);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.frames, 600u);
    EXPECT_EQ(o.matches, 3u);
    // An assertion rather than an expectation: the optional is dereferenced right after.
    ASSERT_TRUE(o.safeArea.has_value());
    EXPECT_EQ(*o.safeArea, (Rect{0, 40, 720, 1200}));
    EXPECT_EQ(o.inputFile, "in.json");
    EXPECT_EQ(o.recordFile, "rec.json");
    EXPECT_EQ(o.dumpFile, "d.jsonl");
    EXPECT_EQ(o.dumpEvery, 60u);
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_EQ(o.screenshotFrame, 100u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.language, "Japanese");
}

TEST(CommandLine, DefaultsWithNoSwitches) {
    const Result<LaunchOptions> r = ParseCommandLine({});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->video, VideoMode::Window);
    // The mode alone can't tell a default from a choice, so this flag stays false until --video is
    // passed.
    EXPECT_FALSE(r->videoGiven);
    EXPECT_EQ(r->screenWidth, 540);
    EXPECT_EQ(r->screenHeight, 960);
    // No limit is an empty optional, not a count of 0.
    EXPECT_FALSE(r->frames.has_value());
}

// Each row is parsed on its own, and its second entry is a piece of the expected error text, not
// the whole message. Rows that test one rule keep the others satisfied: --at-frame 0 comes with
// its --screenshot, so the refusal is about the number.
TEST(CommandLine, BadInputIsRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "unknown switch '--bogus'"},
        {{"-v"}, "unknown switch"},
        {{"--frames"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "not '-3'"},
        {{"--frames", "12x"}, "not '12x'"},
        {{"--seed", "99999999999999999999999"}, "--seed needs"},
        {{"--video", "vga"}, "window, offscreen or none"},
        {{"--audio", "loud"}, "device, loopback or none"},
        {{"--screen", "540"}, "WIDTHxHEIGHT"},
        {{"--screen", "0x960"}, "WIDTHxHEIGHT"},
        {{"--safe-area", "1,2,3"}, "x,y,w,h"},
        {{"--safe-area", "1,2,3,4,5"}, "x,y,w,h"},
        {{"--fixed-step=yes"}, "takes no value"},
        {{"--screenshot", "a.png"}, "needs --at-frame"},
        {{"--at-frame", "10"}, "needs --screenshot"},
        {{"--video", "none", "--screenshot", "a.png", "--at-frame", "3"}, "needs rendering"},
        {{"--dump-every", "10"}, "needs --dump"},
        {{"--screenshot", "a.png", "--at-frame", "0"}, "a frame number from 1"},
        {{"--screenshot", "a.png", "--at-frame", "100", "--frames", "5"}, "after the last frame (--frames 5)"},
        {{"--dump-every", "0", "--dump", "d"}, "above 0"},
        {{"--dump", ""}, "--dump needs a value"},
    };
    for (const Case& c : cases) {
        const Result<LaunchOptions> r = ParseCommandLine(c.args);
        // An expectation, so one accepted row doesn't hide the rows after it. The message reads
        // the first argument, so a row needs at least one.
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error().find(c.mentions), std::string::npos) << "error was: " << r.error();
    }
}

}  // namespace
}  // namespace ff
