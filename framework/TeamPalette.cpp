#include "framework/TeamPalette.h"

#include "framework/SceneData.h"

#include <map>

namespace BaseSystem {

namespace {

constexpr Field<TeamPalette> FIELDS[] = {
    {"blue", &TeamPalette::blue},           {"red", &TeamPalette::red},
    {"neutral", &TeamPalette::neutral},     {"blueTarget", &TeamPalette::blueTarget},
    {"redTarget", &TeamPalette::redTarget},
};

}  // namespace

const TeamPalette& TeamPalette::Of(ff::World& world) {
    // scene data is parsed once per assets folder and kept: its node stands for the file
    static std::map<const nlohmann::json*, TeamPalette> read;
    const SceneData file = SceneData::Load(world, "Scenes/Palette.json");
    auto [it, fresh] = read.try_emplace(file.node());
    if (fresh) file.Section("teams").ReadFields<TeamPalette>(FIELDS, it->second);
    return it->second;
}

}  // namespace BaseSystem
