#pragma once
// Everything one run of the game owns: the world, the engine services, and the loop that drives them.
// Tests and benchmarks can make one too, with the same options the command line gives.

#include "platform/app/CommandLine.h"
#include "platform/app/GameContent.h"
#include "platform/core/Result.h"

#include <memory>
#include <string>

namespace ff {

class World;
class Session;

class Engine {
public:
    /// The game's content is installed into the world at Start.
    explicit Engine(GameContent content);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Checks every file the options name, takes the data folder (read-only when another game holds it),
    /// opens the devices and builds the world up to its first scene (start-up hooks first). A one-line
    /// reason when anything cannot start; nothing is left half-started.
    Result<void> Start(const LaunchOptions& options);
    /// Runs frames until a quit: the window closed, a quit signal, RequestQuit, the --frames / --matches
    /// limit, or the end of the --input file (unless --play-on).
    void Run();
    /// Runs one frame with its screenshot and dump duties; false once the run should stop.
    bool Step();
    /// Ordinary quit: quit notifications, the last dump line, the recording. A reason when a file could
    /// not be written, or when a replay ran out before its --matches were played.
    Result<void> Finish();

    /// Whether Step sleeps out the rest of a window frame at the target rate (default); off where the host
    /// calls Step once per displayed frame itself (the browser's animation frames).
    void SetFramePacing(bool on);

    World& world();
    Session& session();

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

}  // namespace ff
