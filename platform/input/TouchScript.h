#pragma once
// Touch script files: scripted touches for --input and the recording written by --record.
//
// Format: {"touches":[{"frame":120,"finger":0,"phase":"began","x":270,"y":800}, ...]}
// frame: the frame number (Time::frameCount) the event is fed in; finger: a non-negative finger number;
// phase: "began", "moved", "stationary", "ended" or "cancelled"; x, y: screen pixels, origin top-left.

#include "platform/input/Touch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

/// One scripted event. `position` is in screen pixels with the origin at the top-left, as in the file.
struct ScriptedTouch {
    uint64_t frame = 0;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
    friend bool operator==(const ScriptedTouch&, const ScriptedTouch&) = default;
};

/// Result of reading a script: the events ordered by frame (file order within a frame), or an error.
struct TouchScript {
    std::vector<ScriptedTouch> touches;
    /// Empty on success; otherwise one line saying what is wrong and where.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses script text. `sourceName` starts the error line (a path, or a label for text from elsewhere).
[[nodiscard]] TouchScript ParseTouchScript(std::string_view text, std::string_view sourceName = "touch script");
/// Largest script file LoadTouchScript reads (a minute of ten fingers moving every frame is far less).
inline constexpr size_t MAX_TOUCH_SCRIPT_BYTES = size_t(16) << 20;
/// Reads and parses a script file; a missing or unreadable file, one that is not a regular file (a device, a
/// pipe, a folder) or one above MAX_TOUCH_SCRIPT_BYTES is an error like a malformed one.
[[nodiscard]] TouchScript LoadTouchScript(const std::string& path);

/// The events as script text (one event per line, readable in a diff).
std::string TouchScriptToJson(const std::vector<ScriptedTouch>& touches);
/// Writes the events to `path` atomically (a temporary file in the same folder, synced, then renamed over
/// the old one). Returns an empty string on success, else a one-line error.
[[nodiscard]] std::string SaveTouchScript(const std::string& path, const std::vector<ScriptedTouch>& touches);

}  // namespace ff
