// The "StopClock" and coin templates, and the registration of every item template.

#include "items/ItemTemplates.h"

#include "framework/TeamPalette.h"
#include "items/Coin.h"
#include "items/ItemModelKit.h"
#include "items/StopClock.h"
#include "match/BattleDefines.h"
#include "match/ItemTeams.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Flankfall {

namespace {

using ff::Color;
using ff::Mesh;
using ff::Vec3;
using ItemModel::Glow;
using ItemModel::Paint;
using ItemModel::Part;

// --- stop clock -----------------------------------------------------------------------------------------

// An alarm clock: a round case with two bells and a hammer on top, a cream dial with twelve marks, and one
// hand in the owner's colour. The dial faces -z (the camera's side) and leans back so it reads from above;
// the lean sits on a child, so the clock's own up axis (its spin when it vanishes) stays vertical. It hangs
// over the board for its whole freeze, so its case, bells and dial are see-through and cast no shadow: the
// cells under it stay readable, while the marks and the hand, which tell the time, stay solid.
ff::GameObject* BuildStopClock(ff::World& world) {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, ItemModel::SCENE_DATA).Section("stopClock");
    const float radius = ItemModel::ReadFloat(data, "radius", 1.0f, {0.05, 2});
    const float lean = ItemModel::ReadFloat(data, "leanDegrees", 35.0f, {-90, 90});
    const Color caseColor = ItemModel::ReadColor(data, "caseColor", Color::FromHex(0xE2B23A));
    const Color dialColor = ItemModel::ReadColor(data, "dialColor", Color::FromHex(0xFFF8E6));
    const Color markColor = ItemModel::ReadColor(data, "markColor", Color::FromHex(0x3A3A44));
    const float seeThrough = ItemModel::ReadFloat(data, "seeThrough", 0.35f, {0.05, 1});
    const auto glassy = [seeThrough](Color c) { return Color(c.r, c.g, c.b, c.a * seeThrough); };  // case and dial
    const auto noShadow = [](ff::GameObject& part) {
        if (auto* r = part.GetComponent<ff::MeshRenderer>()) r->SetCastShadows(false);
    };

    ff::GameObject& root = world.CreateObject("StopClock");
    auto& clock = root.AddComponent<StopClock>();
    clock.m_handColorTable[0] = BaseSystem::TeamPalette::Of(world).blue;
    clock.m_handColorTable[1] = BaseSystem::TeamPalette::Of(world).red;
    clock.m_handColorTable[2] = ItemModel::ReadColor(data, "handNeutral", clock.m_handColorTable[2]);

    ff::GameObject& face = Part(world, root, "Face", nullptr, nullptr, Vec3(0), ff::EulerDegrees(lean, 0, 0));
    const ff::Quat towardsCamera = ff::EulerDegrees(90, 0, 0);  // a cylinder's axis turned from y onto z
    const auto glass = [&](Color c, const char* name) {
        auto material = Paint(glassy(c), name);
        if (seeThrough < 1.0f) material->SetBlend(ff::Material::Blend::Alpha);
        return material;
    };
    const auto casePaint = glass(caseColor, "ClockCase");
    noShadow(Part(world, face, "Case", Mesh::Cylinder(radius, 0.3f * radius, 32), casePaint, Vec3(0), towardsCamera));
    noShadow(Part(world, face, "Dial", Mesh::Cylinder(0.86f * radius, 0.06f, 32), glass(dialColor, "ClockDial"),
                  Vec3(0, 0, -0.15f * radius), towardsCamera));
    const auto markPaint = Paint(markColor, "ClockMark");
    const auto markMesh = Mesh::Box(Vec3(0.06f, 0.16f, 0.04f) * radius);
    const auto bigMarkMesh = Mesh::Box(Vec3(0.1f, 0.22f, 0.04f) * radius);
    for (int i = 0; i < 12; ++i) {
        const float angle = float(i) * 30.0f;
        const float rad = angle * std::numbers::pi_v<float> / 180.0f;
        const Vec3 at(std::sin(rad) * 0.7f * radius, std::cos(rad) * 0.7f * radius, -0.19f * radius);
        Part(world, face, "Mark" + std::to_string(i), i % 3 == 0 ? bigMarkMesh : markMesh, markPaint, at,
             ff::EulerDegrees(0, 0, -angle));
    }
    const auto bellMesh = Mesh::Sphere(0.3f * radius, 16, 10);
    for (float side : {-1.0f, 1.0f}) {
        noShadow(Part(world, face, side < 0 ? "BellL" : "BellR", bellMesh, casePaint,
                      Vec3(0.6f * radius * side, 0.88f * radius, 0.05f * radius), ff::EulerDegrees(0, 0, -30.0f * side),
                      Vec3(1.0f, 0.7f, 1.0f)));
        Part(world, face, side < 0 ? "FootL" : "FootR", Mesh::Capsule(0.07f * radius, 0.4f * radius, 8, 2),
             Paint(markColor, "ClockFoot"), Vec3(0.55f * radius * side, -1.0f * radius, 0),
             ff::EulerDegrees(0, 0, 35.0f * side));
    }
    Part(world, face, "Hammer", Mesh::Box(Vec3(0.1f, 0.3f, 0.1f) * radius), Paint(markColor, "ClockHammer"),
         Vec3(0, 1.08f * radius, 0.05f * radius));

    // the hand turns about its own z at the dial's centre; its bar points at twelve at rest
    ff::GameObject& hand = Part(world, face, "Hand", nullptr, nullptr, Vec3(0, 0, -0.22f * radius));
    const auto handPaint = Paint(clock.m_handColorTable[2], "ClockHand");
    Part(world, hand, "Bar", Mesh::Box(Vec3(0.1f, 0.72f, 0.05f) * radius), handPaint, Vec3(0, 0.3f * radius, 0));
    Part(world, hand, "Tail", Mesh::Box(Vec3(0.08f, 0.2f, 0.05f) * radius), handPaint, Vec3(0, -0.1f * radius, 0));
    Part(world, hand, "Hub", Mesh::Cylinder(0.1f * radius, 0.08f, 16), handPaint, Vec3(0), towardsCamera);
    clock.m_handObj = &hand;
    return &root;
}

// --- coins ------------------------------------------------------------------------------------------------

// A coin stands on its edge (it spins about the vertical): a team-coloured band round a gold disc whose faces
// stand proud of it on both sides, each with a raised star. The collider is a sphere round the centre, so
// the coin slides rather than rolls, and its origin stays above the board while it lies there.
ff::GameObject* BuildCoin(ff::World& world, ColorId colorId, const char* name) {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, ItemModel::SCENE_DATA).Section("coin");
    const float radius = ItemModel::ReadFloat(data, "radius", 0.42f, {0.05, 0.9});
    const Color gold = ItemModel::ReadColor(data, "goldColor", Color::FromHex(0xFFC83A));
    const Color star = ItemModel::ReadColor(data, "starColor", Color::FromHex(0xFFE58A));
    const Color rim = BaseSystem::TeamPalette::Of(world).Teams()[size_t(Index(colorId))];

    ff::GameObject& root = world.CreateObject(name);
    auto& rb = root.AddComponent<ff::Rigidbody>();
    rb.SetMass(ItemModel::ReadFloat(data, "mass", 0.3f, {0.05, 50}));
    rb.SetDrag(ItemModel::ReadFloat(data, "drag", 0.8f, {0, 100}));
    rb.SetFreezeRotation(true);
    rb.SetKinematic(true);  // born in its pop out of a tile: carried from the first physics step
    root.AddComponent<ff::SphereCollider>().SetRadius(radius);
    auto& coin = root.AddComponent<Coin>();
    coin.m_colorId = colorId;

    const ff::Quat onEdge = ff::EulerDegrees(90, 0, 0);
    Part(world, root, "Rim", Mesh::Cylinder(radius, 0.12f * radius, 28), Paint(rim, "CoinRim"), Vec3(0), onEdge);
    Part(world, root, "Face", Mesh::Cylinder(0.78f * radius, 0.2f * radius, 28), Paint(gold, "CoinGold"), Vec3(0),
         onEdge);
    const auto starPaint = Glow(Color(star.r * 0.35f, star.g * 0.35f, star.b * 0.3f), "CoinStar");
    const auto starMesh = Mesh::Box(Vec3(0.12f, 0.5f, 0.04f) * radius);
    for (float side : {-1.0f, 1.0f}) {
        for (int arm = 0; arm < 3; ++arm) {
            Part(world, root, "Star", starMesh, starPaint, Vec3(0, 0, 0.11f * radius * side),
                 ff::EulerDegrees(0, 0, float(arm) * 60.0f));
        }
    }
    return &root;
}

}  // namespace

void RegisterItemTemplates(ff::World& world) {
    RegisterBombermanTemplate(world);
    RegisterItemReporters();
    // a clock a tile lets out is its team's
    ItemTeams::SetTeamSetter(Treasure::StopTimer, [](ff::GameObject& item, ColorId colorId) {
        if (StopClock* clock = item.GetComponent<StopClock>()) clock->SetColorId(colorId);
    });
    world.RegisterTemplate("StopClock", &BuildStopClock);
    world.RegisterTemplate("CoinBlue", [](ff::World& w) { return BuildCoin(w, ColorId::Blue, "CoinBlue"); });
    world.RegisterTemplate("CoinRed", [](ff::World& w) { return BuildCoin(w, ColorId::Red, "CoinRed"); });
}

}  // namespace Flankfall
