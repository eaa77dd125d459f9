// Heap allocations per frame of a running match: the real game, the built-in player on Blue and the
// computer on Red, fixed step, no dump. Once play has run for a while, every operator new and malloc (the
// engine's, the game's and Bullet's) is counted over a stretch of frames, first with no video and then
// drawing offscreen (the HUD's text, the canvas and the render submit included). Prints allocations per
// frame and the frames that allocated, over all frames and over the quiet ones: frames in which, as in the
// frame before, no object, component or physics body was made or removed (a soldier sprung from a tile, a
// ragdoll, a corpse settling into one body, a burst of sparks allocate by nature; everything else a frame
// does should not).
//   steady [--trace]   with --trace, the no-video runs only and the call stacks that allocated in quiet
//                      frames, most frequent first
//   steady --trace-video   the offscreen run only, with the call stacks of operator new in quiet frames
//   steady [--trace] --seeds A..B [--frames N]   no video only, seeds A to B, counting N frames each (1200)
#include "../arena/AllocationCounter.h"

#include "../MatchInPlay.h"

#include "match/FlankfallMaster.h"
#include "platform/app/Engine.h"
#include "platform/app/Session.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Flankfall::FlankfallMaster;

constexpr int WARM_UP_SECONDS = 12;
constexpr int COUNTED_FRAMES = 1200;
// drawing on llvmpipe is slow: a shorter stretch
constexpr int VIDEO_WARM_UP_SECONDS = 8;
constexpr int VIDEO_COUNTED_FRAMES = 240;

// --trace: call stacks kept in a fixed table, so recording one allocates nothing
constexpr int DEPTH = 14;
constexpr int STACKS = 4096;
struct Stack {
    void* frames[DEPTH];
    int depth = 0;
    long count = 0;
};
Stack g_stacks[STACKS];
int g_stackCount = 0;
// the frame's stacks, counted only if the frame turns out quiet
constexpr int PENDING = 8192;
int g_pending[PENDING];
int g_pendingCount = 0;
bool g_inHook = false;

void RecordStack() {
    if (g_inHook) return;
    g_inHook = true;
    void* frames[DEPTH + 2];
    const int n = backtrace(frames, DEPTH + 2) - 2;  // without this hook and the counter
    if (n > 0) {
        int i = 0;
        for (; i < g_stackCount; ++i) {
            if (g_stacks[i].depth == n && std::memcmp(g_stacks[i].frames, frames + 2, sizeof(void*) * size_t(n)) == 0) break;
        }
        if (i == g_stackCount && g_stackCount < STACKS) {
            std::memcpy(g_stacks[i].frames, frames + 2, sizeof(void*) * size_t(n));
            g_stacks[i].depth = n;
            ++g_stackCount;
        }
        if (i < STACKS && g_pendingCount < PENDING) g_pending[g_pendingCount++] = i;
    }
    g_inHook = false;
}

bool RunCase(const char* label, ff::VideoMode video, uint64_t seed, int warmUpSeconds, int countedFrames, bool trace,
             bool traceNewOnly = false) {
    ff::Engine engine(Flankfall::MakeGameContent());
    ff::bench::MatchRun run;
    run.video = video;
    run.seed = seed;
    run.frames = 60 * 90;
    run.dataFolder = "ff-bench-steady";
    FlankfallMaster* master = ff::bench::StartMatchInPlay(engine, run, label);
    if (!master) return false;
    for (int i = 0; i < 60 * warmUpSeconds; ++i) engine.Step();

    if (trace && !traceNewOnly) ff::bench::OnEachAllocation(&RecordStack);
    if (trace && traceNewOnly) ff::bench::OnEachNew(&RecordStack);
    long total = 0, quietTotal = 0, quietNew = 0;
    const long newBefore = ff::bench::NewCount();
    int frames = 0, allocating = 0, quiet = 0, quietAllocating = 0;
    ff::World& world = engine.world();
    const ff::PhysicsWorld* physics = world.Get<ff::PhysicsWorld>();
    auto bodyCount = [physics] { return physics ? physics->bodyCount() : 0; };
    bool lastChanged = true;
    for (; frames < countedFrames; ++frames) {
        if (FlankfallMaster::Instance() != master || !master->IsGamePlaying()) break;
        const size_t objects = world.objectCount(), components = world.componentCount();
        const size_t bodies = bodyCount();
        const uint64_t made = world.madeCount();
        const long before = ff::bench::AllocationCount(), newsBefore = ff::bench::NewCount();
        g_pendingCount = 0;
        ff::bench::CountAllocations(true);
        const bool more = engine.Step();
        ff::bench::CountAllocations(false);
        const long n = ff::bench::AllocationCount() - before;
        total += n;
        allocating += n > 0 ? 1 : 0;
        // a quiet frame makes and removes nothing: what it allocates is the steady cost of a frame
        // (and neither did the frame before: what is made starts, and joins the physics, in the next frame)
        // (the counts alone miss a frame that makes one effect as another goes)
        // (and the frame that ends play is not one of play: the result shows, and the record is saved)
        const bool ended = FlankfallMaster::Instance() != master || !master->IsGamePlaying();
        const bool changed = world.objectCount() != objects || world.componentCount() != components ||
                             world.madeCount() != made || bodyCount() != bodies || ended;
        const bool wasChanged = std::exchange(lastChanged, changed);
        if (!changed && !wasChanged) {
            ++quiet;
            quietTotal += n;
            quietNew += ff::bench::NewCount() - newsBefore;
            quietAllocating += n > 0 ? 1 : 0;
            for (int k = 0; k < g_pendingCount; ++k) ++g_stacks[g_pending[k]].count;
        }
        if (!more) break;
    }
    ff::bench::OnEachAllocation(nullptr);
    ff::bench::OnEachNew(nullptr);
    const long news = ff::bench::NewCount() - newBefore;
    std::printf("%-16s seed %2llu  frames %4d  allocations %7ld  per frame %8.3f (operator new %.3f)  frames that "
                "allocated %d%s\n",
                label, (unsigned long long)seed, frames, total, frames ? double(total) / frames : 0.0,
                frames ? double(news) / frames : 0.0, allocating,
                ff::bench::CountsCAllocator() ? "" : "  (operator new only)");
    std::printf("%-16s          quiet frames %4d  allocations %7ld  per frame %8.3f (operator new %.3f)  frames that "
                "allocated %d\n",
                "", quiet, quietTotal, quiet ? double(quietTotal) / quiet : 0.0, quiet ? double(quietNew) / quiet : 0.0,
                quietAllocating);
    ff::bench::FinishMatchRun(engine, run);
    return true;
}

void PrintStacks() {
    std::sort(g_stacks, g_stacks + g_stackCount, [](const Stack& a, const Stack& b) { return a.count > b.count; });
    for (int i = 0; i < std::min(g_stackCount, 40); ++i) {
        std::printf("--- %ld allocations\n", g_stacks[i].count);
        std::fflush(stdout);
        backtrace_symbols_fd(g_stacks[i].frames, g_stacks[i].depth, 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool trace = false, traceVideo = false;
    uint64_t firstSeed = 0, lastSeed = 0;  // 0: the usual three
    int countedFrames = COUNTED_FRAMES;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else if (std::strcmp(argv[i], "--trace-video") == 0) {
            traceVideo = true;
        } else if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
            unsigned long long a = 0, b = 0;
            const int n = std::sscanf(argv[++i], "%llu..%llu", &a, &b);
            firstSeed = a;
            lastSeed = n == 2 ? b : a;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            countedFrames = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: steady [--trace | --trace-video] [--seeds A..B] [--frames N]\n");
            return 2;
        }
    }
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder before anything is counted
    bool ok = true;
    if (traceVideo) {
        ok = RunCase("offscreen video", ff::VideoMode::Offscreen, 3, VIDEO_WARM_UP_SECONDS, VIDEO_COUNTED_FRAMES, true, true);
        PrintStacks();
        return ok ? 0 : 1;
    }
    std::vector<uint64_t> seeds = {3u, 7u, 11u};
    if (firstSeed != 0) {
        seeds.clear();
        for (uint64_t seed = firstSeed; seed <= lastSeed; ++seed) seeds.push_back(seed);
    }
    for (uint64_t seed : seeds) {
        ok = RunCase("no video", ff::VideoMode::None, seed, WARM_UP_SECONDS, countedFrames, trace) && ok;
    }
    // the GL driver's own mallocs count in the first figure; operator new is ours and the standard library's
    if (!trace && firstSeed == 0) {
        ok = RunCase("offscreen video", ff::VideoMode::Offscreen, 3, VIDEO_WARM_UP_SECONDS, VIDEO_COUNTED_FRAMES, false) &&
             ok;
    }
    if (trace) PrintStacks();
    return ok ? 0 : 1;
}
