/*
 * Keeps one process-wide table of item reporters and runs them in turn to fill a JSON array.
 */
#include "match/MatchStateReport.h"

#include <map>

namespace Flankfall {

namespace {

// Built on first use, so a reporter can be set even during static initialisation.
std::map<std::string, MatchStateReport::ItemReporter>& reporters() {
    static std::map<std::string, MatchStateReport::ItemReporter> table;
    return table;
}

}  // namespace

void MatchStateReport::SetItemReporter(const std::string& kind, ItemReporter reporter) {
    if (reporter) {
        reporters()[kind] = std::move(reporter);
    } else {
        reporters().erase(kind);
    }
}

nlohmann::json MatchStateReport::ListItems(ff::World& world) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& [kind, reporter] : reporters()) reporter(world, items);
    return items;
}

}  // namespace Flankfall
