#pragma once
// --dump: JSON Lines of the game state, one object per line, and the state hash that tests and replays
// compare.

#include "platform/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace ff {

class World;
class Session;

/// The game state as one object: frame, time and scene from the world; the match's fields (mode, board,
/// scores, soldiers, items, ...) from the session's state source; every field nobody fills is null.
/// Beside them, "engine": EngineTables(world).
nlohmann::json CollectState(const World& world, const Session& session);
/// The engine's own bookkeeping, not game state, so a long run can see that nothing grows from match to
/// match: {"physics": {"colliders", "bodies", "joints", "ignoredPairs", "ignoredSlots", "touchingPairs",
/// "openTriggers", "openTriggerSlots", "roundShapes"}} (the sizes of the physics world's tables now),
/// "physicsAtSceneStart" (the same, as the current scene's first step found them: see
/// PhysicsWorld::sceneStartTables) and "memory": {"residentKiB", "residentPeakKiB"} (the process's
/// resident memory now and the most it has held, and the heap's bytes in use; null where the system does
/// not say).
nlohmann::json EngineTables(const World& world);
/// The "memory" member of EngineTables: read when called.
nlohmann::json ResidentMemory();

/// Metres per step of the hash's position grid (and seconds per step of its clocks): every number with a
/// fraction is rounded to a whole multiple of this before it is hashed.
inline constexpr double STATE_HASH_QUANTUM = 0.001;

/// A stable 64-bit hash (FNV-1a) of a state object: object keys in sorted order, arrays in order, each
/// value with its type. Whole numbers are hashed as they are; numbers with a fraction (positions in
/// metres, times and the clock in seconds) are first rounded to STATE_HASH_QUANTUM, so the last bits of
/// a float (an optimisation level, a sanitizer build) do not change the hash while any millimetre or
/// millisecond of difference does. A "stateHash" member, if present, is left out, and so is "engine": a
/// change to the engine's bookkeeping moves no replay's hash.
uint64_t StateHash(const nlohmann::json& state);
/// The hash of CollectState(world, session).
uint64_t StateHash(const World& world, const Session& session);
/// The hash as the dump writes it: 16 lower-case hex digits.
std::string StateHashText(uint64_t hash);
/// One dump line without its line break: CollectState(world, session) with its "stateHash" added.
std::string StateLine(const World& world, const Session& session);

class StateDump {
public:
    StateDump() = default;
    ~StateDump();
    StateDump(const StateDump&) = delete;
    StateDump& operator=(const StateDump&) = delete;

    /// Opens (truncates) the file; fails with a reason when it cannot be written.
    Result<void> Open(const std::string& path);
    bool isOpen() const { return m_fd >= 0; }
    /// Writes one line: CollectState(world, session) with its "stateHash" added, straight to the file (a
    /// crash later must not lose the lines so far). After a failed write (a full disk) nothing more is
    /// written and error() says why.
    void Write(const World& world, const Session& session);
    /// ResidentMemory() as a scene began, written on every later line as engine.memoryAtSceneStart: what
    /// the process holds before a crowd has gathered, which only a leak moves from match to match.
    void NoteSceneStart(nlohmann::json memory) { m_sceneStartMemory = std::move(memory); }
    /// Closes the file; fails when this or any write failed, with error()'s reason.
    Result<void> Close();
    /// Empty, or the first failure: the file and the real cause.
    const std::string& error() const { return m_error; }

private:
    void fail(const char* what, int err);

    int m_fd = -1;
    std::string m_path;
    std::string m_error;
    nlohmann::json m_sceneStartMemory;
};

}  // namespace ff
