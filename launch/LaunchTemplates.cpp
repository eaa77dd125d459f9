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

ff::GameObject* buildJumpTarget(ff::World& world) {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, DATA_FILE).Section("marker");
    ff::GameObject& root = world.CreateObject("JumpTarget");
    // the mark floats above the tile tops so the aimed cell is never hidden by it, nor it by the cell
    float lift = 0.32f, radius = 0.95f;
    data.ReadOptional("lift", lift, {0, 5});
    data.ReadOptional("radius", radius, {0.05, 5});
    ff::GameObject& mark = world.CreateObject("Mark", &root.transform());
    mark.transform().SetLocalPosition({0.0f, lift, 0.0f});
    ff::Material material(ff::Color(1, 1, 1), "JumpTarget");
    material.SetBlend(ff::Material::Blend::Alpha);
    material.SetUnlit(true);
    auto shared = std::make_shared<ff::Material>(material);
    auto& ring = mark.AddComponent<ff::MeshRenderer>(RingMesh(radius * 0.6f, radius, 40), shared);
    ring.SetCastShadows(false);
    ff::GameObject& dot = world.CreateObject("Dot", &mark.transform());
    auto& dotRenderer = dot.AddComponent<ff::MeshRenderer>(ff::Mesh::Disc(radius * 0.36f, 24), shared);
    dotRenderer.SetCastShadows(false);

    // a white edge that does not take the tint, so the mark also reads on a tile of its own colour
    ff::Material edge(ff::Color(1.0f, 1.0f, 1.0f, 0.85f), "JumpTargetEdge");
    edge.SetBlend(ff::Material::Blend::Alpha);
    edge.SetUnlit(true);
    ff::GameObject& outline = world.CreateObject(JumpTarget::UNTINTED_PART, &mark.transform());
    outline.transform().SetLocalPosition({0.0f, 0.005f, 0.0f});
    auto& outlineRenderer = outline.AddComponent<ff::MeshRenderer>(RingMesh(radius, radius * 1.1f, 40),
                                                                   std::make_shared<ff::Material>(edge));
    outlineRenderer.SetCastShadows(false);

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
