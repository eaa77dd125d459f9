/*
 * Builds the ladder of opponents for a match. Each entry starts from the OpponentsParam defaults,
 * takes what can be read and, given a world, gets its flag drawn. LoadOpponentsData reads the
 * whole file that way and then, if an override is set, cuts the list to one opponent. The override
 * outlives a single load, so it must be set before the load it should affect and cleared
 * afterwards.
 */
#include "launch/OpponentsLoader.h"

#include "framework/SceneData.h"
#include "launch/OpponentFlags.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <string>

namespace Flankfall {

namespace {

constexpr size_t MAX_OPPONENTS = 64;  // the ladder a player climbs one win at a time

std::optional<int> ms_opponentOverride;

// `io` brings in the default and takes the result. The read range is far wider than 0..1 so that a
// slightly wrong value, such as 1.4, reaches the clamp here and becomes 1.
void readUnit(const BaseSystem::SceneData& entry, const char* key, float& io) {
    float value = io;
    if (!entry.Read(key, value, {-1e6, 1e6})) return;  // absent or not a number: warned, default kept
    if (value < 0.0f || value > 1.0f) {
        ff::LogWarning(entry.where() + "." + key + ": " + std::to_string(value) + " is outside 0..1; clamped");
        value = std::clamp(value, 0.0f, 1.0f);
    }
    io = value;
}

OpponentsParam builtInOpponent() {
    OpponentsParam p;
    p.nameText = "Red Captain";
    return p;
}

}  // namespace

OpponentsData ReadOpponentsData(const BaseSystem::SceneData& root, ff::World* flagWorld) {
    OpponentsData out;
    const std::vector<BaseSystem::SceneData> entries = root.Sections("opponents", MAX_OPPONENTS);
    for (size_t i = 0; i < entries.size(); ++i) {
        const BaseSystem::SceneData& entry = entries[i];
        OpponentsParam p;
        if (!entry.Read("name", p.nameText) || p.nameText.empty()) p.nameText = "Opponent " + std::to_string(i + 1);
        readUnit(entry, "wise", p.wise);
        readUnit(entry, "warlike", p.warlike);
        readUnit(entry, "agility", p.agility);
        // optional: most opponents pace themselves by agility alone; out of range warns and keeps 1
        entry.ReadOptional("pauseScale", p.pauseScale,
                           {OpponentsParam::PAUSE_SCALE_MIN, OpponentsParam::PAUSE_SCALE_MAX});
        // Without a world the flag entry is not even looked at, so a missing or bad flag gives no
        // warning.
        if (flagWorld) {
            FlagDesc flag;
            if (entry.Has("flag")) {
                flag = ReadFlagDesc(entry.Section("flag"));
            } else {
                ff::LogWarning(entry.where() + ": no flag; drawing the default one");
            }
            p.flagImage = DrawFlag(*flagWorld, flag);
        }
        out.data.push_back(std::move(p));
    }
    if (out.data.empty()) {
        ff::LogWarning(root.where() + ": no opponents listed; playing against a built-in one");
        OpponentsParam p = builtInOpponent();
        if (flagWorld) p.flagImage = DrawFlag(*flagWorld, FlagDesc{});
        out.data.push_back(std::move(p));
    }
    return out;
}

OpponentsData LoadOpponentsData(ff::World& world) {
    OpponentsData all = ReadOpponentsData(BaseSystem::SceneData::Load(world, OPPONENTS_DATA_PATH), &world);
    if (!ms_opponentOverride) return all;
    const int count = int(all.data.size());
    // The remainder keeps the sign of a negative index, hence the added count and second
    // remainder: with 5 opponents, -1 gives 4 and 7 gives 2. ReadOpponentsData never returns an
    // empty list, so count is at least 1.
    const int index = ((*ms_opponentOverride % count) + count) % count;
    OpponentsData one;
    one.data.push_back(std::move(all.data[size_t(index)]));
    return one;
}

void SetOpponentOverride(std::optional<int> ladderIndex) { ms_opponentOverride = ladderIndex; }

}  // namespace Flankfall
