// The peak-load match frame: the real game with as many soldiers as the most a match was seen to hold (87
// living, over the 3,000 soaked matches; scripts/soak prints the figure), sprung from tiles once play has
// begun on top of the starting ones, the built-in player on Blue and the computer on Red, fixed step.
// Prints, over 300 frames, the main thread's CPU time per frame, median and p99, first with no video
// (simulation only: the whole frame) and then drawing offscreen, where the frame is timed from its start
// to the end of its render phase: simulation, the scene and UI passes and every draw call submitted, with
// the driver's own work on this thread inside those calls, but not the present (the flush that hands the
// frame to llvmpipe's rasteriser threads) nor the rasterising. Wall times are printed beside.

#include "../MatchInPlay.h"

#include "match/FlankfallMaster.h"
#include "platform/app/Engine.h"
#include "platform/app/Session.h"
#include "platform/math/Rotation.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"
#include "units/Soldier.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;

constexpr int PEAK_SOLDIERS = 87;
constexpr int WARM_UP_FRAMES = 30;
constexpr int TIMED_FRAMES = 300;

double g_renderDoneCpu = 0.0;  // thread CPU seconds at the end of the last render phase
double g_renderDoneWall = 0.0;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

int LivingSoldiers(FlankfallMaster& master) {
    int n = 0;
    for (ColorId team : {ColorId::Blue, ColorId::Red}) {
        for (const auto& s : master.GetSoldierList(team)) n += (s && s->IsAlive()) ? 1 : 0;
    }
    return n;
}

bool RunCase(const char* label, ff::VideoMode video, int width = 540, int height = 960) {
    ff::Engine engine(Flankfall::MakeGameContent());
    ff::bench::MatchRun run;
    run.video = video;
    run.width = width;
    run.height = height;
    run.dataFolder = "ff-bench-soldiers";
    FlankfallMaster* master = ff::bench::StartMatchInPlay(engine, run, label);
    if (!master) return false;
    // up to the peak, alternating sides, spread over the board
    const int extra = std::max(0, PEAK_SOLDIERS - LivingSoldiers(*master));
    for (int i = 0; i < extra; ++i) {
        const int x = (i * 3) % FlankfallMaster::GAME_FIELD_CELL_X;
        const int z = (i * 5 + i / 5) % FlankfallMaster::GAME_FIELD_CELL_Z;
        const ColorId team = i % 2 ? ColorId::Red : ColorId::Blue;
        const ff::Vec3 p = FlankfallMaster::GetTileLocation(x, z) + ff::Vec3(0.3f * float(i % 3) - 0.3f, -2.0f, 0.0f);
        master->PopupNewSoldierFromTile(team, p, ff::AngleAxis(team == ColorId::Red ? 180.0f : 0.0f, {0, 1, 0}));
    }
    const bool drawing = video != ff::VideoMode::None;
    if (drawing) {
        // registered after the renderer's own hook, so it runs once the frame's draws are submitted
        engine.world().AddPhaseHook(ff::FramePhase::Render, [] {
            g_renderDoneCpu = ThreadCpuSeconds();
            g_renderDoneWall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        });
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.Step();
    const int before = LivingSoldiers(*master);
    int least = before, most = before;

    std::vector<double> cpu, wall;
    cpu.reserve(TIMED_FRAMES);
    wall.reserve(TIMED_FRAMES);
    for (int i = 0; i < TIMED_FRAMES; ++i) {
        const double c0 = ThreadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        const bool more = engine.Step();
        if (drawing) {
            wall.push_back(g_renderDoneWall - std::chrono::duration<double>(w0.time_since_epoch()).count());
            cpu.push_back(g_renderDoneCpu - c0);
        } else {
            wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count());
            cpu.push_back(ThreadCpuSeconds() - c0);
        }
        if (!more || FlankfallMaster::Instance() != master) break;
        const int n = LivingSoldiers(*master);
        least = std::min(least, n);
        most = std::max(most, n);
    }
    const int after = FlankfallMaster::Instance() == master ? LivingSoldiers(*master) : 0;
    std::printf("%-28s frames %4zu  soldiers %d -> %d (%d..%d)  main-thread cpu ms: median %.3f p99 %.3f  wall ms: median "
                "%.3f p99 %.3f\n",
                label, cpu.size(), before, after, least, most, Percentile(cpu, 0.5) * 1e3, Percentile(cpu, 0.99) * 1e3,
                Percentile(wall, 0.5) * 1e3, Percentile(wall, 0.99) * 1e3);
    ff::bench::FinishMatchRun(engine, run);
    return true;
}

}  // namespace

int main() {
    const bool a = RunCase("simulation only", ff::VideoMode::None);
    const bool b = RunCase("to the end of render submit", ff::VideoMode::Offscreen);
    // the same at a postage-stamp size: what is left is the work per draw, ours and the driver's vertex side
    const bool c = RunCase("  the same at 68 x 120", ff::VideoMode::Offscreen, 68, 120);
    return a && b && c ? 0 : 1;
}
