// Whole matches through the game's executable, headless, at the fixed step: a seeded autoplayed match
// ends on a known state hash, its --record file replayed with --input (no autoplayer, no --seed: the
// file carries it) writes the same dump, line for line, and a replay of an altered file says where it
// parted.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ff {
namespace {

namespace fs = std::filesystem;

// The final state of the match below. A change that alters how a match plays (rules, physics, timing,
// the autoplayer, the scene data) moves it: check that the change means to, then take the new value
// from the failure message.
constexpr std::string_view SEED_27_MATCH_FINAL_HASH = "46fa19564c43fc59";

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("ff-replay-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Each run is its own process, as a player's would be: the win count and the soldiers' serial numbers
// live across matches inside one.
fs::path gameExecutable() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "flankfall";
}

struct Played {
    int status = -1;
    std::vector<std::string> dump;  // one state line per frame, then the result's and the exit's
    std::string log;                // what the run wrote to stdout and stderr
    std::string finalHash() const {
        if (dump.empty()) return "no dump";
        return nlohmann::json::parse(dump.back()).value("stateHash", "none");
    }
};

Played play(const TempDir& dir, const std::string& name, const std::string& switches) {
    const std::string data = dir / (name + "-data"), dump = dir / (name + ".jsonl");
    fs::create_directories(data);
    // a match that never ends stops at the frame limit instead of hanging the suite
    const std::string command = gameExecutable().string() +
                                " --skip-logo --video none --audio none --matches 1 --frames 7200 --dump-every 1"
                                " --dump '" + dump + "' --data-dir '" + data + "' " + switches + " > '" +
                                (dir / (name + ".log")) + "' 2>&1";
    Played out;
    out.status = std::system(command.c_str());
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);) out.dump.push_back(line);
    std::ifstream log(dir / (name + ".log"));
    out.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return out;
}

TEST(MatchReplay, SeededMatchEndsOnItsKnownHashAndItsRecordingReplaysEveryFrame) {
    TempDir dir;
    ASSERT_TRUE(fs::exists(gameExecutable())) << gameExecutable() << " is not built";
    const std::string touches = dir / "touches.json";
    const Played recorded = play(dir, "recorded", "--autoplay --seed 27 --record '" + touches + "'");
    ASSERT_EQ(recorded.status, 0);
    ASSERT_GT(recorded.dump.size(), 600u) << "a dump line per frame of a whole match";
    ASSERT_EQ(nlohmann::json::parse(recorded.dump.back())["mode"], "Result") << "the match did not reach its result";
    EXPECT_EQ(recorded.finalHash(), SEED_27_MATCH_FINAL_HASH) << "after " << recorded.dump.size() << " dump lines";

    const Played replayed = play(dir, "replayed", "--input '" + touches + "'");
    ASSERT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.finalHash(), recorded.finalHash());
    EXPECT_EQ(replayed.log.find("warning"), std::string::npos) << replayed.log;

    const std::vector<std::string>& a = recorded.dump;
    const std::vector<std::string>& b = replayed.dump;
    EXPECT_EQ(a.size(), b.size());
    // the engine's bookkeeping (the process's memory among it) is no part of the state a replay repeats
    auto state = [](const std::string& line) {
        nlohmann::json j = nlohmann::json::parse(line);
        j.erase("engine");
        return j;
    };
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] == b[i]) continue;
        const nlohmann::json x = state(a[i]), y = state(b[i]);
        if (x == y) continue;
        std::string fields;
        for (auto it = x.begin(); it != x.end(); ++it) {
            if (it.key() != "stateHash" && y.value(it.key(), nlohmann::json()) != it.value()) fields += " " + it.key();
        }
        ADD_FAILURE() << "the replay parts from the recording at dump line " << i << " (frame " << x["frame"]
                      << "): hash " << x["stateHash"] << " recorded, " << y["stateHash"] << " replayed; differing:"
                      << fields;
        break;
    }

    // a drag three pixels off (each of its moves, as the aim follows the finger to the release): the replay
    // says in which second it parted from the recording
    nlohmann::json file = nlohmann::json::parse(std::ifstream(touches));
    uint64_t changedFrame = 0;
    for (nlohmann::json& t : file["touches"]) {
        if (changedFrame && t["phase"] == "ended") break;
        if (t["phase"] != "moved") continue;
        t["x"] = t["x"].get<double>() + 3.0;
        if (!changedFrame) changedFrame = t["frame"].get<uint64_t>();
    }
    ASSERT_GT(changedFrame, 0u) << "the autoplayer dragged";
    const std::string changed = dir / "changed.json";
    std::ofstream(changed) << file.dump();
    const Played parted = play(dir, "parted", "--input '" + changed + "' --frames " + std::to_string(changedFrame + 240));
    const size_t at = parted.log.find("parted from the recording at frame ");
    ASSERT_NE(at, std::string::npos) << parted.log;
    const uint64_t partedFrame = std::stoull(parted.log.substr(at + 35));
    EXPECT_GT(partedFrame, changedFrame);
    EXPECT_LE(partedFrame, changedFrame + 240);
}

}  // namespace
}  // namespace ff
