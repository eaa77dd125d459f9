// The whole game at a fixed step and seed, touched by a script through the real input path: the match
// scene loads, the first tap starts the clock, throws go where the finger lets go, the match reaches its
// result, the dump reports it, and the tap on the result loads the next match.

#include "match/FlankfallMaster.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"
#include "tests/storage/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace fftest {
namespace {

std::vector<nlohmann::json> readLines(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// A tap at (x, y) top-left pixels on `frame`, lifted two frames later.
void tap(std::vector<ff::ScriptedTouch>& script, uint64_t frame, float x, float y) {
    script.push_back({frame, 0, ff::TouchPhase::Began, {x, y}});
    script.push_back({frame + 2, 0, ff::TouchPhase::Ended, {x, y}});
}

// A throw: touch low on the screen, drag up-screen by `dy` pixels over half a second, let go.
void drag(std::vector<ff::ScriptedTouch>& script, uint64_t frame, float dx, float dy) {
    const float x = 270.0f, y = 700.0f;
    script.push_back({frame, 0, ff::TouchPhase::Began, {x, y}});
    for (int i = 1; i <= 30; ++i) {
        const float t = float(i) / 30.0f;
        script.push_back({frame + uint64_t(i), 0, ff::TouchPhase::Moved, {x + dx * t, y - dy * t}});
    }
    script.push_back({frame + 31, 0, ff::TouchPhase::Ended, {x + dx, y - dy}});
}

TEST(MatchScene, AScriptedMatchPlaysToItsResultAndTheNextOneLoads) {
    Flankfall::FlankfallMaster::ResetRunCounters();
    TempFolder folder;
    ff::LaunchOptions o = ff::HeadlessLaunch(folder / "data");
    o.skipLogo = true;
    o.seed = 42;
    o.dumpFile = folder / "dump.jsonl";
    o.dumpEvery = 30;
    o.frames = 60 * 75;
    ff::Engine engine(Flankfall::MakeGameContent());
    const ff::Result<void> started = engine.Start(o);
    ASSERT_TRUE(started) << started.error();

    std::vector<ff::ScriptedTouch> script;
    tap(script, 150, 270, 480);  // the start gate
    for (uint64_t f = 300; f < 60 * 60; f += 150) drag(script, f, float((f / 150) % 5) * 30.0f - 60.0f, 160.0f);
    engine.world().Get<ff::Input>()->SetScript(script);

    // play until the result has been reported, then tap through it
    while (engine.session().matchesFinished() == 0 && engine.Step()) {
    }
    ASSERT_EQ(engine.session().matchesFinished(), 1u) << "no result within " << *o.frames << " frames";
    const uint64_t resultFrame = engine.world().time().frameCount();
    std::vector<ff::ScriptedTouch> leave;
    // a drag of the first script may still be held when the result comes: it is let go first
    leave.push_back({resultFrame + 1, 0, ff::TouchPhase::Ended, {270, 480}});
    tap(leave, resultFrame + 30, 270, 480);
    engine.world().Get<ff::Input>()->SetScript(leave);
    for (int i = 0; i < 150 && engine.Step(); ++i) {
    }
    const ff::Result<void> finished = engine.Finish();
    ASSERT_TRUE(finished) << finished.error();

    const std::vector<nlohmann::json> lines = readLines(o.dumpFile);
    ASSERT_GE(lines.size(), 3u);
    for (const char* key : {"mode", "playing", "timeLeft", "endReason", "winner", "board", "tileScore", "soldiers",
                            "winningCount", "opponent", "units", "markers", "items", "paused", "reviewRequests"}) {
        EXPECT_TRUE(lines.back().contains(key)) << key;
        EXPECT_FALSE(lines.back()[key].is_null()) << key;
    }
    // beside the state, the sizes of the physics world's tables (a long run watches them)
    const nlohmann::json& tables = lines.back()["engine"]["physics"];
    for (const char* key : {"colliders", "bodies", "joints", "ignoredPairs", "ignoredSlots", "touchingPairs",
                            "openTriggers", "openTriggerSlots", "roundShapes"}) {
        EXPECT_TRUE(tables.contains(key) && tables[key].is_number_unsigned()) << key;
    }
    EXPECT_GT(tables.value("colliders", 0), 35) << "the board's tiles at least";
    // and as the match scene's first step found them, before anything had touched
    const nlohmann::json& atStart = lines.back()["engine"]["physicsAtSceneStart"];
    for (auto it = tables.begin(); it != tables.end(); ++it) EXPECT_TRUE(atStart.contains(it.key())) << it.key();
    EXPECT_GT(atStart.value("colliders", 0), 0);
    EXPECT_EQ(atStart.value("touchingPairs", 1), 0);
    EXPECT_EQ(atStart.value("openTriggers", 1), 0);
#ifdef __linux__
    // the process's memory: now, at its most, and as the scene began
    const nlohmann::json& memory = lines.back()["engine"]["memory"];
    EXPECT_GT(memory.value("residentKiB", 0), 0);
    EXPECT_GE(memory.value("residentPeakKiB", 0), memory.value("residentKiB", 0));
    EXPECT_GT(lines.back()["engine"]["memoryAtSceneStart"].value("residentKiB", 0), 0);
#endif

    // the last line of the result, once its bookkeeping is done
    const auto result = std::find_if(lines.rbegin(), lines.rend(), [](const auto& l) { return l["mode"] == "Result"; });
    ASSERT_NE(result, lines.rend());
    const auto& r = *result;
    EXPECT_NE(r["endReason"], "None");
    const int blue = r["tileScore"][0], red = r["tileScore"][1];
    if (r["endReason"] == "TimeUp") {
        EXPECT_EQ(r["winner"], blue > red ? "Blue" : red > blue ? "Red" : "Neutral");
        EXPECT_LE(r["timeLeft"].get<float>(), 0.0f);
    }
    if (r["endReason"] == "NoTiles") {
        EXPECT_EQ(r["winner"], blue == 0 ? "Red" : "Blue");
    }
    EXPECT_EQ(r["winningCount"], r["winner"] == "Blue" ? 1 : 0);

    // during play the clock ran down and the board was read from the rules
    const auto playing = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l["playing"] == true; });
    ASSERT_NE(playing, lines.end());
    EXPECT_LT((*playing)["timeLeft"].get<float>(), 60.0f);
    EXPECT_EQ((*playing)["board"].size(), 7u);
    // the scripted throws landed: Blue held more than its two starting tiles at some point of play
    int mostBlue = 0;
    for (const auto& l : lines) {
        if (l["playing"] == true) mostBlue = std::max(mostBlue, l["tileScore"][0].get<int>());
    }
    EXPECT_GT(mostBlue, 2);

    // the tap on the result loaded a fresh match
    EXPECT_EQ(lines.back()["scene"], "Flankfall");
    EXPECT_NE(lines.back()["mode"], "Result");
    EXPECT_EQ(lines.back()["playing"], false);
}

}  // namespace
}  // namespace fftest
