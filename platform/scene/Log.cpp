/*
 * Routes log lines to one process-wide sink, or to stderr while none is set; a capture swaps its
 * own sink in and later puts the old one back.
 */
#include "platform/scene/Log.h"

#include <iostream>
#include <utility>

namespace ff {

namespace {

LogSink& Sink() {
    // Built on first use, so a static initialiser elsewhere can already log.
    static LogSink sink;
    return sink;
}

}  // namespace

void WriteLog(LogLevel level, std::string_view text) {
    if (const LogSink& sink = Sink()) {
        sink(level, text);
        return;
    }
    switch (level) {
        case LogLevel::Info:
            break;
        case LogLevel::Warning:
            std::cerr << "warning: ";
            break;
        case LogLevel::Error:
            std::cerr << "error: ";
            break;
    }
    std::cerr << text << '\n';
}

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

ScopedLogCapture::ScopedLogCapture() {
    // The sink holds this object's address, so nested captures must end in reverse order of
    // creation.
    m_previous = SetLogSink([this](LogLevel level, std::string_view text) { m_lines.push_back({level, std::string(text)}); });
}

ScopedLogCapture::~ScopedLogCapture() { SetLogSink(std::move(m_previous)); }

bool ScopedLogCapture::Contains(LogLevel level, std::string_view part) const {
    for (const Line& l : m_lines)
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace ff
