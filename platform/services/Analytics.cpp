#include "platform/services/Analytics.h"

#include "platform/scene/World.h"

#include <chrono>
#include <utility>

namespace ff {

Analytics::Analytics(DataFolder folder) : m_folder(std::move(folder)) {}

void Analytics::Event(std::string_view name, const nlohmann::json& fields) {
    const auto path = m_folder.PathFor(FILE_NAME);
    if (!path || m_folder.readOnly()) return;  // another running game keeps this folder's log

    nlohmann::ordered_json line;
    line["event"] = name;
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            if (key == "event" || key == "time") continue;
            line[key] = value;
        }
    }
    // a line goes in whole or not at all: a full disk must not leave half of one for the next to join
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    const Result<void> written = AppendWhole(*path, text);
    if (written) {
        ++m_written;
    } else if (!m_warned) {
        m_warned = true;
        LogWarning("analytics: " + written.error());
    }
}

void Analytics::GameStarted() {
    Event("game_started");
}

void Analytics::GameFinished(bool levelComplete, int score) {
    Event("game_finished", {{"levelComplete", levelComplete}, {"score", score}});
}

}  // namespace ff
