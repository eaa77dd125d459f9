// The spawners of what captured tiles release, and the bookkeeping of the two teams' soldiers.

#include "framework/DebugLog.h"
#include "launch/Catapult.h"
#include "match/FlankfallMaster.h"
#include "match/ItemTeams.h"
#include "platform/math/Rotation.h"
#include "units/RagdollMaker.h"
#include "units/Soldier.h"
#include "platform/scene/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Flankfall {

Soldier* FlankfallMaster::PopupNewSoldierFromTile(ColorId newColorId, ff::Vec3 newPosition, ff::Quat newRotation) {
    ff::GameObject* object = world().Instantiate(m_soldierPrefab, newPosition, newRotation);
    Soldier* soldier = object ? object->GetComponent<Soldier>() : nullptr;
    if (!soldier) return nullptr;
    soldier->SetColorId(newColorId);
    GetSoldierList(newColorId).push_back(soldier);
    soldier->TakeActionBornFromTile();
    return soldier;
}

ff::GameObject* FlankfallMaster::PopupItemFromTile(Treasure item, ff::Vec3 newPosition, ColorId colorId) {
    switch (item) {
        case Treasure::Bomb:
            return world().Instantiate(m_bombermanPrefab, newPosition, ff::AngleAxis(180.0f, ff::Vec3(0, 1, 0)));
        case Treasure::StopTimer: {
            ff::GameObject* object = instantiateKeepingRotation(m_clockPrefab, newPosition);
            if (object) ItemTeams::GiveTeam(item, *object, colorId);
            return object;
        }
        case Treasure::Coin: {
            const size_t team = size_t(Index(colorId));
            if (team >= m_coinPrefabs.size()) return nullptr;
            return instantiateKeepingRotation(m_coinPrefabs[team], newPosition);
        }
        case Treasure::None: break;
    }
    return nullptr;
}

ff::GameObject* FlankfallMaster::instantiateKeepingRotation(const std::string& prefab, ff::Vec3 position) {
    // a copy is built at its template's own pose, then only moved
    ff::GameObject* object = world().Instantiate(prefab);
    if (object) object->transform().SetPosition(position);
    return object;
}

namespace {

using SoldierList = std::vector<ff::Ref<Soldier>>;

// A team list has room for this many from the start, so a side change or a soldier sprung from a tile in
// a crowded match does not grow it mid-play.
constexpr size_t TEAM_ROOM = 128;

// Calls `f` on every soldier of a copy of `list` (one may leave the list while it is walked). The copy is
// `ioKept`'s storage, kept between walks, so a walk costs no allocation; a walk from inside another finds it
// taken and makes a fresh one.
template <class F>
void walkCopy(SoldierList& ioKept, const SoldierList& list, F&& f) {
    SoldierList copy = std::move(ioKept);
    copy.assign(list.begin(), list.end());
    for (const ff::Ref<Soldier>& s : copy) {
        if (Soldier* soldier = s.get()) f(*soldier);
    }
    copy.clear();
    ioKept = std::move(copy);
}

bool contains(const SoldierList& list, const Soldier* soldier) {
    return std::any_of(list.begin(), list.end(), [&](const ff::Ref<Soldier>& s) { return s.get() == soldier; });
}

void remove(SoldierList& list, const Soldier* soldier) {
    std::erase_if(list, [&](const ff::Ref<Soldier>& s) { return s.get() == soldier; });
}

}  // namespace

void FlankfallMaster::SubmitDeathReport(Soldier* soldier, ColorId hisColor) {
    if (!soldier || size_t(Index(hisColor)) >= m_soldiersList.size()) return;
    SoldierList& list = GetSoldierList(hisColor);
    if (!contains(list, soldier)) {
        GAME_DEBUG_WARNING([&] { return "[Death Report] not included soldier.:" + soldier->gameObject().name(); });
        return;
    }
    remove(list, soldier);
    if (list.empty()) setEnd(EndReason::NoSoldier, Opponent(hisColor));
}

void FlankfallMaster::ChangeSidesSoldier(Soldier* soldier, ColorId newColorId) {
    if (!soldier || Index(newColorId) > 1) return;
    SoldierList& old = GetSoldierList(Opponent(newColorId));
    if (contains(old, soldier)) {
        remove(old, soldier);
        if (old.empty()) setEnd(EndReason::NoSoldier, newColorId);
    }
    SoldierList& joined = GetSoldierList(newColorId);
    if (!contains(joined, soldier)) joined.push_back(soldier);
}

RagdollMaker* FlankfallMaster::GetRagdollMaker() const { return m_ragdollMaker.get(); }

void FlankfallMaster::placeStartingSoldiers() {
    m_walkCopy.reserve(TEAM_ROOM);  // room for a full team, made as the teams are set up
    for (SoldierList& team : m_soldiersList) team.reserve(TEAM_ROOM);
    for (int c = 0; c < 2; ++c) {
        const Catapult* catapult = m_catapults[size_t(c)].get();
        if (!catapult) continue;  // nowhere to queue: the team starts without soldiers
        const ff::Quat rotation = ff::AngleAxis(float(c) * 180.0f, ff::Vec3(0, 1, 0));
        for (int i = 0; i < START_SOLDIERS_NUM; ++i) {
            // an arc of four places behind the catapult, in its own frame
            const float theta = 4.712389f - 0.5235988f + float(i) * 0.34906587f;
            const ff::Vec3 local{3.5f * std::cos(theta), 1.0f, 3.5f * std::sin(theta)};
            const ff::Vec3 position = catapult->transform().TransformPoint(local);
            ff::GameObject* object = world().Instantiate(m_soldierPrefab, position, rotation);
            Soldier* soldier = object ? object->GetComponent<Soldier>() : nullptr;
            if (!soldier) continue;
            soldier->SetColorId(ColorId(c));
            GetSoldierList(ColorId(c)).push_back(soldier);
        }
    }
}

void FlankfallMaster::danceWinners() {
    const size_t team = size_t(Index(m_winnerColorId));
    if (team >= m_soldiersList.size()) return;
    // a dancer may leave the list
    walkCopy(m_walkCopy, m_soldiersList[team], [](Soldier& soldier) { soldier.WinnerDance(); });
}

void FlankfallMaster::pauseSoldiers(ColorId colorId, bool isPause) {
    const size_t team = size_t(Index(colorId));
    if (team >= m_soldiersList.size()) return;
    walkCopy(m_walkCopy, m_soldiersList[team], [&](Soldier& soldier) { soldier.SetGamePause(isPause); });
}

void FlankfallMaster::fillUnits(nlohmann::json& ioState) const {
    nlohmann::json units = nlohmann::json::array();
    for (const Soldier* soldier : world().FindObjectsOfType<Soldier>()) {
        const ff::Vec3 p = soldier->transform().position();
        units.push_back({{"name", soldier->gameObject().name()},
                         {"team", ToString(soldier->GetColorId())},
                         {"status", int(soldier->GetStatus())},
                         {"x", p.x},
                         {"y", p.y},
                         {"z", p.z}});
    }
    ioState["units"] = std::move(units);
}

ff::Vec3 FlankfallMaster::soldierPosition(Soldier* soldier) { return soldier->transform().position(); }

bool FlankfallMaster::guardianAlive(const TileCell& cell) { return bool(cell.m_guardian); }

void FlankfallMaster::setGuardian(TileCell& cell, Soldier* soldier) { cell.m_guardian = soldier; }

float FlankfallMaster::TeamDeltaTime(const ff::World& world, ColorId colorId) {
    if (const FlankfallMaster* master = Instance()) return master->DeltaTime(colorId);
    return world.time().deltaTime();
}

}  // namespace Flankfall
