// "MainCamera" and "Arena": the camera at rest behind Blue's end, and the island the board stands on — the
// sun, the sea fading into the sky, the sand base, the two camps, the edge strips, the water with its
// splash trigger, the island's dressing and a few clouds. Values from Scenes/FlankfallStage.json; built-in defaults otherwise.
#include "presentation/stage/Billboard.h"
#include "presentation/stage/CameraWidthFit.h"
#include "presentation/stage/GameCamera.h"
#include "presentation/stage/Ground.h"
#include "presentation/stage/StageArt.h"
#include "presentation/stage/StageProps.h"
#include "presentation/stage/StageTemplates.h"
#include "presentation/stage/WaterPlane.h"

#include "framework/SceneData.h"
#include "match/BattleDefines.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RenderSettings.h"
#include "platform/scene/World.h"

#include <cmath>
#include <string>
#include <vector>

namespace Flankfall {

namespace {

using BaseSystem::SceneData;
using ff::Color;
using ff::Vec2;
using ff::Vec3;
using Layers = ProjectName::CommonDefines;

constexpr const char* STAGE_DATA = "Scenes/FlankfallStage.json";
constexpr const char* PRESENTATION_DATA = "Scenes/Presentation.json";

SceneData section(const SceneData& data, const char* key) { return data.Has(key) ? data.Section(key) : SceneData(); }

template <class T>
T read(const SceneData& data, const char* key, T fallback) {
    if (data.node()) data.ReadOptional(key, fallback);
    return fallback;
}
template <class T>
T read(const SceneData& data, const char* key, T fallback, BaseSystem::Range range) {
    if (data.node()) data.ReadOptional(key, fallback, range);
    return fallback;
}

// the stage in metres around the board (a few tens across), angles in degrees
constexpr BaseSystem::Range PLACES{-1000, 1000}, ANGLES{-360, 360};
constexpr BaseSystem::Range ASPECTS{0.2, 2};  // a screen's width / height, from a very tall phone to a wide tablet
constexpr size_t MAX_CAMERA_ANGLES = 16;  // x, y, z triples the camera swings between
constexpr size_t MAX_CLOUDS = 64;
constexpr size_t MAX_FRAMING_POSES = 16;
constexpr BaseSystem::Range CAMP_DEPTHS{0.5, 30};  // the grass behind each end of the board

GameCamera::Data readCameraData(const SceneData& data, GameCamera::Data d) {
    if (!data.node()) return d;
    data.ReadOptional("position", d.m_position, PLACES);
    std::vector<float> angles;
    if (data.ReadOptional("angles", angles, ANGLES, 3 * MAX_CAMERA_ANGLES)) {
        if (angles.size() >= 6 && angles.size() % 3 == 0) {
            d.m_angle.clear();
            for (size_t i = 0; i + 2 < angles.size(); i += 3) d.m_angle.push_back({angles[i], angles[i + 1], angles[i + 2]});
        } else {
            ff::LogWarning(data.where() + ".angles: needs two or more x, y, z triples; keeping the defaults");
        }
    }
    float cycle = d.m_cycleTime;
    if (data.ReadOptional("cycleTime", cycle, {0, 600})) {
        if (cycle > 0.0f) {
            d.m_cycleTime = cycle;
        } else {
            ff::LogWarning(data.where() + ".cycleTime: must be above 0; keeping " + std::to_string(d.m_cycleTime));
        }
    }
    return d;
}

std::shared_ptr<ff::Material> material(Color c, const char* name, bool unlit = false) {
    auto m = std::make_shared<ff::Material>(c, name);
    m->SetUnlit(unlit);
    return m;
}

ff::GameObject& solid(ff::World& w, const char* name, std::shared_ptr<ff::Mesh> mesh, std::shared_ptr<ff::Material> m,
                      Vec3 position, ff::Transform* parent) {
    ff::GameObject& o = w.CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    o.AddComponent<ff::MeshRenderer>(std::move(mesh), std::move(m));
    return o;
}

// A flat ring in xz facing +y, its texture mapped as a disc of radius `outer` would be (centre at uv 0.5).
std::shared_ptr<ff::Mesh> ring(float inner, float outer, int segments) {
    std::vector<ff::MeshVertex> vertices;
    std::vector<uint32_t> indices;
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * 3.14159265f * float(s) / float(segments);
        const Vec2 c(std::cos(theta), std::sin(theta));
        for (float r : {inner, outer}) {
            const float f = r / outer * 0.5f;
            vertices.push_back({Vec3(c.x * r, 0.0f, c.y * r), Vec3(0, 1, 0), Vec2(0.5f + c.x * f, 0.5f - c.y * f)});
        }
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = uint32_t(2 * s), b = a + 1, c = a + 2, d = a + 3;
        // wound like the engine's primitives: counter-clockwise seen from above
        for (uint32_t i : {a, d, b, a, c, d}) indices.push_back(i);
    }
    return std::make_shared<ff::Mesh>(std::move(vertices), std::move(indices));
}

ff::GameObject* buildCamera(ff::World& w) {
    const SceneData stage = section(SceneData::Load(w, STAGE_DATA), "camera");
    const SceneData moves = section(SceneData::Load(w, PRESENTATION_DATA), "camera");
    // Instantiate places a template's root where it is asked to (the origin): the camera hangs under it
    ff::GameObject& rig = w.CreateObject("MainCamera");
    ff::GameObject& o = w.CreateObject("Main Camera", &rig.transform());
    o.SetTag("MainCamera");
    const Vec3 eye = read(stage, "position", Vec3(0.0f, 20.0f, -24.0f), PLACES);
    const Vec3 target = read(stage, "lookAt", Vec3(0.0f, 0.0f, -1.5f), PLACES);
    o.transform().SetPosition(eye);
    o.transform().SetRotation(ff::LookRotation(target - eye));
    ff::Camera& camera = o.AddComponent<ff::Camera>();
    camera.SetClearColor(read(stage, "clear", Color::FromHex(0xA9DDF3)));
    camera.SetClipPlanes(read(stage, "near", 0.5f, {0.01, 10}), read(stage, "far", 600.0f, {20, 1e4}));
    CameraWidthFit& fit = o.AddComponent<CameraWidthFit>();
    fit.m_horizontalFov = read(stage, "horizontalFov", 25.0f, {5, 120});
    // the resting pose is the stage's, for its screen; a taller screen's comes from the presentation's framing
    fit.m_reference = {eye, target};
    const SceneData framing = section(SceneData::Load(w, PRESENTATION_DATA), "framing");
    fit.m_referenceAspect = read(framing, "referenceAspect", fit.m_referenceAspect, ASPECTS);
    std::vector<float> taller;
    if (framing.node() && framing.ReadOptional("taller", taller, PLACES, 7 * MAX_FRAMING_POSES)) {
        // rows of seven: the screen's width / height, where the camera stands, what it looks at
        float above = fit.m_referenceAspect;
        for (size_t i = 0; i + 6 < taller.size(); i += 7) {
            const float aspect = taller[i];
            if (!(aspect < above) || aspect < float(ASPECTS.min)) {
                ff::LogWarning(framing.where() + ".taller: each row's aspect must be below the one before and at least " +
                               std::to_string(ASPECTS.min) + "; rows from " + std::to_string(aspect) + " on are left out");
                break;
            }
            fit.m_taller.push_back({aspect, {{taller[i + 1], taller[i + 2], taller[i + 3]},
                                             {taller[i + 4], taller[i + 5], taller[i + 6]}}});
            above = aspect;
        }
        if (taller.size() % 7 != 0) ff::LogWarning(framing.where() + ".taller: needs rows of seven numbers; the last is left out");
    }
    camera.SetFieldOfView(fit.FramingFor(540.0f / 960.0f).verticalFov);

    GameCamera& moving = o.AddComponent<GameCamera>();
    GameCamera::Data winner;
    winner.m_position = {0.0f, 11.0f, -17.0f};
    winner.m_angle = {{30.0f, -6.0f, 0.0f}, {30.0f, 6.0f, 0.0f}};
    winner.m_cycleTime = 6.0f;
    GameCamera::Data loser;
    loser.m_position = {0.0f, 30.0f, -22.0f};
    loser.m_angle = {{52.0f, -3.0f, 0.0f}, {52.0f, 3.0f, 0.0f}};
    loser.m_cycleTime = 8.0f;
    moving.m_winnerData = readCameraData(section(moves, "winner"), winner);
    moving.m_loserData = readCameraData(section(moves, "loser"), loser);
    return &rig;
}

void buildSun(ff::World& w, const SceneData& data, ff::Transform& root) {
    const SceneData sun = section(data, "light");
    ff::GameObject& o = w.CreateObject("Directional Light", &root);
    o.transform().SetRotation(ff::EulerDegrees(read(sun, "euler", Vec3(52.0f, 28.0f, 0.0f), ANGLES)));
    ff::Light& light = o.AddComponent<ff::Light>();
    light.SetColor(read(sun, "color", Color::FromHex(0xFFF4E0)));
    light.SetIntensity(read(sun, "intensity", 0.6f, {0, 10}));
    light.SetShadows(true);
    light.SetShadowStrength(read(sun, "shadowStrength", 0.55f, {0, 1}));
    ff::RenderSettings& render = w.renderSettings();
    render.shadowDistance = read(sun, "shadowDistance", 60.0f, {1, 1000});
    const SceneData ambient = section(data, "ambient");
    render.ambientSky = read(ambient, "sky", Color::FromHex(0x7A8494));
    render.ambientGround = read(ambient, "ground", Color::FromHex(0x4D4845));
}

void buildSea(ff::World& w, const SceneData& data, ff::Transform& root, ff::Draw2D* draw) {
    const SceneData sea = section(data, "sea");
    const Color water = read(sea, "color", Color::FromHex(0x3FA9D6));
    const Color sky = read(section(data, "camera"), "clear", Color::FromHex(0xA9DDF3));
    const float y = read(sea, "y", -0.9f, {-50, 5});

    // far out the sea melts into the sky: an unlit disc whose colour runs from the water's to the sky's
    auto farMaterial = material(water, "Horizon", true);
    if (draw) farMaterial->SetTexture(StageArt::Upload(*draw, StageArt::HorizonGradient(256, water, sky)));
    const float size = read(sea, "size", 90.0f, {1, 2000});
    // a ring from just inside the water's edge outwards: nothing is drawn twice under the water
    solid(w, "Horizon", ring(size * 0.45f, read(sea, "horizonRadius", 320.0f, {1, 1e4}), 64), farMaterial,
          {0.0f, y - 0.1f, 0.0f}, &root)
        .GetComponent<ff::MeshRenderer>()
        ->SetCastShadows(false);

    // near the island, the drifting water
    auto waterMaterial = material(water, "Water", true);
    if (draw) {
        waterMaterial->SetTexture(StageArt::Upload(*draw, StageArt::Ripples(128, water)));
        waterMaterial->SetTextureScale(Vec2(size / read(sea, "rippleSize", 9.0f, {0.1, 1000})));
    }
    ff::GameObject& plane = solid(w, "Water", ff::Mesh::Plane(size, size, 1), waterMaterial, {0.0f, y, 0.0f}, &root);
    plane.GetComponent<ff::MeshRenderer>()->SetCastShadows(false);
    // what falls in passes this volume below the island's base, clear of every static piece
    ff::BoxCollider& splash = plane.AddComponent<ff::BoxCollider>();
    splash.SetTrigger(true);
    splash.SetSize({size, 1.6f, size});
    splash.SetCenter({0.0f, -1.3f, 0.0f});
    plane.AddComponent<WaterPlane>();
}

// Returns the depth of the camps, which the props stand along.
float buildGround(ff::World& w, const SceneData& data, ff::Transform& root) {
    const SceneData ground = section(data, "ground");
    const Color sand = read(ground, "sand", Color::FromHex(0xE2C48E));
    const Color grass = read(ground, "camp", Color::FromHex(0x8CCB6A));
    const Color wood = read(ground, "edge", Color::FromHex(0x9A6B3F));
    const float campDepth = read(ground, "campDepth", 8.5f, CAMP_DEPTHS);

    ff::GameObject& o = w.CreateObject("Ground", &root);
    Ground& g = o.AddComponent<Ground>();
    // the island: a sand slab under the board and both camps, wider than the board
    ff::GameObject& base = solid(w, "Island", ff::Mesh::Box({12.6f, 1.0f, 14.0f + 2.0f * campDepth + 1.6f}, 0.45f),
                                 material(sand, "Sand"), {0.0f, -0.78f, 0.0f}, &o.transform());
    base.SetLayer(Layers::OBJ_LAYER_GROUND);
    ff::BoxCollider& baseCollider = base.AddComponent<ff::BoxCollider>();
    baseCollider.SetSize({12.6f, 1.0f, 14.0f + 2.0f * campDepth + 1.6f});

    for (int end = 0; end < 2; ++end) {
        // a camp is one unit wide until Ground widens it to the board
        const float z = (end == 0 ? -1.0f : 1.0f) * (7.0f + campDepth * 0.5f);
        ff::GameObject& camp = solid(w, end == 0 ? "CampBlue" : "CampRed", ff::Mesh::Box({1.0f, 0.3f, campDepth}),
                                     material(grass, "Camp"), {0.0f, -0.15f, z}, &o.transform());
        camp.SetLayer(Layers::OBJ_LAYER_GROUND);
        camp.AddComponent<ff::BoxCollider>().SetSize({1.0f, 0.3f, campDepth});
        g.m_campTr.push_back(&camp.transform());
    }
    for (int side = 0; side < 2; ++side) {
        ff::GameObject& edge = solid(w, side == 0 ? "EdgeLeft" : "EdgeRight",
                                     ff::Mesh::Box({Ground::EDGE_SIZE_X, 0.34f, 14.0f}, 0.06f), material(wood, "Edge"),
                                     {0.0f, -0.12f, 0.0f}, &o.transform());
        edge.SetLayer(Layers::OBJ_LAYER_GROUND);
        edge.AddComponent<ff::BoxCollider>().SetSize({Ground::EDGE_SIZE_X, 0.34f, 14.0f});
        g.m_edgeTr[size_t(side)] = &edge.transform();
    }
    ff::GameObject& field = solid(w, "GameField", ff::Mesh::Plane(1.0f, 1.0f, 1), material(Color(1, 0, 1, 0.4f), "Field", true),
                                  {0.0f, 0.05f, 0.0f}, &o.transform());
    g.m_gameFieldDebugRenderer = field.GetComponent<ff::MeshRenderer>();
    return campDepth;
}

void buildClouds(ff::World& w, const SceneData& data, ff::Transform& root, ff::Draw2D* draw) {
    if (!draw) return;
    const SceneData clouds = section(data, "clouds");
    std::vector<float> places = {-7, 4, 24, 8, 5, 33, -2, 6, 48, 13, 6, 58, -15, 5, 42, 20, 4, 20};
    if (clouds.node()) clouds.ReadOptional("places", places, PLACES, 3 * MAX_CLOUDS);
    auto picture = StageArt::Upload(*draw, StageArt::Cloud(256));
    for (size_t i = 0; i + 2 < places.size(); i += 3) {
        ff::GameObject& cloud = w.CreateObject("Cloud", &root);
        cloud.transform().SetLocalPosition({places[i], places[i + 1], places[i + 2]});
        ff::SpriteRenderer& sprite = cloud.AddComponent<ff::SpriteRenderer>();
        sprite.SetSprite(picture);
        const float size = 9.0f + float(i % 4) * 2.0f;
        sprite.SetSize({size, size * 0.5f});
        auto m = material(Color(1, 1, 1, 1), "Cloud", true);
        m->SetBlend(ff::Material::Blend::Alpha);
        sprite.SetSharedMaterial(std::move(m));
        cloud.AddComponent<Billboard>();
    }
}

ff::GameObject* buildArena(ff::World& w) {
    const SceneData data = SceneData::Load(w, STAGE_DATA);
    ff::Draw2D* draw = w.Get<ff::Draw2D>();
    ff::GameObject& root = w.CreateObject("Arena");
    buildSun(w, data, root.transform());
    buildSea(w, data, root.transform(), draw);
    const float campDepth = buildGround(w, data, root.transform());
    BuildStageProps(w, section(data, "props"), campDepth, root.transform());
    buildClouds(w, data, root.transform(), draw);
    return &root;
}

}  // namespace

void RegisterStageTemplates(ff::World& world) {
    world.RegisterTemplate("MainCamera", &buildCamera);
    world.RegisterTemplate("Arena", &buildArena);
}

}  // namespace Flankfall
