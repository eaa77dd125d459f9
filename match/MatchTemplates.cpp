#include "match/MatchTemplates.h"

#include "framework/SceneData.h"
#include "framework/TeamPalette.h"
#include "match/Tile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

#include <memory>

namespace Flankfall {

namespace {

// The look of a tile, read once from the scene data and shared by all 35 copies.
struct TileLook {
    ff::Vec3 size{1.9f, 0.44f, 1.9f};
    float bevel = 0.09f;
    std::shared_ptr<ff::Mesh> halfSlab;
    std::array<std::shared_ptr<ff::Material>, 3> materials;

    void Load(ff::World& world) {
        if (halfSlab) return;
        const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, "Scenes/Match.json").Section("tile");
        data.Read("size", size, {0.1, 4});  // a tile of the 5 x 7 board
        data.Read("bevel", bevel, {0, 0.5});
        const std::array<ff::Color, 3> colors = BaseSystem::TeamPalette::Of(world).Teams();
        // each face is the half of the slab on its side, so the rim shows both colours like a counter
        halfSlab = ff::Mesh::Box({size.x, size.y * 0.5f, size.z}, bevel);
        const char* names[3] = {"TileBlue", "TileRed", "TileNeutral"};
        for (size_t i = 0; i < 3; ++i) materials[i] = std::make_shared<ff::Material>(colors[i], names[i]);
    }
};

ff::GameObject* buildTile(ff::World& world, TileLook& look) {
    look.Load(world);
    ff::GameObject& root = world.CreateObject("Tile");
    root.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_TILE);
    root.AddComponent<ff::BoxCollider>().SetSize(look.size);
    ff::Rigidbody& body = root.AddComponent<ff::Rigidbody>();
    body.SetKinematic(true);  // turned by code; pushes what stands on it
    body.SetUseGravity(false);
    Tile& tile = root.AddComponent<Tile>();
    tile.m_colorMaterials = look.materials;
    for (int side = 0; side < 2; ++side) {
        ff::GameObject& face = world.CreateObject(side == 0 ? "Face0" : "Face1", &root.transform());
        face.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_TILE);
        // At a height of 0.44 each face is 0.22 high and sits at plus or minus 0.11, so the two
        // meet in the middle and fill the collider exactly. Tile relies on face 0 being the upper
        // one.
        face.transform().SetLocalPosition({0.0f, (side == 0 ? 0.25f : -0.25f) * look.size.y, 0.0f});
        tile.m_renderers[size_t(side)] =
            &face.AddComponent<ff::MeshRenderer>(look.halfSlab, look.materials[size_t(Index(ColorId::Neutral))]);
    }
    return &root;
}

}  // namespace

void RegisterMatchTemplates(ff::World& world) {
    auto look = std::make_shared<TileLook>();
    // The lambda shares ownership of the look, which keeps it alive after this function returns.
    world.RegisterTemplate("Tile", [look](ff::World& w) { return buildTile(w, *look); });
}

}  // namespace Flankfall
