// The board rules and a whole match, timed:
//   CalcLocatable      the computer's evaluation of every cell on a mixed board
//   ReverseTileCall    one landing that closes eight runs: the claim and the start of the runs
//   ReverseTileFull    the same landing until its last flanked tile has rolled over (frames stepped)
//   HeadlessMatch      the real game, no video or audio, fixed step, the built-in player on Blue, from the
//                      scene load to the result, over eight seeds; reports frames per second of wall time and
//                      the real-time multiple (game seconds per wall second)

#include "match/FlankfallMaster.h"
#include "match/MatchTemplates.h"
#include "match/Tile.h"
#include "platform/app/Engine.h"
#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "scenes/GameContent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;

// A real board under a master whose own lifecycle is off.
ff::ServiceOptions BoardServices() {
    ff::ServiceOptions s;
    s.random = true;
    s.seed = 3;
    s.resources = s.physics = true;
    return s;
}

struct Board {
    ff::EngineServices services{BoardServices()};
    ff::World& world = services.world();
    FlankfallMaster* master = nullptr;

    Board() {
        Flankfall::RegisterMatchTemplates(world);
        master = &world.CreateObject("FlankfallMaster").AddComponent<FlankfallMaster>();
        master->SetEnabled(false);
        master->BuildBoard();
        world.Frame();
    }
    void Set(const char* const rows[7]) {
        for (size_t z = 0; z < 7; ++z) {
            for (size_t x = 0; x < 5; ++x) {
                const char c = rows[z][x];
                master->GetTileCell()[x][z].m_colorId = c == 'B' ? ColorId::Blue : c == 'R' ? ColorId::Red : ColorId::Neutral;
            }
        }
    }
};

// A landing by Red at (2, 3) closes a run in each of the eight directions.
const char* const EIGHT_RUNS[7] = {"RNRNR", "NRNRN", "RBBBR", "NBNBN", "RBBBR", "NRNRN", "RNRNR"};
const char* const MIXED[7] = {"BNRNB", "NRBNN", "RNNBR", "NBRNN", "BNNRB", "NRNBN", "RNBNR"};

void CalcLocatable(benchmark::State& state) {
    Board b;
    b.Set(MIXED);
    for (auto _ : state) benchmark::DoNotOptimize(b.master->CalcLocatable(ColorId::Red, 500.0f));
}
BENCHMARK(CalcLocatable);

void ReverseTileCall(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        state.PauseTiming();
        b.master->StopAllRoutines();
        b.Set(EIGHT_RUNS);
        state.ResumeTiming();
        benchmark::DoNotOptimize(b.master->ClaimCell(ColorId::Red, {2, 3}, nullptr));
    }
}
BENCHMARK(ReverseTileCall);

void ReverseTileFull(benchmark::State& state) {
    Board b;
    int frames = 0;
    for (auto _ : state) {
        b.Set(EIGHT_RUNS);
        b.master->ClaimCell(ColorId::Red, {2, 3}, nullptr);
        // the last of two cells per run turns at 0.7 s and rolls for 0.6 s
        for (int i = 0; i < 80; ++i, ++frames) b.world.Frame();
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(ReverseTileFull)->Unit(benchmark::kMillisecond);

// One whole autoplayed match per seed, seeds 1..8 in turn. realtime_x is game seconds over wall seconds of
// the frames (Engine::Step); with_start_x counts the engine start (scene load, sounds, templates) as well.
void HeadlessMatch(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ff-bench-match";
    constexpr int SEEDS = 8;
    uint64_t frames = 0;
    double seconds = 0.0, startSeconds = 0.0, gameSeconds = 0.0;
    int seed = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        ff::LaunchOptions o = ff::HeadlessLaunch(dir.string());
        o.skipLogo = true;
        o.seed = uint64_t(seed % SEEDS + 1);
        ++seed;
        o.autoplay = true;
        o.matches = 1;
        o.frames = 60 * 90;
        const auto begin = std::chrono::steady_clock::now();
        ff::Engine engine(Flankfall::MakeGameContent());
        if (const ff::Result<void> started = engine.Start(o); !started) {
            state.SkipWithError(started.error().c_str());
            break;
        }
        const uint64_t first = engine.world().time().frameCount();
        const auto start = std::chrono::steady_clock::now();
        while (engine.Step()) {
        }
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(end - start).count();
        startSeconds += std::chrono::duration<double>(start - begin).count();
        const uint64_t n = engine.world().time().frameCount() - first;
        frames += n;
        gameSeconds += double(n) * double(ff::Time::FIXED_DELTA);
        (void)engine.Finish();
    }
    std::filesystem::remove_all(dir);
    state.counters["frames_per_s"] = seconds > 0.0 ? double(frames) / seconds : 0.0;
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["realtime_x"] = seconds > 0.0 ? gameSeconds / seconds : 0.0;
    state.counters["with_start_x"] = gameSeconds / (seconds + startSeconds);
}
BENCHMARK(HeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(16);

}  // namespace

BENCHMARK_MAIN();
