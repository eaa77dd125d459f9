#pragma once
// For benchmarks of a running match: the real game started headless or offscreen at the fixed step, with
// the built-in player on Blue, stepped until play has begun.

#include "match/FlankfallMaster.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "scenes/GameContent.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace ff::bench {

struct MatchRun {
    VideoMode video = VideoMode::None;
    int width = 540;
    int height = 960;
    uint64_t seed = 11;
    uint64_t frames = 60 * 60;  // the run's frame limit
    const char* dataFolder = "ff-bench";  // under the temp folder, emptied first
};

/// Starts `engine` for `run` and steps it until the match is in play (at most 20 s of game time). Returns
/// the master, or null after printing why (`label` first).
inline Flankfall::FlankfallMaster* StartMatchInPlay(Engine& engine, const MatchRun& run, const char* label) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / run.dataFolder;
    std::filesystem::remove_all(dir);
    LaunchOptions o = HeadlessLaunch(dir.string(), run.video);
    o.screenWidth = run.width;
    o.screenHeight = run.height;
    o.skipLogo = true;
    o.seed = run.seed;
    o.autoplay = true;
    o.frames = run.frames;
    if (const Result<void> started = engine.Start(o); !started) {
        std::printf("%s: cannot start: %s\n", label, started.error().c_str());
        return nullptr;
    }
    Flankfall::FlankfallMaster* master = nullptr;
    for (int i = 0; i < 60 * 20 && engine.Step(); ++i) {
        master = Flankfall::FlankfallMaster::Instance();
        if (master && master->IsGamePlaying()) return master;
    }
    std::printf("%s: play never began\n", label);
    return nullptr;
}

/// Ends the run the way a player's quit would, and removes its data folder.
inline void FinishMatchRun(Engine& engine, const MatchRun& run) {
    (void)engine.Finish();
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / run.dataFolder);
}

}  // namespace ff::bench
