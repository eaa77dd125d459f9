// The computer opponent's cost: one evaluation of a full board (CalcLocatable), the ranking and pick on
// top of it, and whole headless autoplayed matches per second (what the balance tool spends its time on).
#include "launch/EnemyAI.h"
#include "match/FlankfallMaster.h"
#include "platform/random/Random.h"
#include "platform/scene/World.h"
#include "tools/balance/HeadlessMatch.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using Flankfall::ColorId;
using Flankfall::EnemyAI;
using Flankfall::FlankfallMaster;

// A mid-match board: a third each Blue, Red and unclaimed, mixed so most lines flank something.
struct MidMatchBoard {
    ff::World world;
    FlankfallMaster* master = nullptr;
    MidMatchBoard() {
        master = &world.CreateObject("FlankfallMaster").AddComponent<FlankfallMaster>();
        ff::Random random(42);
        for (auto& column : master->GetTileCell())
            for (auto& cell : column) cell.m_colorId = ColorId(random.Range(0, 3));
    }
};

void BM_CalcLocatable(benchmark::State& state) {
    MidMatchBoard board;
    for (auto _ : state) {
        auto list = board.master->CalcLocatable(ColorId::Red, 750.0f);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_CalcLocatable);

void BM_ChooseTarget(benchmark::State& state) {
    MidMatchBoard board;
    ff::Random random(7);
    for (auto _ : state) {
        auto list = board.master->CalcLocatable(ColorId::Red, 750.0f);
        EnemyAI::RankCandidates(list, random);
        benchmark::DoNotOptimize(EnemyAI::ChooseTarget(list, 17, random));
    }
}
BENCHMARK(BM_ChooseTarget);

void BM_HeadlessMatch(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("flankfall-bench-opponent-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    uint64_t seed = 1;
    int64_t frames = 0;
    for (auto _ : state) {
        Flankfall::Balance::MatchSetup setup;
        setup.opponentIndex = int(seed % 7);
        setup.seed = seed++;
        setup.dataDir = dir.string();
        const auto outcome = Flankfall::Balance::PlayHeadlessMatch(setup);
        frames += int64_t(outcome.frames);
    }
    state.counters["matches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/match"] = double(frames) / double(std::max<int64_t>(1, state.iterations()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
