#pragma once
// The one log of the process: the platform's warnings (LogWarning) and the game's debug log both write here.
// Lines go to stderr ("warning: ...", "error: ...", information bare) unless a sink is set; a test sets one to
// capture every line, whichever side wrote it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

enum class LogLevel { Info, Warning, Error };

/// Receives every log line (without the level prefix or a newline). Runs on the caller's thread, inside the
/// logging call; it must not log itself.
using LogSink = std::function<void(LogLevel level, std::string_view text)>;

/// Writes one line at the given level to the sink, or to stderr when there is none.
void WriteLog(LogLevel level, std::string_view text);
/// Replaces where lines go (null restores stderr); returns the previous sink, so a test can put it back.
LogSink SetLogSink(LogSink sink);

/// Logs a warning line. Content problems use this and carry on with a safe value.
inline void LogWarning(std::string_view message) { WriteLog(LogLevel::Warning, message); }

/// Captures every log line while it lives, then puts the previous sink back. For tests.
class ScopedLogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<Line>& lines() const { return m_lines; }
    /// Whether any line of this level contains `part`.
    bool Contains(LogLevel level, std::string_view part) const;

private:
    std::vector<Line> m_lines;
    LogSink m_previous;
};

}  // namespace ff
