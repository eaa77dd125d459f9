#include "platform/app/Engine.h"

#include "platform/app/EngineServices.h"
#include "platform/app/QuitSignal.h"
#include "platform/app/Session.h"
#include "platform/app/StateDump.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FolderLock.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/SystemLanguage.h"
#include "platform/input/TouchRecording.h"
#include "platform/scene/World.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ff {

struct Engine::Parts {
    LaunchOptions options;
    GameContent content;
    bool sdlStarted = false;
    FolderLock folderLock;  // held until the process ends: one game writes in a data folder at a time
    std::unique_ptr<EngineServices> services;
    // the services' own, once built
    World* world = nullptr;
    Session* session = nullptr;
    Screen* screen = nullptr;
    Input* input = nullptr;
    GraphicsDevice* graphics = nullptr;
    Renderer* renderer = nullptr;
    StateDump dump;
    // a replayed recording made at a variable step: the frame deltas it ran with, from frame stepsFrom
    std::vector<float> replaySteps;
    uint64_t replayStepsFrom = 1;
    // a replayed recording's state hashes, compared as their frames come; the first that differs is told
    std::vector<std::pair<uint64_t, uint64_t>> replayChecks;
    size_t replayCheckCursor = 0;
    // the last frame the replayed file speaks for (its last check, touch or focus change); 0: none
    uint64_t replayEnd = 0;
    bool replayEnded = false;  // the run stopped there
    uint64_t resultsDumped = 0;
    uint64_t sceneLoadsSeen = 0;
    bool finished = false;
    bool framePacing = true;
    bool screenshotTaken = false;
    std::string screenshotError;  // why the asked-for picture could not be written

    ~Parts() {
        services.reset();  // in the order the world needs (EngineServices.h), before SDL goes
        if (sdlStarted) SDL_Quit();
    }
};

Engine::Engine(GameContent content) : m(std::make_unique<Parts>()) { m->content = std::move(content); }

Engine::~Engine() = default;

World& Engine::world() { return *m->world; }

Session& Engine::session() { return *m->session; }

void Engine::SetFramePacing(bool on) { m->framePacing = on; }

namespace {

// What the last scene freed goes back to the system once the next is built: glibc keeps freed heap pages
// for reuse, and a process that plays match after match would otherwise hold on to what its largest crowd
// ever took. A scene load is a frame that allocates anyway; no steady frame pays for this.
void GiveBackFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// A replay runs with the recording's seed when it is given none, and at the recording's timing: a fixed
// step if it had one, else the deltas it recorded (Step feeds them), whatever this run would pick.
void adoptRecordedTiming(const RecordingHeader& recording, LaunchOptions& o) {
    const std::string& file = o.inputFile;
    if (recording.seed) {
        if (!o.seed) {
            o.seed = recording.seed;
        } else if (*o.seed != *recording.seed) {
            LogWarning(file + ": recorded with --seed " + std::to_string(*recording.seed) + ", replayed with --seed " +
                       std::to_string(*o.seed) + ": the match will not be the recorded one");
        }
    }
    if (recording.fixedStep == true) {
        o.fixedStep = true;
    } else if (recording.fixedStep == false && recording.steps.empty()) {
        LogWarning(file + ": recorded at a variable step without its frame times: the replay will not be exact");
    }
}

// While recording, the state hash goes into the recording every this many frames and at the last one; a
// replay compares its own at those frames and warns once, at the first that differs.
constexpr uint64_t RECORDING_CHECK_FRAMES = 60;

void checkAgainstRecording(Input& input, const World& world, const Session& session,
                           std::vector<std::pair<uint64_t, uint64_t>>& checks, size_t& next, const std::string& file,
                           uint64_t frame, bool last) {
    if (input.recording() && (frame % RECORDING_CHECK_FRAMES == 0 || last)) {
        input.AddRecordingCheck(frame, StateHash(world, session));
    }
    while (next < checks.size() && checks[next].first < frame) ++next;
    if (next >= checks.size() || checks[next].first != frame) return;
    const uint64_t recorded = checks[next++].second;
    const uint64_t now = StateHash(world, session);
    if (now == recorded) return;
    LogWarning(file + ": the replay parted from the recording at frame " + std::to_string(frame) + " (state hash " +
               StateHashText(now) + ", recorded " + StateHashText(recorded) +
               "): another build, save or seed, or a change to the game");
    checks.clear();  // once parted, every later check would differ too
}

// Touch positions are pixels: on another screen size they would meet other cells and buttons.
Result<void> checkRecordedScreen(const RecordingHeader& recording, const std::string& file, int width, int height) {
    if (!recording.hasScreen() || (*recording.screenWidth == width && *recording.screenHeight == height)) return Ok();
    const std::string recorded = std::to_string(*recording.screenWidth) + "x" + std::to_string(*recording.screenHeight);
    return Fail(file + ": recorded on a " + recorded + " screen, this run's is " + std::to_string(width) + "x" +
                std::to_string(height) + " (the touches would land elsewhere); replay it with --screen " + recorded);
}

// The outputs a run writes must not be the script it reads: the same file under another name (a link, a
// path through another folder) counts, so files are compared, not names.
Result<void> checkOutputs(const LaunchOptions& o) {
    if (!o.inputFile.empty()) {
        const std::pair<const char*, const std::string*> outputs[] = {
            {"--dump", &o.dumpFile}, {"--record", &o.recordFile}, {"--screenshot", &o.screenshotFile}};
        for (const auto& [name, path] : outputs) {
            if (!path->empty() && SameFile(*path, o.inputFile)) {
                return Fail(std::string(name) + " " + *path + " is the --input file " + o.inputFile +
                            ": it would be written over");
            }
        }
    }
    if (!o.recordFile.empty()) {
        // the recording is written at the end: a folder, a read-only place or a full disk is found now
        if (const Result<void> writable = CheckWritableFile(o.recordFile); !writable) {
            return Fail(o.recordFile + ": cannot record touches there (" + writable.error() + ")");
        }
    }
    return Ok();
}

// The last frame a replayed file speaks for: a recording checks its state at the frame its run ended; a
// hand-written script ends with its last touch or focus change.
uint64_t RecordingEnd(const TouchScript& script, const RecordingHeader& recording) {
    uint64_t end = 0;
    for (const ScriptedTouch& t : script.touches) end = std::max(end, t.frame);
    for (const auto& [frame, focused] : recording.focus) end = std::max(end, frame);
    for (const auto& [frame, hash] : recording.checks) end = std::max(end, frame);
    return end;
}

}  // namespace

Result<void> Engine::Start(const LaunchOptions& given) {
    LaunchOptions o = given;
    if (!o.videoGiven) o.video = hasDisplay() ? VideoMode::Window : VideoMode::Offscreen;
    if (o.video != VideoMode::Window) o.fixedStep = true;
    m->options = o;

    // files first, so a bad one stops us before any device opens
    TouchScript script;
    RecordingHeader recording;
    if (!o.inputFile.empty()) {
        script = LoadTouchScript(o.inputFile);
        if (!script.ok()) return Fail(script.error);
        Result<RecordingHeader> recorded = LoadRecordingHeader(o.inputFile);
        if (!recorded.ok()) return recorded.failure();
        recording = std::move(recorded.value());
        adoptRecordedTiming(recording, o);
        if (o.autoplay) {
            LogWarning("--autoplay with --input " + o.inputFile +
                       ": the built-in player touches as well as the file (a recording replays without it)");
        }
        if (o.video != VideoMode::Window) {
            if (Result<void> same = checkRecordedScreen(recording, o.inputFile, o.screenWidth, o.screenHeight); !same)
                return same;
        }
        m->replaySteps = recording.steps;
        m->replayStepsFrom = recording.stepsFrom;
        m->replayChecks = recording.checks;
    }
    m->options = o;
    if (!o.language.empty() && !CanonicalLanguageName(o.language)) {
        return Fail("--lang: unknown language '" + o.language + "'");
    }
    if (!o.screenshotFile.empty()) {
        // the picture is written many frames later: refuse a folder that is not there now
        const std::filesystem::path folder = std::filesystem::absolute(o.screenshotFile).parent_path();
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            return Fail("cannot write the screenshot '" + o.screenshotFile + "': no folder " + folder.string());
        }
    }
    if (Result<void> outputs = checkOutputs(o); !outputs) return outputs;
    if (!o.dumpFile.empty()) {
        if (Result<void> opened = m->dump.Open(o.dumpFile); !opened) return opened;
    }
    if (!o.recordFile.empty() && SameFile(o.recordFile, o.dumpFile)) {
        return Fail("--record " + o.recordFile + " is the --dump file");
    }
    Result<DataFolder> folder = DataFolder::Open(o.dataDir);
    if (!folder) return folder.failure();
    DataFolder& dataFolder = folder.value();
    m->folderLock = FolderLock::Take(dataFolder.path());
    if (m->folderLock.state() == FolderLock::State::Busy) {
        LogWarning("another flankfall is running on the data folder '" + dataFolder.path() +
                   "': this one plays without saving");
        dataFolder.SetReadOnly(true);
    } else if (m->folderLock.held()) {
        dataFolder.ClearLeftoverTemporaries();  // no other game writes here: any left are a dead one's
    } else {
        LogWarning(m->folderLock.error() + ": a second game on this data folder would not be noticed");
    }
    CatchHangup();

    Uint32 sdlFlags = SDL_INIT_EVENTS;
    if (o.video == VideoMode::Window) sdlFlags |= SDL_INIT_VIDEO | SDL_INIT_SENSOR;
    if (SDL_Init(sdlFlags) != 0) return Fail(std::string("cannot start SDL: ") + SDL_GetError());
    m->sdlStarted = true;

    ServiceOptions services;
    services.fixedStep = o.fixedStep;
    services.targetFrameRate = 60;
    services.audio = o.audio;
    services.video = o.video;
    services.screen = true;
    services.screenWidth = o.screenWidth;
    services.screenHeight = o.screenHeight;
    if (!o.language.empty()) services.language = *CanonicalLanguageName(o.language);
    services.safeArea = o.safeArea;
    services.session = o;
    services.dataFolder = dataFolder;
    services.analytics = services.storeReview = services.vibration = true;
    services.random = true;
    services.seed = o.seed;
    services.resources = services.input = services.animation = services.physics = true;
    services.skipUndrawnPoses = true;
    services.uiForScreenSize = true;
    m->services = std::make_unique<EngineServices>(services);
    EngineServices& built = *m->services;
    if (!built.ok()) return Fail(built.error());
    m->world = &built.world();
    m->session = built.session();
    m->screen = built.screen();
    m->input = built.input();
    m->graphics = built.graphics();
    m->renderer = built.renderer();
    World& world = *m->world;
    if (m->graphics) {
        if (Result<void> same = checkRecordedScreen(recording, o.inputFile, m->screen->width(), m->screen->height());
            !same)
            return same;
    }
    if (!o.inputFile.empty()) m->replayEnd = RecordingEnd(script, recording);
    if (!script.touches.empty()) m->input->SetScript(std::move(script.touches));
    if (!recording.focus.empty()) m->input->SetFocusScript(recording.focus);
    if (!o.recordFile.empty()) {
        // the game reads the mouse only where it runs the mouse pass; with the touch pass it would be a
        // finger in the replay that the recorded game never saw
        m->input->SetRecordsMouse(!o.touch && !m->screen->isPhone());
        if (Result<void> started = m->input->StartRecording(o.recordFile); !started) return started;
    }

    if (m->content.install) m->content.install(world);
    if (m->content.startup) m->content.startup(world);
    const std::string& first = o.skipLogo ? m->content.skipLogoScene : m->content.firstScene;
    if (!world.HasScene(first)) {
        LogWarning("no scene named \"" + first + "\" in this build; starting empty");
    } else {
        world.LoadSceneNow(first);
    }
    return Ok();
}

bool Engine::Step() {
    World& world = *m->world;
    const LaunchOptions& o = m->options;
    if (HangupReceived()) world.RequestQuit();  // a hang-up quits like a window close: the game saves
    const auto frameStart = std::chrono::steady_clock::now();
    const uint64_t next = world.time().frameCount() + 1;
    if (next >= m->replayStepsFrom && next - m->replayStepsFrom < m->replaySteps.size()) {
        world.Frame(m->replaySteps[size_t(next - m->replayStepsFrom)]);
    } else {
        world.Frame();
    }
    const uint64_t frame = world.time().frameCount();
    if (world.sceneLoads() != m->sceneLoadsSeen) {
        m->sceneLoadsSeen = world.sceneLoads();
        GiveBackFreedMemory();
        if (m->dump.isOpen()) m->dump.NoteSceneStart(ResidentMemory());
    }
    if (m->renderer && !o.screenshotFile.empty() && frame == o.screenshotFrame) {
        if (Result<void> saved = m->renderer->SaveScreenshotPNG(o.screenshotFile); saved) {
            m->screenshotTaken = true;
        } else {
            m->screenshotError = saved.error();
        }
    }
    if (m->graphics) m->screen->SetSize(m->graphics->pixelWidth(), m->graphics->pixelHeight());

    // past the end of what it replays, a run with nothing else to play for stops, rather than wait at a
    // result for a touch that never comes; --frames, --autoplay and --play-on each give it more to do
    const bool replayOver = m->replayEnd > 0 && frame >= m->replayEnd && !o.playOn && !o.frames && !o.autoplay;
    const bool last = world.quitRequested() || (o.frames && frame >= *o.frames) ||
                      (o.matches && m->session->matchesFinished() >= *o.matches) || replayOver;
    checkAgainstRecording(*m->input, world, *m->session, m->replayChecks, m->replayCheckCursor, o.inputFile, frame,
                          last);

    if (m->dump.isOpen()) {
        while (m->resultsDumped < m->session->matchesFinished()) {
            ++m->resultsDumped;
            m->dump.Write(world, *m->session);
        }
        if (o.dumpEvery > 0 && frame % o.dumpEvery == 0) m->dump.Write(world, *m->session);
    }
    if (world.quitRequested()) return false;
    if (o.frames && frame >= *o.frames) return false;
    if (o.matches && m->session->matchesFinished() >= *o.matches) return false;
    if (m->replayEnd > 0 && frame == m->replayEnd && o.playOn) {
        WriteLog(LogLevel::Info, o.inputFile + ": the recording ends at frame " + std::to_string(frame) +
                                     "; playing on (--play-on)");
    }
    if (replayOver) {
        m->replayEnded = true;
        return false;
    }

    if (o.video == VideoMode::Window && !o.fixedStep && m->framePacing) {
        // pace to the target frame rate; vsync usually does this already
        const int fps = world.time().targetFrameRate();
        if (fps > 0) {
            const auto budget = std::chrono::microseconds(1'000'000 / fps);
            const auto spent = std::chrono::steady_clock::now() - frameStart;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return true;
}

void Engine::Run() {
    while (Step()) {
    }
}

Result<void> Engine::Finish() {
    if (m->finished) return Ok();
    m->finished = true;
    World& world = *m->world;
    world.NotifyApplicationQuit();  // once per process: a window close has delivered it already
    std::string failed;  // the first thing asked of the run that it could not do; the rest are still tried
    if (m->dump.isOpen()) {
        m->dump.Write(world, *m->session);
        if (const Result<void> closed = m->dump.Close(); !closed) failed = closed.error();
    }
    if (const Result<void> stopped = m->input->StopRecording(); !stopped && failed.empty()) failed = stopped.error();
    const LaunchOptions& o = m->options;
    if (m->replayEnded) {
        const std::string where = o.inputFile + ": the recording ends at frame " + std::to_string(m->replayEnd);
        if (o.matches && m->session->matchesFinished() < *o.matches) {
            if (failed.empty()) {
                failed = where + ", with " + std::to_string(m->session->matchesFinished()) + " of the " +
                         std::to_string(*o.matches) + " matches asked for played (--play-on plays on past it)";
            }
        } else {
            WriteLog(LogLevel::Info, where + "; the replay stopped there (--play-on plays on)");
        }
    }
    if (!failed.empty()) return Fail(failed);
    // a run that was asked for a picture and has none has failed, whichever way it ended
    if (!m->options.screenshotFile.empty() && !m->screenshotTaken) {
        if (!m->screenshotError.empty()) return Fail(m->screenshotError);  // the renderer says "screenshot: ..." itself
        if (!m->renderer) return Fail("screenshot: nothing was rendered (no renderer in this run)");
        return Fail("screenshot: the run ended at frame " + std::to_string(world.time().frameCount()) +
                    ", before frame " + std::to_string(m->options.screenshotFrame));
    }
    return Ok();
}

}  // namespace ff
