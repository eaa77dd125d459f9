#pragma once
// The debug log: information, warnings and errors written to the platform log (ff::WriteLog: stderr unless a
// sink is set, the same log the engine's own warnings go to). GameDebug's calls exist only in builds with
// GAME_DEBUG; elsewhere they compile to nothing, arguments and all, and cost nothing. They are made through
// the four macros at the end of this file, which drop the whole call, so an argument is never evaluated
// where the log is off (a plain function call would evaluate it, whatever the function then did):
//
//   GAME_DEBUG_LOG("loaded");                                  // a value at hand
//   GAME_DEBUG_WARNING("no rider: ", name, " at ", frame);     // pieces: joined only when the log is on
//   GAME_DEBUG_WARNING("rider: ", Describe(rider));            // Describe runs only in GAME_DEBUG builds
//   GAME_DEBUG_LOG([&] { return "[Decrypt]:\n" + text; });     // a callable, run only when the log is on
//   GAME_DEBUG_DETAILS("hello");                               // file, function and line filled in
//   GAME_DEBUG_LOG("a" + name);                                // refused at compile time: pass the pieces

#include "platform/compat/StdCompat.h"

#include <concepts>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/scene/Log.h"

namespace BaseSystem {

using LogLevel = ff::LogLevel;
/// Receives every line of the process's log. Runs on the caller's thread, inside the logging call.
using LogSink = ff::LogSink;

/// Always-present entry to the platform log (what GameDebug writes through).
class DebugLog {
public:
    static void Write(LogLevel level, std::string_view text) { ff::WriteLog(level, text); }
    /// Replaces where lines go (null restores stderr) for the engine's warnings too; returns the previous
    /// sink. For tests and tools.
    static LogSink SetSink(LogSink sink) { return ff::SetLogSink(std::move(sink)); }

    /// The bare function name from a compiler's full signature ("void ns::Game::Run(int)" -> "Run").
    static std::string FunctionName(std::string_view signature);
    /// "{file}\nMethod:{method}|Line:{line}|Message:{message}".
    static std::string FormatDetails(std::string_view message, std::string_view filePath, std::string_view methodName,
                                     int line);

    /// Any loggable value as text; a callable is called first and its result converted.
    template <class T>
    static std::string Text(T&& o) {
        using V = std::remove_cvref_t<T>;
        if constexpr (std::is_invocable_v<T>) {
            return Text(std::forward<T>(o)());
        } else if constexpr (std::is_same_v<V, bool>) {
            return o ? "True" : "False";
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            return std::string(std::string_view(o));
        } else {
            std::ostringstream s;
            s << o;
            return s.str();
        }
    }
    /// The pieces' texts one after another.
    template <class... T>
    static std::string Join(T&&... pieces) {
        std::string line;
        (line += ... += Text(std::forward<T>(pieces)));
        return line;
    }
};

/// The debug-build log. `Enabled` false turns every call into nothing: a callable argument is not run.
template <bool Enabled>
class BasicGameDebug {
    // A temporary string as a piece was built at the call site, so it costs even where the log is off.
    template <class... T>
    static constexpr bool NO_BUILT_STRINGS = !(std::is_same_v<std::remove_cv_t<T>, std::string> || ...);

public:
    static constexpr bool ENABLED = Enabled;

    /// One line from one or more pieces, joined in order: `Log("[Soldier] launched: ", name, " at ", frame)`.
    /// Pieces are taken by reference and turned into text only when the log is on, so passing the parts
    /// costs nothing where it is off; building the line at the call site (`"a" + b`) would not.
    template <class... T>
    static void Log(T&&... pieces) {
        static_assert(NO_BUILT_STRINGS<T...>, "pass the line's pieces, or a callable that builds it");
        if constexpr (Enabled) DebugLog::Write(LogLevel::Info, DebugLog::Join(std::forward<T>(pieces)...));
    }
    template <class... T>
    static void LogWarning(T&&... pieces) {
        static_assert(NO_BUILT_STRINGS<T...>, "pass the line's pieces, or a callable that builds it");
        if constexpr (Enabled) DebugLog::Write(LogLevel::Warning, DebugLog::Join(std::forward<T>(pieces)...));
    }
    template <class... T>
    static void LogError(T&&... pieces) {
        static_assert(NO_BUILT_STRINGS<T...>, "pass the line's pieces, or a callable that builds it");
        if constexpr (Enabled) DebugLog::Write(LogLevel::Error, DebugLog::Join(std::forward<T>(pieces)...));
    }
    /// Writes "{file}\nMethod:{function}|Line:{line}|Message:{message}" as information; the location is
    /// the call site's.
    static void DetailsLog(std::string_view message = "",
                           ff::SourceLocation where = ff::SourceLocation::current()) {
        if constexpr (Enabled)
            DebugLog::Write(LogLevel::Info,
                            DebugLog::FormatDetails(message, where.file_name(),
                                                    DebugLog::FunctionName(where.function_name()), int(where.line())));
    }
};

#ifdef GAME_DEBUG
using GameDebug = BasicGameDebug<true>;
#else
using GameDebug = BasicGameDebug<false>;
#endif

}  // namespace BaseSystem

/// One call of `Debug`'s `fn` (Log, LogWarning, LogError, DetailsLog) that is dropped whole, arguments
/// unevaluated, when `Debug::ENABLED` is false; still compiled, so it stays correct in every build.
#define GAME_DEBUG_CALL_WITH(Debug, fn, ...)                  \
    do {                                                      \
        if constexpr (Debug::ENABLED) Debug::fn(__VA_ARGS__); \
    } while (false)
#define GAME_DEBUG_LOG(...) GAME_DEBUG_CALL_WITH(::BaseSystem::GameDebug, Log, __VA_ARGS__)
#define GAME_DEBUG_WARNING(...) GAME_DEBUG_CALL_WITH(::BaseSystem::GameDebug, LogWarning, __VA_ARGS__)
#define GAME_DEBUG_ERROR(...) GAME_DEBUG_CALL_WITH(::BaseSystem::GameDebug, LogError, __VA_ARGS__)
#define GAME_DEBUG_DETAILS(...) GAME_DEBUG_CALL_WITH(::BaseSystem::GameDebug, DetailsLog __VA_OPT__(, ) __VA_ARGS__)
