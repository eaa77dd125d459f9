// Every data file under assets/ damaged the ways a bad edit, a cut download or a full disk damages it, one
// change at a time: each number made huge (either sign) or negated, a number beyond a double, the file cut
// short, made invalid or of the wrong type. The game plays on every copy: it starts, runs a few seconds of an
// autoplayed match without hanging or crashing, the match neither ends at once nor stops its throws, and a number it
// refuses is named (file and key) in a warning. New keys are found by walking the files, so a key added tomorrow is
// damaged too. Each copy plays in a child process of its own (the game keeps what it has read for the process's life)
// that is killed if it runs past its time: a hang fails the case instead of the suite.
#include "platform/app/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// the first tiles are claimed about 5.5 s in (the first touch starts the match at 2 s)
constexpr uint64_t HEADLESS_FRAMES = 480;
constexpr uint64_t DRAWN_FRAMES = 20;
// a healthy run of these frames takes a tenth of a second (two under the sanitizers)
constexpr auto TIME_LIMIT = std::chrono::seconds(SANITIZED ? 90 : 30);

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

/// A copy of assets/ with one file's text replaced.
struct Case {
    std::string file;      // under assets/, e.g. "Scenes/Soldier.json"
    std::string text;      // what the file holds in this copy
    std::string what;      // the change, for the failure message
    std::string key;       // the damaged entry's path ("soldier.walkStride"), when one number was changed
    bool refused = false;  // no field can take the value: a warning must name it
    bool playsOn = true;   // the match must play on (a value a field takes, such as a catapult moved, may stop it)
    bool drawn = false;
};

struct Outcome {
    bool finished = false;  // ended within the time limit
    int status = -1;        // exit status of the child
    json last;              // the last dump line
    std::string log;        // the child's stderr
};

/// A change to the file as a whole (no one entry to name).
Case Whole(const std::string& file, std::string text, std::string what, bool drawn = false) {
    Case c;
    c.file = file;
    c.text = std::move(text);
    c.what = std::move(what);
    c.drawn = drawn;
    return c;
}

fs::path SourceAssets() {
    return fs::path(FF_ASSETS_DIR);
}

// In a child: its output into `log`, and the options of a short seeded run at a fixed step on the data folder
// under `work`, drawn offscreen or headless.
ff::LaunchOptions ChildRun(const fs::path& work, const fs::path& log, bool drawn) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, 2);
        ::dup2(fd, 1);
    }
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ff::LaunchOptions o;
    o.video = drawn ? ff::VideoMode::Offscreen : ff::VideoMode::None;
    o.videoGiven = true;
    o.audio = ff::AudioMode::None;
    o.screenWidth = 270;
    o.screenHeight = 480;
    o.skipLogo = true;
    o.fixedStep = true;
    o.seed = 5;
    o.dataDir = (work / "data").string();
    return o;
}

// One run of the game on the copy, in a child process with its own assets, data folder, dump and log.
Outcome Play(const Case& c, const fs::path& work) {
    // one copy of assets/ per folder; each case rewrites only its own file, with a fresh data folder
    fs::create_directories(work);
    if (!fs::exists(work / "assets")) fs::copy(SourceAssets(), work / "assets", fs::copy_options::recursive);
    fs::remove_all(work / "data");
    fs::create_directories(work / "data");
    WriteText(work / "assets" / c.file, c.text);
    const fs::path dump = work / "dump.jsonl", log = work / "log.txt";

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("FLANKFALL_ASSETS", (work / "assets").c_str(), 1);
        ff::LaunchOptions o = ChildRun(work, log, c.drawn);
        o.autoplay = true;
        o.frames = c.drawn ? DRAWN_FRAMES : HEADLESS_FRAMES;
        o.dumpFile = dump.string();
        int rc = 1;
        {
            ff::Engine engine(Flankfall::MakeGameContent());
            std::string error;
            if (const ff::Result<void> started = engine.Start(o); started) {
                engine.Run();
                const ff::Result<void> finished = engine.Finish();
                rc = finished ? 0 : 3;
                error = finished.error();
            } else {
                rc = 2;
                error = started.error();
            }
            if (!error.empty()) std::fprintf(stderr, "engine: %s\n", error.c_str());
        }
        std::fflush(nullptr);
        ::_exit(rc);
    }
    Outcome out;
    if (pid < 0) return out;
    const auto until = std::chrono::steady_clock::now() + TIME_LIMIT;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            out.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > until) {
            // a loop that ignores SIGTERM still ends here
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (out.finished) out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    out.log = ReadText(log);
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.last = json::parse(line, nullptr, false);
    }
    return out;
}

std::string Tail(const std::string& text, size_t n = 1500) {
    return text.size() > n ? text.substr(text.size() - n) : text;
}

// what every damaged copy must still do
void Check(const Case& c, const Outcome& o) {
    SCOPED_TRACE(c.file + ": " + c.what);
    ASSERT_TRUE(o.finished) << "the game hung (killed after " << TIME_LIMIT.count() << " s); log:\n" << Tail(o.log);
    ASSERT_EQ(o.status, 0) << "log:\n" << Tail(o.log);
    ASSERT_TRUE(o.last.is_object()) << "no dump";
    if (c.drawn || !c.playsOn) return;
    // the match is still on: not ended at the first frame by a board too wide or a soldier too large
    EXPECT_EQ(o.last.value("mode", ""), "Game");
    EXPECT_EQ(o.last.value("playing", false), true);
    // and the throws land: the tiles the teams start with are no longer all there is
    const json& score = o.last["tileScore"];
    ASSERT_TRUE(score.is_array() && score.size() == 2);
    EXPECT_GT(score[0].get<int>() + score[1].get<int>(), 4) << "no throw claimed a tile";
    // a refused number is named where it is read (some are read only by a drawn game, or later in a match)
    if (c.refused && o.log.find(c.file) != std::string::npos) {
        EXPECT_NE(o.log.find(c.key), std::string::npos) << "no warning names " << c.key << "; log:\n" << Tail(o.log);
    }
}

// --- the damage ------------------------------------------------------------------------------------------------

struct Leaf {
    json::json_pointer at;
    std::string key;  // the pointer as scene data names it: "hud.nameFontSize", "opponents[2].wise"
    bool integer = false;
    double value = 0;
};

void FindNumbers(const json& j, const json::json_pointer& at, const std::string& key, std::vector<Leaf>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            FindNumbers(it.value(), at / it.key(), key.empty() ? it.key() : key + "." + it.key(), out);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            // a list of numbers is one entry: its key is the list's
            const bool numbers = j[i].is_number();
            FindNumbers(j[i], at / std::to_string(i), numbers ? key : key + "[" + std::to_string(i) + "]", out);
        }
    } else if (j.is_number()) {
        out.push_back({at, key, j.is_number_integer(), j.get<double>()});
    }
}

// The text of the file with one number replaced by `number` (written as it stands, so "1e999" reaches the
// parser as text no JSON library would write).
std::string WithNumber(const json& root, const json::json_pointer& at, const std::string& number) {
    json copy = root;
    const std::string mark = "@@damaged@@";
    copy[at] = mark;
    std::string text = copy.dump(2);
    const size_t where = text.find("\"" + mark + "\"");
    return text.replace(where, mark.size() + 2, number);
}

std::vector<std::string> DataFiles() {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(SourceAssets())) {
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), SourceAssets()).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Case> NumberCases(const std::string& file) {
    const json root = json::parse(ReadText(SourceAssets() / file));
    std::vector<Leaf> leaves;
    FindNumbers(root, json::json_pointer(), "", leaves);
    std::vector<Case> cases;
    size_t n = 0;
    for (const Leaf& leaf : leaves) {
        char negated[32];
        std::snprintf(negated, sizeof negated, "%.9g", leaf.value == 0 ? -1.0 : -leaf.value);
        const struct {
            std::string number;
            bool refused;
        } variants[] = {
            {leaf.integer ? "2147483647" : "1e30", true},
            {leaf.integer ? "-2147483648" : "-1e30", true},
            {negated, false},  // a sign typed wrong: some fields take it, none may hang on it
        };
        for (const auto& v : variants) {
            // under the sanitizers (ten times slower) one number in eight, its kind of damage in turn
            if (SANITIZED && (n++ % 8) != 0) continue;
            Case c = Whole(file, WithNumber(root, leaf.at, v.number), leaf.key + " = " + v.number);
            c.key = leaf.key;
            c.refused = v.refused;
            c.playsOn = v.refused;
            cases.push_back(c);
        }
    }
    return cases;
}

std::vector<Case> ShapeCases(const std::string& file) {
    const std::string text = ReadText(SourceAssets() / file);
    std::vector<Case> cases = {
        Whole(file, text.substr(0, text.size() / 2), "cut at half"),
        Whole(file, text.substr(0, text.size() - 2), "its last two bytes cut"),
        Whole(file, "", "empty"),
        Whole(file, std::string("\x00\xff{{{\x01", 6), "invalid bytes"),
    };
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return cases;  // a text table: not JSON
    // a number beyond a double stops the parser (the whole file is refused, whichever number it is)
    std::vector<Leaf> leaves;
    FindNumbers(root, json::json_pointer(), "", leaves);
    if (!leaves.empty())
        cases.push_back(Whole(file, WithNumber(root, leaves.front().at, "1e999"), leaves.front().key + " = 1e999"));
    cases.push_back(Whole(file, "[1, 2, 3]", "a list instead of an object"));
    cases.push_back(Whole(file, "\"text\"", "a text instead of an object"));
    // every section and list of the file of another type, one at a time
    if (root.is_object()) {
        for (auto it = root.begin(); it != root.end(); ++it) {
            size_t kinds = 0;
            for (const json& other : {json("text"), json(7), json::array({1, 2}), json::object()}) {
                if (other.type() == it.value().type()) continue;
                if (SANITIZED && kinds++ > 0) break;  // one other type each
                json copy = root;
                copy[it.key()] = other;
                cases.push_back(Whole(file, copy.dump(2), it.key() + " made " + other.dump()));
            }
        }
    }
    return cases;
}

fs::path WorkFolder(const std::string& name) {
    return fs::temp_directory_path() / ("ff-damaged-" + name + "-" + std::to_string(::getpid()));
}

std::vector<std::string> SceneDataFiles() {
    std::vector<std::string> files = DataFiles();
    std::erase_if(files, [](const std::string& f) { return fs::path(f).extension() != ".json"; });
    return files;
}

class DamagedAssets : public ::testing::TestWithParam<std::string> {};
class DamagedSceneData : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedSceneData, EveryNumberHugeOrNegated) {
    const std::string file = GetParam();
    const fs::path work = WorkFolder(fs::path(file).stem().string());
    for (const Case& c : NumberCases(file)) Check(c, Play(c, work));
    fs::remove_all(work);
}

TEST_P(DamagedAssets, CutInvalidNotFiniteOrOfTheWrongType) {
    const std::string file = GetParam();
    const fs::path work = WorkFolder(fs::path(file).stem().string() + "-shape");
    for (const Case& c : ShapeCases(file)) Check(c, Play(c, work));
    fs::remove_all(work);
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Assets, DamagedAssets, ::testing::ValuesIn(DataFiles()), CaseName);
INSTANTIATE_TEST_SUITE_P(Assets, DamagedSceneData, ::testing::ValuesIn(SceneDataFiles()), CaseName);

// The shipped files themselves: every template the game has, built once in a running match (offscreen, so
// the drawn dressing is read too), reads every number of its data inside its field's range. A range drawn
// too narrow for a value in assets/ would otherwise surface only as a warning the day that item first
// appears in a match.
TEST(ShippedAssets, EveryTemplateReadsItsDataWithoutAWarning) {
    const fs::path work = WorkFolder("shipped");
    fs::create_directories(work / "data");
    const fs::path log = work / "log.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const ff::LaunchOptions o = ChildRun(work, log, true);
        int warnings = 100;
        {
            ff::ScopedLogCapture capture;
            ff::Engine engine(Flankfall::MakeGameContent());
            if (engine.Start(o).ok()) {
                for (int i = 0; i < 5; ++i) engine.Step();
                for (const std::string& name : engine.world().TemplateNames()) engine.world().Instantiate(name);
                for (int i = 0; i < 5; ++i) engine.Step();
                warnings = 0;
                for (const ff::ScopedLogCapture::Line& line : capture.lines()) {
                    if (line.text.find("scene data") == std::string::npos) continue;
                    std::fprintf(stderr, "%s\n", line.text.c_str());
                    ++warnings;
                }
                (void)engine.Finish();
            }
        }
        std::fflush(nullptr);
        ::_exit(warnings > 99 ? 99 : warnings);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "scene data warnings from the shipped assets:\n" << ReadText(log);
    fs::remove_all(work);
}

// The drawn game: the labels fit their text and the stage draws its dressing, from every number of the
// presentation and stage files at once made huge or not finite, and from a stage of 100,000 clouds.
TEST(DamagedAssetsDrawn, HugeNumbersAndLongListsDrawWithoutHanging) {
    std::vector<Case> cases;
    for (const std::string file : {"Scenes/Presentation.json", "Scenes/FlankfallStage.json"}) {
        const json root = json::parse(ReadText(SourceAssets() / file));
        std::vector<Leaf> leaves;
        FindNumbers(root, json::json_pointer(), "", leaves);
        for (const std::string number : {"2147483647", "1e999"}) {
            if (SANITIZED && number != "2147483647") continue;
            json copy = root;
            for (const Leaf& leaf : leaves) copy[leaf.at] = "@@";
            std::string text = copy.dump(2);
            for (size_t at; (at = text.find("\"@@\"")) != std::string::npos;) text.replace(at, 4, number);
            cases.push_back(Whole(file, text, "every number " + number, true));
        }
    }
    json stage = json::parse(ReadText(SourceAssets() / "Scenes/FlankfallStage.json"));
    json places = json::array();
    for (int i = 0; i < 100000; ++i) {
        places.push_back(float(i % 40 - 20));
        places.push_back(5.0f);
        places.push_back(float(i % 60));
    }
    stage["clouds"]["places"] = places;
    cases.push_back(Whole("Scenes/FlankfallStage.json", stage.dump(), "100,000 clouds", true));
    const fs::path work = WorkFolder("drawn");
    for (const Case& c : cases) Check(c, Play(c, work));
    fs::remove_all(work);
}

}  // namespace
