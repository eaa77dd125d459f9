// The items' lines in the --dump state: every live bomb, clock and coin with its team and position.

#include "items/Bomberman.h"
#include "items/Coin.h"
#include "items/ItemTemplates.h"
#include "items/StopClock.h"
#include "match/MatchStateReport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace Flankfall {

namespace {

template <class T>
void report(ff::World& world, nlohmann::json& ioItems, const char* kind, ColorId (*team)(const T&)) {
    for (T* item : world.FindObjectsOfType<T>()) {
        if (item->gameObject().destroyed()) continue;
        const ff::Vec3 p = item->transform().position();
        ioItems.push_back({{"kind", kind}, {"team", ToString(team(*item))}, {"x", p.x}, {"y", p.y}, {"z", p.z}});
    }
}

}  // namespace

void RegisterItemReporters() {
    // the bomb belongs to no team
    MatchStateReport::SetItemReporter("Bomberman", [](ff::World& w, nlohmann::json& items) {
        report<Bomberman>(w, items, "Bomberman", [](const Bomberman&) { return ColorId::Neutral; });
    });
    MatchStateReport::SetItemReporter("StopClock", [](ff::World& w, nlohmann::json& items) {
        report<StopClock>(w, items, "StopClock", [](const StopClock& c) { return c.GetColorId(); });
    });
    MatchStateReport::SetItemReporter("Coin", [](ff::World& w, nlohmann::json& items) {
        report<Coin>(w, items, "Coin", [](const Coin& c) { return c.m_colorId; });
    });
}

}  // namespace Flankfall
