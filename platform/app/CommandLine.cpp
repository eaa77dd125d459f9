/*
 * Turns the argument list into a LaunchOptions or a single error line. A table maps each switch to
 * whether it takes a value, a setter that checks and stores it, and the wording for its error. The
 * loop splits an argument, looks it up and runs the setter, which writes straight into the
 * options. Rules between switches are checked after the loop, because switches may come in any
 * order. The help text is kept apart from the table, so a new switch has to be added to both.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

namespace ff {

namespace {

// from_chars succeeds on a leading number alone, so the end pointer is checked too: "12x" stops at
// the x and is refused. A sign, a leading space or a number beyond 64 bits is refused as well.
bool parseUnsigned(std::string_view text, uint64_t& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Unlike parseUnsigned this accepts a minus sign, so callers check the range themselves.
bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x, so "540x960" gives 540 and 960, while "1x2x3" fails because "2x3" is not
// a number. Both sides must lie in 1 to 16384.
bool parseSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}

// Needs exactly four whole numbers, none negative. The first three must be followed by a comma and
// the fourth must not: "1,2,3" fails at the third number and "1,2,3,4,5" at the fourth. r is
// written only once all four have passed.
bool parseRect(std::string_view text, Rect& r) {
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const size_t comma = text.find(',');
        if ((i < 3) != (comma != std::string_view::npos)) return false;
        if (!parseInt(text.substr(0, comma), v[i]) || v[i] < 0) return false;
        if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    r = Rect{float(v[0]), float(v[1]), float(v[2]), float(v[3])};
    return true;
}

}  // namespace

Result<LaunchOptions> ParseCommandLine(const std::vector<std::string>& args) {
    // The setters below hold references to fields of o, so it must be declared before the table
    // and outlive it.
    LaunchOptions o;
    using Setter = std::function<bool(std::string_view)>;  // false: malformed value
    struct Switch {
        bool takesValue;
        Setter set;
        const char* expects;
    };
    // The assignment yields true, so a flag's setter cannot fail and its empty expects text never
    // reaches a message.
    auto flag = [](bool& target) { return Switch{false, [&target](std::string_view) { return target = true; }, ""}; };
    // Parsed into a local first, so the optional is filled only by a good value. An empty optional
    // means not given, which keeps "--frames 0" distinct from no --frames.
    auto count = [](std::optional<uint64_t>& target) {
        return Switch{true,
                      [&target](std::string_view v) {
                          uint64_t n;
                          if (!parseUnsigned(v, n)) return false;
                          target = n;
                          return true;
                      },
                      "a whole number"};
    };
    auto text = [](std::string& target) {
        return Switch{true,
                      [&target](std::string_view v) {
                          target = std::string(v);
                          // Refusing an empty value, as in "--input=", lets the checks after the
                          // loop read an empty string as not given.
                          return !target.empty();
                      },
                      "a value"};
    };
    const std::map<std::string_view, Switch> switches = {
        {"--video", {true,
                     [&](std::string_view v) {
                         o.videoGiven = true;
                         if (v == "window") o.video = VideoMode::Window;
                         else if (v == "offscreen") o.video = VideoMode::Offscreen;
                         else if (v == "none") o.video = VideoMode::None;
                         else return false;
                         return true;
                     },
                     "window, offscreen or none"}},
        {"--audio", {true,
                     [&](std::string_view v) {
                         return ParseAudioMode(std::string(v), o.audio);
                     },
                     "device, loopback or none"}},
        {"--screen", {true, [&](std::string_view v) { return parseSize(v, o.screenWidth, o.screenHeight); },
                      "WIDTHxHEIGHT, e.g. 540x960"}},
        {"--fixed-step", flag(o.fixedStep)},
        {"--seed", count(o.seed)},
        {"--frames", count(o.frames)},
        {"--matches", count(o.matches)},
        {"--skip-logo", flag(o.skipLogo)},
        {"--touch", flag(o.touch)},
        {"--safe-area", {true,
                         [&](std::string_view v) {
                             Rect r;
                             if (!parseRect(v, r)) return false;
                             o.safeArea = r;
                             return true;
                         },
                         "x,y,w,h in pixels"}},
        {"--autoplay", flag(o.autoplay)},
        {"--colour-marks", flag(o.colourMarks)},
        {"--input", text(o.inputFile)},
        {"--play-on", flag(o.playOn)},
        {"--record", text(o.recordFile)},
        {"--dump", text(o.dumpFile)},
        {"--dump-every", {true, [&](std::string_view v) { return parseUnsigned(v, o.dumpEvery) && o.dumpEvery > 0; },
                          "a whole number above 0"}},
        {"--screenshot", text(o.screenshotFile)},
        {"--at-frame", {true,
                        [&](std::string_view v) { return parseUnsigned(v, o.screenshotFrame) && o.screenshotFrame > 0; },
                        "a frame number from 1"}},
        {"--data-dir", text(o.dataDir)},
        {"--lang", text(o.language)},
        {"--help", flag(o.help)},
    };

    bool atFrameGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool inlineValue = false;
        // Only the first equals sign splits, so "--dump=a=b" gives the value "a=b". Arguments
        // without the leading dashes are left whole and fail the lookup.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const auto it = switches.find(arg);
        if (it == switches.end()) return Fail("unknown switch '" + std::string(args[i]) + "' (try --help)");
        const Switch& s = it->second;
        if (s.takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return Fail(std::string(arg) + " needs " + s.expects);
            // Stepping i here keeps the value from being read as a switch on the next turn.
            value = args[++i];
        } else if (!s.takesValue && inlineValue) {
            return Fail(std::string(arg) + " takes no value");
        }
        // A repeated switch runs its setter again, so the later value wins: "--seed 1 --seed 2"
        // leaves 2.
        if (!s.set(value)) return Fail(std::string(arg) + " needs " + s.expects + ", not '" + std::string(value) + "'");
        if (arg == "--at-frame") atFrameGiven = true;
    }
    // A picture needs both a file and a frame, so either switch without the other is refused.
    if (!o.screenshotFile.empty() && !atFrameGiven) return Fail("--screenshot needs --at-frame N");
    if (o.screenshotFile.empty() && atFrameGiven) return Fail("--at-frame needs --screenshot FILE");
    if (!o.screenshotFile.empty() && o.video == VideoMode::None && o.videoGiven)
        return Fail("--screenshot needs rendering (--video window or offscreen)");
    // Frames count from 1 and the last one may be pictured: with --frames 100, frame 100 passes
    // and 101 is refused.
    if (!o.screenshotFile.empty() && o.frames && o.screenshotFrame > *o.frames) {
        // the run would end before the picture is taken
        return Fail("--at-frame " + std::to_string(o.screenshotFrame) + " is after the last frame (--frames " +
                    std::to_string(*o.frames) + ")");
    }
    // Zero can only mean not given here, since the setter refuses it.
    if (o.dumpEvery > 0 && o.dumpFile.empty()) return Fail("--dump-every needs --dump FILE");
    if (o.playOn && o.inputFile.empty()) return Fail("--play-on needs --input FILE");
    return o;
}

// A raw string, so line breaks and column spacing are printed as typed; a closing parenthesis
// directly followed by a double quote would end it early.
std::string UsageText() {
    return R"(usage: flankfall [switches]
  --video window|offscreen|none   window (default with a display), offscreen GL, or no rendering
  --audio device|loopback|none    real output (default), rendered and discarded, or silent
  --screen WxH                    window / offscreen size in pixels (default 540x960)
  --fixed-step                    every frame advances exactly 1/60 s (default without a window)
  --seed N                        seed of the random generator (default: from the clock)
  --frames N                      quit after N frames
  --matches N                     quit after N matches have reached their result
  --skip-logo                     start in the match scene
  --touch                         read touches (SDL finger events) instead of the mouse
  --safe-area x,y,w,h             the safe area the platform reports, in pixels
  --autoplay                      a built-in player drives Blue through synthetic touches
  --colour-marks                  add patterns to the team colours (saved as the player's setting)
  --input FILE                    scripted touches (JSON); the run stops where they end
  --play-on                       go on past the end of the --input touches
  --record FILE                   write the touches fed to the input layer (JSON)
  --dump FILE                     JSON Lines of the game state at each result and at exit
  --dump-every N                  also one line every N frames
  --screenshot FILE --at-frame N  PNG of rendered frame N
  --data-dir DIR                  the persistent data folder
  --lang NAME                     the system language to report (English, Japanese, ...)
)";
}

}  // namespace ff
