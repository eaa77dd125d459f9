// The peak-load match frame: the real game with as many soldiers as the most a match was seen to hold (95
// living, over the 4,000 soaked matches; scripts/soak prints the figure), sprung from tiles once play has
// begun on top of the starting ones, the built-in player on Blue and the computer on Red, fixed step.
// Over 300 frames it prints the main thread's CPU time per frame, median and p99:
//  - "simulation only": no video, the whole frame.
//  - "llvmpipe ...": drawing offscreen on Mesa's software GL. The frame is timed from its start to the end
//    of its render phase (simulation, the scene and UI passes, every draw call submitted), and the render
//    phase alone beside it. Inside the draw calls llvmpipe runs, on this thread, the vertex shaders, the
//    clipping and the binning of every triangle: work a phone's GPU does, not its CPU. Not timed: the
//    present and the rasterising on llvmpipe's own threads (the wall times printed beside include waits
//    for them).
//  - "GL frontend, no rasteriser": the same frames with Mesa's no-op back end (GALLIUM_NOOP=1), run in a
//    child process of this benchmark. Timed: our gathering, batching and uploads and every GL call through
//    Mesa's whole frontend (state, validation, shader variants, uniform and buffer uploads into driver
//    memory); not timed: any vertex or pixel work, which that back end drops. This is the part a phone's
//    driver also spends on the CPU, give or take its own command building. The threaded gallium context
//    is turned off (GALLIUM_THREAD=0) so that all of it runs on the timed thread.
// Each line also gives the renderer's draw calls (shadow + scene + UI) and triangles of a median frame.
// `soldiers <case>` runs one case only: sim, llvmpipe, small, noop.

#include "../MatchInPlay.h"

#include "match/FlankfallMaster.h"
#include "platform/app/Engine.h"
#include "platform/app/Session.h"
#include "platform/math/Rotation.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"
#include "units/Soldier.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;

constexpr int PEAK_SOLDIERS = 95;
constexpr int WARM_UP_FRAMES = 30;
constexpr int TIMED_FRAMES = 300;

double g_renderStartCpu = 0.0;  // thread CPU seconds at the start and the end of the last render phase
double g_renderDoneCpu = 0.0;
double g_renderDoneWall = 0.0;
ff::RenderStats g_stats;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

template <typename T>
T Percentile(std::vector<T> v, double p) {
    if (v.empty()) return T{};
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
        // the last of the late-update hooks: the render phase starts right after it
        engine.world().AddPhaseHook(ff::FramePhase::LateUpdate, [] { g_renderStartCpu = ThreadCpuSeconds(); });
        // registered after the renderer's own hook, so it runs once the frame's draws are submitted
        ff::World* world = &engine.world();
        engine.world().AddPhaseHook(ff::FramePhase::Render, [world] {
            g_renderDoneCpu = ThreadCpuSeconds();
            g_renderDoneWall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            if (const ff::Renderer* r = world->Get<ff::Renderer>()) g_stats = r->lastFrameStats();
        });
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.Step();
    const int before = LivingSoldiers(*master);
    int least = before, most = before;

    std::vector<double> cpu, render, wall;
    std::vector<int> shadowDraws, sceneDraws, uiDraws, triangles;
    for (int i = 0; i < TIMED_FRAMES; ++i) {
        const double c0 = ThreadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        const bool more = engine.Step();
        if (drawing) {
            wall.push_back(g_renderDoneWall - std::chrono::duration<double>(w0.time_since_epoch()).count());
            cpu.push_back(g_renderDoneCpu - c0);
            render.push_back(g_renderDoneCpu - g_renderStartCpu);
            shadowDraws.push_back(g_stats.shadowDrawCalls);
            sceneDraws.push_back(g_stats.sceneDrawCalls);
            uiDraws.push_back(g_stats.uiDrawCalls);
            triangles.push_back(g_stats.triangles);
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
    std::printf("%-34s frames %4zu  soldiers %d -> %d (%d..%d)  main-thread cpu ms: median %.3f p99 %.3f", label,
                cpu.size(), before, after, least, most, Percentile(cpu, 0.5) * 1e3, Percentile(cpu, 0.99) * 1e3);
    if (drawing) {
        std::printf("  (render phase median %.3f p99 %.3f)  draws %d+%d+%d  triangles %d",
                    Percentile(render, 0.5) * 1e3, Percentile(render, 0.99) * 1e3, Percentile(shadowDraws, 0.5),
                    Percentile(sceneDraws, 0.5), Percentile(uiDraws, 0.5), Percentile(triangles, 0.5));
    }
    std::printf("  wall ms: median %.3f p99 %.3f\n", Percentile(wall, 0.5) * 1e3, Percentile(wall, 0.99) * 1e3);
    std::fflush(stdout);
    ff::bench::FinishMatchRun(engine, run);
    return true;
}

// Mesa reads GALLIUM_NOOP once per process, when it makes its first screen: the case runs in a child.
bool RunNoopChild(const char* self) {
    std::vector<std::string> env = {"GALLIUM_NOOP=1", "GALLIUM_THREAD=0"};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "GALLIUM_NOOP=", 13) != 0 && std::strncmp(*e, "GALLIUM_THREAD=", 15) != 0)
            env.push_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = self, which = "noop-child";
    char* argv[] = {program.data(), which.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) {
        std::printf("GL frontend, no rasteriser: cannot start the child\n");
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("GL frontend, no rasteriser: the child failed (status %d)\n", status);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char* name) { return only.empty() || only == name; };
    bool ok = true;
    if (wanted("sim")) ok &= RunCase("simulation only", ff::VideoMode::None);
    if (wanted("llvmpipe")) ok &= RunCase("llvmpipe, to the end of render submit", ff::VideoMode::Offscreen);
    // the same at a postage-stamp size: what is left is the work per draw and per vertex, ours and llvmpipe's
    if (wanted("small")) ok &= RunCase("  the same at 68 x 120", ff::VideoMode::Offscreen, 68, 120);
    if (only == "noop-child")
        ok &= RunCase("GL frontend, no rasteriser", ff::VideoMode::Offscreen);
    else if (wanted("noop"))
        ok &= RunNoopChild(argv[0]);
    return ok ? 0 : 1;
}
