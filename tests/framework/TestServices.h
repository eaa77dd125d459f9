#pragma once
// The engine services the test worlds ask for, stepped at the fixed 1/60 s (see platform/app/EngineServices.h).

#include "platform/app/EngineServices.h"

#include <cstdint>
#include <string>

namespace fftest {

/// The rules' own: seeded random streams, resources and Bullet, with or without the animation system.
inline ff::ServiceOptions RulesServices(uint64_t seed, bool animation) {
    ff::ServiceOptions s;
    s.random = true;
    s.seed = seed;
    s.resources = s.physics = true;
    s.animation = animation;
    return s;
}

/// A match's without sound or pictures: the rules' (no animation), an English 540 x 960 screen with input,
/// launch options, and a data folder with analytics and the store's review service.
inline ff::ServiceOptions MatchServices(const std::string& dataDir, uint64_t seed) {
    ff::ServiceOptions s = RulesServices(seed, /*animation=*/false);
    s.screen = true;
    s.language = "English";
    s.session = ff::LaunchOptions{};
    s.dataFolder = ff::DataFolder(dataDir);
    s.analytics = s.storeReview = true;
    s.input = true;
    return s;
}

}  // namespace fftest
