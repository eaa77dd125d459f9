#pragma once
// The flankfall command line: every switch the game, its tests and its benchmarks drive it with.

#include "platform/audio/AudioDevice.h"
#include "platform/core/Result.h"
#include "platform/math/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ff {

enum class VideoMode { Window, Offscreen, None };

struct LaunchOptions {
    VideoMode video = VideoMode::Window;
    bool videoGiven = false;  // --video was on the command line (else the app picks by display)
    AudioMode audio = AudioMode::Device;
    int screenWidth = 540;
    int screenHeight = 960;
    bool fixedStep = false;  // also on by default with --video offscreen/none
    std::optional<uint64_t> seed;
    std::optional<uint64_t> frames;
    std::optional<uint64_t> matches;
    bool skipLogo = false;
    bool touch = false;
    std::optional<Rect> safeArea;
    bool autoplay = false;
    bool colourMarks = false;  // turn the colour-blind marks on (and save that setting)
    std::string inputFile;
    bool playOn = false;  // go on past the end of the --input recording instead of stopping there
    std::string recordFile;
    std::string dumpFile;
    uint64_t dumpEvery = 0;
    std::string screenshotFile;
    uint64_t screenshotFrame = 0;
    std::string dataDir;  // empty: the platform default
    std::string language;  // empty: from the environment
    bool help = false;
};

/// Parses argv[1..]; an unknown switch, a missing or malformed value, or a switch that needs another gives
/// one clear error line (without the program name).
Result<LaunchOptions> ParseCommandLine(const std::vector<std::string>& args);

/// The usage text for --help.
std::string UsageText();

}  // namespace ff
