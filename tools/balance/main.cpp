// The balance tool: plays N seeded headless matches of the autoplayer against each opponent of the ladder
// and prints one row per opponent, so the ladder's difficulty is measured rather than guessed.
//
//   build/tools/balance [--matches N] [--skill S] [--seed S] [--opponent I]
//
// Each match is a fresh engine with seed (seed + 1000 x opponent + match), so any row can be replayed.
#include "tools/balance/HeadlessMatch.h"

#include "platform/app/EngineServices.h"

#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using Flankfall::ColorId;
using EndReason = Flankfall::FlankfallMaster::EndReason;

// Settings of one run. parse guarantees at least one match and a skill within 0..1; an empty
// opponent means the whole ladder.
struct Options {
    int matches = 10;
    float skill = 0.5f;
    uint64_t seed = 1;
    std::optional<int> opponent;
};

// Reads switches in pairs, with ++i consuming the value. A known switch in last place has no value
// and so ends in the usage message, like an unknown one. On false the reason is already printed
// and main exits with 2.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        try {
            if (a == "--matches" && hasValue) {
                o.matches = std::stoi(argv[++i]);
            } else if (a == "--skill" && hasValue) {
                o.skill = std::stof(argv[++i]);
            } else if (a == "--seed" && hasValue) {
                o.seed = std::stoull(argv[++i]);
            } else if (a == "--opponent" && hasValue) {
                o.opponent = std::stoi(argv[++i]);
            } else {
                std::cerr << "balance: unknown or incomplete switch '" << a
                          << "'\nusage: balance [--matches N] [--skill 0..1] [--seed S] [--opponent I]\n";
                return false;
            }
        } catch (const std::exception&) {
            // i was advanced before the conversion threw, so argv[i] is the bad value and a is
            // still its switch. Numbers too large for their type arrive here too.
            std::cerr << "balance: '" << argv[i] << "' is not a number for " << a << '\n';
            return false;
        }
    }
    if (o.matches < 1 || o.skill < 0.0f || o.skill > 1.0f) {
        std::cerr << "balance: --matches must be at least 1 and --skill within 0..1\n";
        return false;
    }
    return true;
}

// The names serve as keys of the reasons map in main, so they also set the order of the reasons
// within a row.
const char* reasonName(EndReason r) {
    switch (r) {
        case EndReason::TimeUp: return "TimeUp";
        case EndReason::NoSoldier: return "NoSoldier";
        case EndReason::NoTiles: return "NoTiles";
        case EndReason::None: break;
    }
    return "None";
}

}  // namespace

// Exit codes: 0 after a full run, 1 when an engine does not start, 2 for bad arguments.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's save folder; the
    // matches of one run share it.
    const fs::path dataDir = fs::temp_directory_path() / ("flankfall-balance-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);

    // the ladder's length, from the real file
    int ladderSize = 1;
    {
        // These services live only inside this block and are gone before the first match starts
        // its own engine.
        ff::ServiceOptions options;
        options.resources = true;
        ff::EngineServices services(options);
        ladderSize = int(Flankfall::LoadOpponentsData(services.world()).data.size());
    }
    std::vector<int> opponents;
    // A chosen opponent replaces the ladder, and its index is printed as given.
    if (o.opponent) opponents.push_back(*o.opponent);
    else
        for (int i = 0; i < ladderSize; ++i) opponents.push_back(i);

    // The cast is for %llu, since uint64_t is a different type on some platforms.
    std::printf("autoplayer skill %.2f, %d matches per opponent, seed %llu\n", double(o.skill), o.matches,
                static_cast<unsigned long long>(o.seed));
    // The column widths repeat those of the row format below; change both together.
    std::printf("%-3s %-20s %5s %5s %5s %7s %7s %7s %7s %7s  %s\n", "#", "opponent", "Blue", "Red", "draw",
                "tilesB", "tilesR", "endSec", "throwB", "throwR", "end reasons");
    const auto start = std::chrono::steady_clock::now();
    int played = 0;
    for (int index : opponents) {
        int wins[3] = {0, 0, 0}, unfinished = 0;
        double tilesB = 0, tilesR = 0, seconds = 0, throwsB = 0, throwsR = 0;
        std::map<std::string, int> reasons;
        std::string name;
        for (int m = 0; m < o.matches; ++m) {
            Flankfall::Balance::MatchSetup setup;
            setup.opponentIndex = index;
            setup.skill = o.skill;
            // With seed 1, opponent 2 and match 3 this gives 1 + 2003 = 2004. To replay that match
            // alone, pass --opponent 2 --seed 4 --matches 1, which again gives 4 + 2000 = 2004.
            setup.seed = o.seed + uint64_t(1000 * index + m);
            setup.dataDir = dataDir.string();
            const Flankfall::Balance::MatchOutcome r = Flankfall::Balance::PlayHeadlessMatch(setup);
            ++played;
            // A failed start ends the whole run instead of counting as an unfinished match.
            if (!r.error.empty()) {
                std::cerr << "balance: " << r.error << '\n';
                return 1;
            }
            // An unfinished match has no result to add, so it stays out of the wins, sums and
            // reasons.
            if (!r.finished) {
                ++unfinished;
                continue;
            }
            name = r.opponentName;
            // Slots 0 and 1 are printed as Blue and Red; a winner with any higher index lands in
            // slot 2, the draws.
            ++wins[std::min(2, Flankfall::Index(r.winner))];
            tilesB += r.blueTiles, tilesR += r.redTiles, seconds += r.playSeconds;
            throwsB += r.blueThrows, throwsR += r.redThrows;
            ++reasons[reasonName(r.endReason)];
        }
        // Averages cover finished matches only: 10 played with 3 unfinished divides by 7. With
        // none finished the divisor is 1 and the averages print as 0.0.
        const int done = std::max(1, o.matches - unfinished);
        std::string reasonText;
        for (const auto& [reason, count] : reasons) reasonText += reason + " " + std::to_string(count) + "  ";
        if (unfinished) reasonText += "unfinished " + std::to_string(unfinished);
        std::printf("%-3d %-20s %5d %5d %5d %7.1f %7.1f %7.1f %7.1f %7.1f  %s\n", index, name.c_str(), wins[0],
                    wins[1], wins[2], tilesB / done, tilesR / done, seconds / done, throwsB / done, throwsR / done,
                    reasonText.c_str());
        // Shows each row as soon as its opponent is done, even when the output goes to a pipe or
        // file and is buffered.
        std::fflush(stdout);
    }
    // Covers engine start and shutdown as well as play, and played includes unfinished matches, so
    // the rate is for whole matches.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d matches in %.1f s: %.2f matches per second\n", played, elapsed, played / elapsed);
    std::error_code ec;
    // With the error code overload a failed cleanup does not throw, and the finished run still
    // returns 0.
    fs::remove_all(dataDir, ec);
    return 0;
}
