#pragma once
// What the match tells the --dump lines about itself beyond the master's own fields: each kind of item
// registers a reporter that lists its live objects, so the master needs to know no item class.
//
//   MatchStateReport::SetItemReporter("Bomberman", [](ff::World& w, nlohmann::json& items) {
//       for (Bomberman* b : w.FindObjectsOfType<Bomberman>()) items.push_back({{"kind", "Bomberman"}, ...});
//   });

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace ff {
class World;
}

namespace Flankfall {

class MatchStateReport {
public:
    /// Appends one object per live item: {"kind", "team", "x", "y", "z"}.
    using ItemReporter = std::function<void(ff::World& world, nlohmann::json& ioItems)>;

    /// Sets (or, with a null function, removes) the reporter for one kind; a second call for the same
    /// kind replaces the first, so installing the game into several worlds is harmless.
    static void SetItemReporter(const std::string& kind, ItemReporter reporter);
    /// Every registered reporter's items, in the order of the kinds' names.
    static nlohmann::json ListItems(ff::World& world);
};

}  // namespace Flankfall
