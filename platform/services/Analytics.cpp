/*
 * Turns an event into one line of JSON and appends it to a file in the data folder, opening and
 * closing the file each time so that no descriptor is held between events. The match events are
 * wrappers around Event, where the path check, the write and the error handling sit.
 */
#include "platform/services/Analytics.h"

#include "platform/scene/World.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace ff {

Analytics::Analytics(DataFolder folder) : m_folder(std::move(folder)) {}

void Analytics::Event(std::string_view name, const nlohmann::json& fields) {
    const auto path = m_folder.PathFor(FILE_NAME);
    if (!path) return;

    // ordered_json keeps insertion order, so event and time come first; plain json would sort them
    // in among the fields.
    nlohmann::ordered_json line;
    line["event"] = name;
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            if (key == "event" || key == "time") continue;
            line[key] = value;
        }
    }
    // one write() per line with O_APPEND: lines never interleave, and a crash loses at most the last one
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    const int fd = ::open(path->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        ssize_t n;
        do {
            // EINTR means nothing was written, so trying again cannot double the line.
            n = ::write(fd, text.data(), text.size());
        } while (n < 0 && errno == EINTR);
        ok = n == ssize_t(text.size());
        // Saved before close(), which may change errno.
        err = errno;
        ::close(fd);
    }
    if (ok) {
        ++m_written;
    } else if (!m_warned) {
        m_warned = true;
        LogWarning("analytics: cannot append to '" + *path + "': " + std::strerror(err));
    }
}

void Analytics::GameStarted() {
    Event("game_started");
}

void Analytics::GameFinished(bool levelComplete, int score) {
    Event("game_finished", {{"levelComplete", levelComplete}, {"score", score}});
}

}  // namespace ff
