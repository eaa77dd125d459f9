// The application in the browser: the page passes its query string as the command line
// (platform/web/glue/pre.js), the engine starts as natively, and the browser calls one frame per
// animation frame instead of a loop in main. main returns at once; the engine lives on after it.
#include "platform/app/Application.h"

#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "platform/app/web/Page.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace ff {
namespace {

// without a display, headless runs play as fast as they can: frames for this long, then back to the
// browser (at once, not at the next animation frame) so that the page stays responsive
constexpr double HEADLESS_SLICE_MS = 50.0;

struct PageRun {
    Engine* engine = nullptr;
    bool headless = false;
    bool firstFrameTold = false;
    bool over = false;
};

void finish(PageRun& run) {
    emscripten_cancel_main_loop();
    int status = 0;
    if (Result<void> finished = run.engine->Finish(); !finished) {
        std::cerr << "flankfall: " << finished.error() << '\n';
        status = 1;
    }
    PageTellExit(status);
}

// One frame; false once the run is over (and finished).
bool stepOnce(PageRun& run) {
    if (run.over) return false;
    if (!run.engine->Step()) {
        run.over = true;
        finish(run);
        return false;
    }
    if (!run.firstFrameTold) {
        run.firstFrameTold = true;
        PageTellFirstFrame();
    }
    return true;
}

void frame(void* arg) {
    PageRun& run = *static_cast<PageRun*>(arg);
    const double start = emscripten_get_now();
    while (stepOnce(run) && run.headless && emscripten_get_now() - start < HEADLESS_SLICE_MS) {
    }
}

PageRun g_run;  // the browser keeps calling frame() after main has returned: the run must outlive main

}  // namespace

int RunApplication(int argc, char** argv, const GameContent& content) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Result<LaunchOptions> parsed = ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "flankfall: " << parsed.error() << '\n';
        PageTellExit(2);
        return 2;
    }
    if (parsed->help) {
        std::cout << UsageText();
        PageTellExit(0);
        return 0;
    }
    LaunchOptions& o = *parsed;
    // the page is the window: a canvas, at the browser's pace, unless the query asks for other video
    if (!o.videoGiven) {
        o.video = VideoMode::Window;
        o.videoGiven = true;
    }
    // the touches are always recorded, so the page can hand out what was played (flankfall.recording())
    if (o.recordFile.empty()) o.recordFile = PAGE_RECORDING_FILE;

    PageRun& run = g_run;
    run.engine = new Engine(content);
    run.headless = o.video == VideoMode::None;
    run.engine->SetFramePacing(false);
    if (Result<void> started = run.engine->Start(o); !started) {
        std::cerr << "flankfall: " << started.error() << '\n';
        PageTellExit(2);
        return 2;
    }
    PageAttach(*run.engine, [] { stepOnce(g_run); });
    emscripten_set_main_loop_arg(frame, &run, 0, false);
    if (run.headless) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

}  // namespace ff
