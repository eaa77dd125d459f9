/*
 * Builds one JSON object from the world and the session, hashes it, and writes it as a line of
 * text to a file descriptor. CollectState is the common source: StateLine and StateDump::Write add
 * the hash and serialise, and one StateHash overload only hashes. The hash walks the JSON tree and
 * feeds tagged bytes to a running FNV-1a value, skipping members that must not influence it.
 * StateDump keeps the first failure in m_error; from then on Write does nothing, and Close reports
 * that failure even if closing itself succeeds.
 */
#include "platform/app/StateDump.h"

#include "platform/app/Session.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

#include "platform/scene/Log.h"

#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ff {

// Each match field starts as null, so the keys are present even when FillState sets none of them.
// "engine" is assigned after FillState, so it replaces anything the session may have put under
// that key.
nlohmann::json CollectState(const World& world, const Session& session) {
    nlohmann::json state = {
        {"frame", world.time().frameCount()},
        {"time", world.time().time()},
        {"scene", world.sceneName()},
        {"mode", nullptr},
        {"playing", nullptr},
        {"timeLeft", nullptr},
        {"endReason", nullptr},
        {"winner", nullptr},
        {"board", nullptr},
        {"tileScore", nullptr},
        {"soldiers", nullptr},
        {"winningCount", nullptr},
        {"opponent", nullptr},
        {"units", nullptr},
        {"markers", nullptr},
        {"items", nullptr},
        {"paused", nullptr},
        {"reviewRequests", nullptr},
    };
    session.FillState(state);
    state["engine"] = EngineTables(world);
    return state;
}

namespace {

nlohmann::json TablesJson(const PhysicsWorld::TableSizes& t) {
    return {
        {"colliders", t.colliders},
        {"bodies", t.bodies},
        {"joints", t.joints},
        {"ignoredPairs", t.ignoredPairs},
        {"ignoredSlots", t.ignoredSlots},
        {"touchingPairs", t.touchingPairs},
        {"openTriggers", t.openTriggers},
        {"openTriggerSlots", t.openTriggerSlots},
        {"roundShapes", t.roundShapes},
    };
}

}  // namespace

// "VmRSS:  31504 kB" and "VmHWM: ..." from /proc/self/status; null where the system has no such file
nlohmann::json ResidentMemory() {
    nlohmann::json memory = nullptr;
#ifdef __linux__
    std::FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return memory;
    char line[256];
    long long now = -1, peak = -1;
    // atoll skips the blanks after the six-character label and stops at the unit, so "VmRSS:
    // 31504 kB" gives 31504. The -1 start values mark a label that was not found; unless both are
    // found the result stays null.
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) now = std::atoll(line + 6);
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::atoll(line + 6);
    }
    std::fclose(f);
    if (now >= 0 && peak >= 0) memory = {{"residentKiB", now}, {"residentPeakKiB", peak}};
#endif
#ifdef __GLIBC__
    // what the heap holds in use, against what it keeps from the system
    if (!memory.is_null()) memory["heapInUseKiB"] = mallinfo2().uordblks / 1024;
#endif
    return memory;
}

// Without a PhysicsWorld both physics keys are absent, not null, while "memory" is set either way.
nlohmann::json EngineTables(const World& world) {
    nlohmann::json engine = nlohmann::json::object();
    if (const PhysicsWorld* physics = world.Get<PhysicsWorld>()) {
        engine["physics"] = TablesJson(physics->tableSizes());
        engine["physicsAtSceneStart"] = TablesJson(physics->sceneStartTables());
    }
    engine["memory"] = ResidentMemory();
    return engine;
}

namespace {

class Fnv1a {
public:
    // Xor first, then multiply: that order is what makes this FNV-1a. The product wraps modulo
    // 2^64, which is defined for unsigned arithmetic.
    void Byte(uint8_t b) {
        m_hash ^= b;
        m_hash *= 0x100000001b3ull;
    }
    void Word(uint64_t v) {
        for (int i = 0; i < 8; ++i) Byte(uint8_t(v >> (8 * i)));  // little-endian on every host
    }
    // The length goes in before the characters, so the neighbouring strings "ab", "c" and "a",
    // "bc" give different byte sequences.
    void Text(const std::string& s) {
        Word(s.size());
        for (char c : s) Byte(uint8_t(c));
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ull;
};

// a line's own hash and the engine's bookkeeping are not the state it describes
bool leftOut(const std::string& key) {
    return key == "stateHash" || key == "engine";
}

// tags keep [1, 2] apart from [12] and a string "1" apart from the number 1
enum Tag : uint8_t { NULL_TAG = 1, FALSE_TAG, TRUE_TAG, INT_TAG, FRACTION_TAG, STRING_TAG, ARRAY_TAG, OBJECT_TAG };

// Turns a fraction into a count of quantum steps: 1.2344 becomes 1234 and 1.2346 becomes 1235. NaN
// gets the lowest int64 to itself, which is why the negative clamp stops one above it; infinities
// end up at the clamps.
int64_t quantise(double v) {
    if (std::isnan(v)) return std::numeric_limits<int64_t>::min();
    const double steps = std::round(v / STATE_HASH_QUANTUM);
    // beyond this nothing in a match lives; the clamp only keeps the conversion defined
    constexpr double LIMIT = 9.0e18;
    if (steps >= LIMIT) return std::numeric_limits<int64_t>::max();
    if (steps <= -LIMIT) return std::numeric_limits<int64_t>::min() + 1;
    // -0 and +0, and values either side of zero that round to it, are one value
    return steps == 0.0 ? 0 : int64_t(steps);
}

void hashValue(Fnv1a& h, const nlohmann::json& v) {
    using T = nlohmann::json::value_t;
    switch (v.type()) {
        case T::null:
        case T::discarded:
            h.Byte(NULL_TAG);
            return;
        case T::boolean:
            h.Byte(v.get<bool>() ? TRUE_TAG : FALSE_TAG);
            return;
        // Signed and unsigned storage share INT_TAG, so 5 hashes the same whichever way it was
        // stored. A 5.0 held as a float takes FRACTION_TAG and hashes differently.
        case T::number_integer:
            h.Byte(INT_TAG);
            h.Word(uint64_t(v.get<int64_t>()));
            return;
        case T::number_unsigned:
            h.Byte(INT_TAG);
            h.Word(v.get<uint64_t>());
            return;
        case T::number_float: {
            h.Byte(FRACTION_TAG);
            h.Word(uint64_t(quantise(v.get<double>())));
            return;
        }
        case T::string:
            h.Byte(STRING_TAG);
            h.Text(v.get_ref<const std::string&>());
            return;
        case T::binary:
            h.Byte(NULL_TAG);
            return;
        case T::array:
            h.Byte(ARRAY_TAG);
            h.Word(v.size());
            for (const nlohmann::json& item : v) hashValue(h, item);
            return;
        case T::object: {
            h.Byte(OBJECT_TAG);
            // nlohmann::json keeps its members in key order, whatever order they were set in
            uint64_t count = 0;
            // The count covers only the members that are hashed. Counting a skipped one would make
            // the hash change as soon as "stateHash" was added to the object.
            for (auto it = v.begin(); it != v.end(); ++it) count += !leftOut(it.key());
            h.Word(count);
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (leftOut(it.key())) continue;
                h.Text(it.key());
                hashValue(h, it.value());
            }
            return;
        }
    }
}

}  // namespace

uint64_t StateHash(const nlohmann::json& state) {
    Fnv1a h;
    hashValue(h, state);
    return h.value();
}

uint64_t StateHash(const World& world, const Session& session) { return StateHash(CollectState(world, session)); }

// The buffer holds 16 digits and the terminating null. Leading zeros are kept, so 0xff reads
// 00000000000000ff and the texts have equal length.
std::string StateHashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

StateDump::~StateDump() {
    if (m_fd >= 0) ::close(m_fd);
}

// On failure m_fd is negative, so isOpen() is false and a later Write returns at once. Success
// clears m_error, since an old failure would otherwise block writing to the new file.
Result<void> StateDump::Open(const std::string& path) {
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (m_fd < 0) return Fail("cannot write the dump file '" + path + "': " + std::strerror(errno));
    m_path = path;
    m_error.clear();
    return Ok();
}

std::string StateLine(const World& world, const Session& session) {
    nlohmann::json state = CollectState(world, session);
    state["stateHash"] = StateHashText(StateHash(state));
    return state.dump();
}

// Only the first failure is kept and logged; later ones return early, so the original cause is not
// overwritten by its consequences.
void StateDump::fail(const char* what, int err) {
    if (!m_error.empty()) return;
    m_error = std::string(what) + " the dump file '" + m_path + "': " + std::strerror(err);
    LogWarning(m_error);  // said at once; the run still ends with it
}

void StateDump::Write(const World& world, const Session& session) {
    if (m_fd < 0 || !m_error.empty()) return;
    nlohmann::json state = CollectState(world, session);
    // Sits under "engine", so the hash ignores it. It is null until NoteSceneStart has been
    // called.
    state["engine"]["memoryAtSceneStart"] = m_sceneStartMemory;
    state["stateHash"] = StateHashText(StateHash(state));
    std::string line = state.dump();
    line += '\n';
    const char* p = line.data();
    size_t left = line.size();
    // write may take only part of the line, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a return of 0 sets no errno and is reported as EIO, which also
    // keeps the loop from spinning. A failure midway can leave an incomplete last line.
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail("cannot write", n < 0 ? errno : EIO);
            return;
        }
        p += n;
        left -= size_t(n);
    }
}

Result<void> StateDump::Close() {
    if (m_fd >= 0) {
        if (::close(m_fd) != 0) fail("cannot close", errno);
        // Reset even when close failed, so that neither the destructor nor a second Close closes a
        // descriptor number the process may have reused by then.
        m_fd = -1;
    }
    if (!m_error.empty()) return Fail(m_error);
    return Ok();
}

}  // namespace ff
