#include "launch/LaunchTemplates.h"

#include "framework/SceneData.h"
#include "framework/TeamPalette.h"
#include "launch/Catapult.h"
#include "launch/CatapultModel.h"
#include "launch/JumpLocus.h"
#include "launch/JumpTarget.h"
#include "match/BattleDefines.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/Draw2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "units/CollisionCounter.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Flankfall {

namespace {

using ProjectName::CommonDefines;

constexpr const char* DATA_FILE = "Scenes/Launch.json";

/// Dashes with soft ends on a faint band: scrolled along the arc, they run towards the marker.
std::shared_ptr<ff::Texture> dashTexture(ff::World& world) {
    ff::Draw2D* draw = world.Get<ff::Draw2D>();
    if (!draw) return nullptr;  // no rendering: the line keeps its plain colour
    constexpr int W = 32, H = 8;
    std::vector<uint8_t> rgba(size_t(W * H * 4));
    for (int y = 0; y < H; ++y) {
        const float across = 1.0f - std::abs((float(y) + 0.5f) / float(H) * 2.0f - 1.0f);  // 0 at edges
        for (int x = 0; x < W; ++x) {
            const float u = (float(x) + 0.5f) / float(W);
            const float dash = u < 0.55f ? std::min(1.0f, std::min(u, 0.55f - u) * 14.0f) : 0.0f;
            const float a = std::max(0.28f, dash) * std::min(1.0f, across * 2.5f);
            uint8_t* p = &rgba[size_t((y * W + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * 255.0f));
        }
    }
    return draw->CreateTexture(W, H, rgba);
}

ff::GameObject* buildCatapult(ff::World& world) {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, DATA_FILE).Section("catapult");
    ff::GameObject& root = world.CreateObject("Catapult");
    root.SetLayer(CommonDefines::OBJ_LAYER_CATAPULT);
    const CatapultParts parts = BuildCatapultModel(world, root);
    root.AddComponent<ff::Animator>(CatapultAnimatorController());

    // the waiting line: soldiers behind the catapult, and those coming round its sides, are listed by this
    // volume; a soldier that slows to a stop beside the frame is taken from there
    ff::GameObject& line = world.CreateObject("WaitingLine", &root.transform());
    line.SetLayer(CommonDefines::OBJ_LAYER_CATAPULT);
    ff::Vec3 lineCenter{0.0f, 1.0f, -1.9f}, lineSize{9.2f, 2.0f, 4.4f};
    data.ReadOptional("waitingLineCenter", lineCenter, {-10, 10});
    data.ReadOptional("waitingLineSize", lineSize, {0.1, 20});
    line.transform().SetLocalPosition(lineCenter);
    auto& lineBox = line.AddComponent<ff::BoxCollider>();
    lineBox.SetSize(lineSize);
    lineBox.SetTrigger(true);
    // only the soldiers in it are read; the tiles and the dead it overlaps are left out
    lineBox.SetExcludeLayers(~(1u << CommonDefines::OBJ_LAYER_SOLDIER));
    CollisionCounter& waiting = line.AddComponent<CollisionCounter>();
    waiting.MakeRoom(Catapult::LINE_ROOM);  // a whole team may queue here

    Catapult& catapult = root.AddComponent<Catapult>();
    catapult.m_spoonCenterTr = parts.spoonCenter;
    catapult.m_bodyCollider = parts.body;
    catapult.m_counterWaitersInLine = &waiting;
    for (ff::MeshRenderer* renderer : parts.teamParts) catapult.m_teamParts.push_back(renderer);
    data.ReadOptional("backPosition", catapult.m_localBackPos, {-10, 10});
    BuildCatapultReadyRing(world, root);
    return &root;
}

ff::GameObject* buildJumpLocus(ff::World& world) {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, DATA_FILE).Section("arc");
    ff::GameObject& root = world.CreateObject("JumpLocus");
    auto& line = root.AddComponent<ff::LineRenderer>();
    float width = 0.16f;
    data.ReadOptional("width", width, {0.01, 2});
    line.SetWidths(width, width * 1.4f);
    line.SetTextureMode(ff::LineRenderer::TextureMode::Tile);
    ff::Material material(ff::Color(1, 1, 1), "JumpLocus");
    material.SetBlend(ff::Material::Blend::Alpha);
    material.SetUnlit(true);
    material.SetTexture(dashTexture(world));
    material.SetTextureScale({0.8f, 1.0f});
    line.SetMaterial(material);
    root.AddComponent<JumpLocus>();
    return &root;
}

/// A flat square frame in xz facing +y, from half-width `inner` to `outer`.
std::shared_ptr<ff::Mesh> squareFrameMesh(float inner, float outer) {
    std::vector<ff::MeshVertex> v;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        v.push_back({{c[0] * inner, 0.0f, c[1] * inner}, {0, 1, 0}, {0.0f, 0.0f}});
        v.push_back({{c[0] * outer, 0.0f, c[1] * outer}, {0, 1, 0}, {0.0f, 1.0f}});
    }
    std::vector<uint32_t> idx;
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t a = i * 2, b = ((i + 1) % 4) * 2;
        // wound like RingMesh: seen from above in the left-handed frame
        idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
    return std::make_shared<ff::Mesh>(std::move(v), std::move(idx));
}

ff::GameObject* flatPart(ff::World& world, ff::Transform& parent, const char* name, float y,
                         std::shared_ptr<ff::Mesh> mesh, ff::Color color, ff::Material::Blend blend) {
    ff::GameObject& o = world.CreateObject(name, &parent);
    o.transform().SetLocalPosition({0.0f, y, 0.0f});
    ff::Material material(color, name);
    material.SetBlend(blend);
    material.SetUnlit(true);
    auto& renderer = o.AddComponent<ff::MeshRenderer>(std::move(mesh), std::make_shared<ff::Material>(material));
    renderer.SetCastShadows(false);
    renderer.SetReceiveShadows(false);
    return &o;
}

// The mark's and the framed cell's meshes, shared by both teams' markers so that each solid piece of the two
// is one instanced draw; made again only for another radius.
struct MarkerMeshes {
    float radius = -1.0f;
    std::shared_ptr<ff::Mesh> band, outline, face, dot, cellOutline, cellLine, wash;
};

const MarkerMeshes& markerMeshes(float radius) {
    static MarkerMeshes m;
    if (m.radius == radius) return m;
    constexpr float HALF_CELL = 0.95f;
    m.radius = radius;
    m.band = RingMesh(radius * 0.5f, radius * 0.8f, 40);
    m.outline = RingMesh(radius * 0.8f, radius, 40);
    m.face = RingMesh(radius * 0.3f, radius * 0.8f, 40);
    m.dot = ff::Mesh::Disc(radius * 0.3f, 24);
    m.cellOutline = squareFrameMesh(HALF_CELL - 0.15f, HALF_CELL - 0.01f);
    m.cellLine = squareFrameMesh(HALF_CELL - 0.23f, HALF_CELL - 0.15f);
    m.wash = ff::Mesh::Plane(2.0f * (HALF_CELL - 0.23f), 2.0f * (HALF_CELL - 0.23f));
    return m;
}

ff::GameObject* buildJumpTarget(ff::World& world) {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, DATA_FILE).Section("marker");
    ff::GameObject& root = world.CreateObject("JumpTarget");
    // the mark floats above the tile tops so the aimed cell is never hidden by it, nor it by the cell
    float lift = 0.32f, radius = 0.95f, cellHeight = 0.24f;
    data.ReadOptional("lift", lift, {0, 5});
    data.ReadOptional("radius", radius, {0.05, 5});
    data.ReadOptional("cellHeight", cellHeight, {-1, 5});
    using Blend = ff::Material::Blend;
    const ff::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const MarkerMeshes& meshes = markerMeshes(radius);

    // The mark, outside in: a solid outline in the team's deep shade, a solid white face, the pulsing tint
    // as a band on that face and a solid team-coloured dot. Nothing of it lets the tile below show through,
    // so it reads the same over either team's tiles. The pulsing band is the mark's own renderer.
    ff::GameObject& mark = world.CreateObject(JumpTarget::MARK_PART, &root.transform());
    mark.transform().SetLocalPosition({0.0f, lift, 0.0f});
    // the band lies a little above the white ring it tints (the solid pieces meet edge to edge)
    ff::Material pulse(white, "JumpTarget");
    pulse.SetBlend(Blend::Alpha);
    pulse.SetUnlit(true);
    auto& band = mark.AddComponent<ff::MeshRenderer>(meshes.band, std::make_shared<ff::Material>(pulse));
    band.SetCastShadows(false);
    band.SetReceiveShadows(false);
    ff::GameObject& markFace = world.CreateObject("Face", &mark.transform());
    markFace.transform().SetLocalPosition({0.0f, -0.02f, 0.0f});
    flatPart(world, markFace.transform(), JumpTarget::OUTLINE_PART, 0.0f, meshes.outline, white, Blend::Opaque);
    flatPart(world, markFace.transform(), JumpTarget::UNTINTED_PART, 0.0f, meshes.face, white, Blend::Opaque);
    flatPart(world, markFace.transform(), JumpTarget::SOLID_PART, 0.0f, meshes.dot, white, Blend::Opaque);

    // the cell the throw will claim: a frame in the team's deep shade with a white line inside it round a
    // pale wash, on the tile's top; it reads on both teams' tiles and on the neutral ones
    ff::GameObject& cell = world.CreateObject(JumpTarget::AIM_CELL_PART, &root.transform());
    cell.transform().SetLocalPosition({0.0f, cellHeight, 0.0f});
    flatPart(world, cell.transform(), JumpTarget::OUTLINE_PART, 0.0f, meshes.cellOutline, white, Blend::Opaque);
    flatPart(world, cell.transform(), JumpTarget::UNTINTED_PART, 0.0f, meshes.cellLine, white, Blend::Opaque);
    flatPart(world, cell.transform(), JumpTarget::UNTINTED_PART, 0.0f, meshes.wash, ff::Color(1.0f, 1.0f, 1.0f, 0.4f),
             Blend::Alpha);
    cell.SetActive(false);

    JumpTarget& target = root.AddComponent<JumpTarget>();
    target.m_colors = BaseSystem::TeamPalette::Of(world).Targets();
    return &root;
}

}  // namespace

void RegisterLaunchTemplates(ff::World& world) {
    world.RegisterTemplate("Catapult", &buildCatapult);
    world.RegisterTemplate("JumpTarget", &buildJumpTarget);
    world.RegisterTemplate("JumpLocus", &buildJumpLocus);
    // the computer opponent's own templates are registered from its files (ai helper)
}

}  // namespace Flankfall
