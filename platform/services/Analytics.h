#pragma once
// Game-analytics events, kept on the device: each event is one JSON line appended to analytics.jsonl in
// the data folder, {"event": name, "time": seconds since 1970, ...fields}. Nothing goes to the network.
// A World service.

#include "platform/storage/DataFolder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace ff {

class Analytics {
public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";

    /// Writes into `folder`; an unset folder, or one another running game holds (read-only), keeps nothing
    /// (events are dropped quietly).
    explicit Analytics(DataFolder folder);

    /// Appends one event. `fields` must be a JSON object (or null); its members follow "event" and
    /// "time", and may not replace them. A line goes in whole or not at all (a full disk leaves no
    /// fragment); a failed write is warned about once, with its cause, then ignored.
    void Event(std::string_view name, const nlohmann::json& fields = nullptr);

    /// A match began (no level number).
    void GameStarted();
    /// A match ended; `levelComplete` is whether the player won.
    void GameFinished(bool levelComplete, int score);

    /// Events written so far in this run.
    int eventsWritten() const { return m_written; }

private:
    DataFolder m_folder;
    int m_written = 0;
    bool m_warned = false;
};

}  // namespace ff
