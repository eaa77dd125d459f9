// Start-up to the first frame of the logo: a fresh process each time (nothing warm but the OS's file cache
// and the driver's own shader cache), the real engine and game content, offscreen video at 540 x 960, no
// audio device, a private data folder. Timed from the top of main to the end of the first Step (the logo
// scene loaded, its frame drawn and presented). The GL driver's shader compiling is taken out: llvmpipe
// compiles (with LLVM) at link and again inside the first draws, so the main thread is sampled on its
// own CPU clock and the share of samples that land in LLVM's code, times the thread's CPU time, is counted
// as the driver's compile; the time around our compile and link calls is printed too. On a loaded machine
// the wall figures swell with waiting for a core; the main thread's CPU time is printed beside them. Prints each run and the median of five; the
// whole child process (exec to exit, teardown included) is printed too.
//   startup            five runs, each in a new process
//   startup --once     one run in this process (what the five runs are)
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/app/Session.h"
#include "platform/render/Renderer.h"
#include "scenes/GameContent.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int RUNS = 5;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// --- a sampler of the main thread's program counter, on its own CPU clock --------------------------------
constexpr long SAMPLE_NS = 500000;
constexpr int MAX_SAMPLES = 1 << 16;
uintptr_t g_samples[MAX_SAMPLES];
volatile sig_atomic_t g_sampleCount = 0;
volatile sig_atomic_t g_sampling = 0;

void OnSample(int, siginfo_t*, void* context) {
    if (!g_sampling || g_sampleCount >= MAX_SAMPLES) return;
    const auto* uc = static_cast<const ucontext_t*>(context);
    g_samples[g_sampleCount] = uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
    g_sampleCount = g_sampleCount + 1;
}

timer_t StartSampler() {
    struct sigaction sa {};
    sa.sa_sigaction = &OnSample;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(SIGPROF, &sa, nullptr);
    sigevent ev{};
    ev.sigev_notify = SIGEV_THREAD_ID;
    ev.sigev_signo = SIGPROF;
    ev._sigev_un._tid = gettid();
    timer_t timer{};
    timer_create(CLOCK_THREAD_CPUTIME_ID, &ev, &timer);
    itimerspec period{};
    period.it_interval.tv_nsec = SAMPLE_NS;
    period.it_value.tv_nsec = SAMPLE_NS;
    g_sampling = 1;
    timer_settime(timer, 0, &period, nullptr);
    return timer;
}

// Samples inside the mapped code of LLVM: the driver compiling shaders.
int SamplesInCompiler() {
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libLLVM") == std::string::npos) continue;
        std::istringstream in(line);
        std::string span;
        in >> span;
        const size_t dash = span.find('-');
        ranges.emplace_back(std::stoull(span.substr(0, dash), nullptr, 16), std::stoull(span.substr(dash + 1), nullptr, 16));
    }
    int n = 0;
    for (int i = 0; i < g_sampleCount; ++i) {
        for (const auto& [lo, hi] : ranges) {
            if (g_samples[i] >= lo && g_samples[i] < hi) {
                ++n;
                break;
            }
        }
    }
    return n;
}

int Once(Clock::time_point begin) {
    const timer_t sampler = StartSampler();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ff-bench-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    ff::LaunchOptions o = ff::HeadlessLaunch(dir.string(), ff::VideoMode::Offscreen);
    o.frames = 2;
    ff::Engine engine(Flankfall::MakeGameContent());
    if (const ff::Result<void> started = engine.Start(o); !started) {
        std::fprintf(stderr, "startup: cannot start: %s\n", started.error().c_str());
        return 1;
    }
    const Clock::time_point started = Clock::now();
    engine.Step();
    const Clock::time_point firstFrame = Clock::now();
    g_sampling = 0;
    timer_delete(sampler);
    const double shaders = ff::Renderer::shaderBuildSeconds() * 1e3;
    const double total = Ms(firstFrame - begin);
    timespec thread{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    const double cpu = double(thread.tv_sec) * 1e3 + double(thread.tv_nsec) * 1e-6;
    // the kernel fires a thread's CPU timer at its tick, not at the asked interval: the samples give the
    // share of the thread's CPU time, and that share of it is the driver's compiling
    const int inCompiler = SamplesInCompiler();
    const double compiler = g_sampleCount > 0 ? cpu * double(inCompiler) / double(g_sampleCount) : 0.0;
    std::printf("first logo frame %.1f ms (start %.1f, first step %.1f), main thread cpu %.1f ms, driver compiling "
                "%.1f ms (%d of %d samples; around our compile and link calls %.1f ms), net %.1f ms\n",
                total, Ms(started - begin), Ms(firstFrame - started), cpu, compiler, inCompiler, int(g_sampleCount),
                shaders, total - compiler);
    std::fflush(stdout);
    (void)engine.Finish();
    std::filesystem::remove_all(dir);
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point begin = Clock::now();
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return Once(begin);

    std::vector<double> nets, processes;
    for (int i = 0; i < RUNS; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const Clock::time_point t0 = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            execl("/proc/self/exe", argv[0], "--once", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string out;
        char buf[512];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        const double process = Ms(Clock::now() - t0);
        const size_t at = out.find("first logo frame");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
            std::printf("run %d failed\n", i + 1);
            return 1;
        }
        const std::string line = out.substr(at, out.find('\n', at) - at);
        const size_t net = line.rfind("net ");
        nets.push_back(std::stod(line.substr(net + 4)));
        processes.push_back(process);
        std::printf("run %d: %s; whole process %.1f ms\n", i + 1, line.c_str(), process);
    }
    std::printf("median net start-up to the first logo frame %.1f ms; median whole process %.1f ms\n", Median(nets),
                Median(processes));
    return 0;
}
