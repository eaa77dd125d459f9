#pragma once
// The launch options of a headless run: no window and no sound, every frame exactly 1/60 s of game time, on
// the data folder given. What the tests, benchmarks and tools start the whole game with; each adds its own
// seed, limits and files (and --skip-logo when it starts in the match).

#include "platform/app/CommandLine.h"

#include <string>
#include <utility>

namespace ff {

inline LaunchOptions HeadlessLaunch(std::string dataDir, VideoMode video = VideoMode::None) {
    LaunchOptions o;
    o.video = video;
    o.videoGiven = true;
    o.audio = AudioMode::None;
    o.fixedStep = true;
    o.dataDir = std::move(dataDir);
    return o;
}

}  // namespace ff
