/*
 * Builds a plain stage of camera, sun, sea, base and 35 tiles from a JSON file, with a built-in
 * value behind each setting. BuildMatchStage loads the file into one local object, takes it
 * section by section and passes each section to small readers that return the fallback when a key
 * is missing or has the wrong type. Whatever has a mesh is made through solid. The tiles are
 * renderers only, without colliders or match logic.
 */
#include "match/MatchStage.h"

#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"

#include <string>

namespace Flankfall {

namespace {

using ff::Color;
using ff::Vec3;
using nlohmann::json;

// Reads a value with a fallback: the scene data tunes the stage but never breaks it.
Vec3 vec3(const json& j, const char* key, Vec3 fallback) {
    // The whole array is checked before anything is converted, so [1, "a", 3] gives the complete
    // fallback rather than a mix, and get<float> is not asked to convert a string, which would
    // throw.
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 3) return fallback;
    for (const auto& v : j[key]) {
        if (!v.is_number()) return fallback;
    }
    return {j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>()};
}

float number(const json& j, const char* key, float fallback) {
    // contains has to come first: operator[] on a const json object must not be used with a
    // missing key.
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}

Color color(const json& j, const char* key, Color fallback) {
    if (!j.contains(key) || !j[key].is_string()) return fallback;
    const std::string s = j[key].get<std::string>();
    // Takes exactly the form "#8FD3F0", which becomes 0x8FD3F0; a short "#FFF" or a value without
    // the # gives the fallback.
    if (s.size() != 7 || s[0] != '#') return fallback;
    try {
        return Color::FromHex(uint32_t(std::stoul(s.substr(1), nullptr, 16)));
    } catch (...) {
        // stoul throws when no hex digit follows the #, as in "#zzzzzz".
        return fallback;
    }
}

// Returns a reference into data, so data must outlive it and stay unchanged. The empty object is
// static so that the reference for a missing section stays valid too.
const json& section(const json& data, const char* key) {
    static const json empty = json::object();
    return data.contains(key) && data[key].is_object() ? data[key] : empty;
}

// Cell (x, z) of the 5 x 7 board is centred at (2x - 4, 0, 2z - 6).
constexpr int BOARD_WIDTH = 5;
constexpr int BOARD_DEPTH = 7;

// Each call makes its own material, even when the mesh is shared. The object is returned so that
// the caller can adjust it further.
ff::GameObject& solid(ff::World& world, const char* name, std::shared_ptr<ff::Mesh> mesh, Color c, Vec3 position,
                      ff::Transform* parent = nullptr) {
    ff::GameObject& o = world.CreateObject(name, parent);
    o.transform().SetPosition(position);
    o.AddComponent<ff::MeshRenderer>(std::move(mesh), std::make_shared<ff::Material>(c, name));
    return o;
}

}  // namespace

void BuildMatchStage(ff::World& world) {
    json data = json::object();
    // Without a Resources service the object stays empty and the built-in values apply with no
    // warning; a failed load, or a file holding something like [1, 2], warns first.
    if (const ff::Resources* resources = world.Get<ff::Resources>()) {
        ff::JsonResult loaded = resources->LoadJson("Scenes/FlankfallStage.json");
        if (loaded && loaded.json.is_object()) {
            data = std::move(loaded.json);
        } else {
            ff::LogWarning("match stage: " + (loaded.error.empty() ? "scene data is not an object" : loaded.error) +
                           "; using built-in values");
        }
    }

    const json& cam = section(data, "camera");
    ff::GameObject& camera = world.CreateObject("Main Camera");
    const Vec3 eye = vec3(cam, "position", {0, 20.5f, -17.5f});
    camera.transform().SetPosition(eye);
    camera.transform().SetRotation(ff::LookRotation(vec3(cam, "lookAt", {0, 0, 0.2f}) - eye));
    auto& c = camera.AddComponent<ff::Camera>();
    c.SetFieldOfView(number(cam, "fieldOfView", 46.0f));
    c.SetClearColor(color(cam, "clear", Color::FromHex(0x8FD3F0)));

    const json& sun = section(data, "light");
    ff::GameObject& light = world.CreateObject("Directional Light");
    light.transform().SetRotation(ff::EulerDegrees(vec3(sun, "euler", {52, 28, 0})));
    auto& l = light.AddComponent<ff::Light>();
    l.SetColor(color(sun, "color", Color::FromHex(0xFFF4E0)));
    l.SetIntensity(number(sun, "intensity", 0.6f));
    l.SetShadows(true);
    l.SetShadowStrength(number(sun, "shadowStrength", 0.55f));
    ff::RenderSettings& render = world.renderSettings();
    render.shadowDistance = number(sun, "shadowDistance", 50.0f);
    const json& ambient = section(data, "ambient");
    render.ambientSky = color(ambient, "sky", Color::FromHex(0x7A8494));
    render.ambientGround = color(ambient, "ground", Color::FromHex(0x4D4845));

    const json& sea = section(data, "sea");
    const Vec3 seaSize = vec3(sea, "size", {80, 0, 80});
    // A plane needs only width and depth. Depth is z, or y when z is 0, so [80, 60, 0] gives 80 by
    // 60 and the default gives 80 by 80.
    solid(world, "Sea", ff::Mesh::Plane(seaSize.x, seaSize.z == 0 ? seaSize.y : seaSize.z, 1),
          color(sea, "color", Color::FromHex(0x3FA9D6)), {0, number(sea, "y", -0.9f), 0})
        .GetComponent<ff::MeshRenderer>()
        ->SetCastShadows(false);

    const json& base = section(data, "base");
    // With the built-in sizes the outer tiles reach 4.95 in x and 6.95 in z, so this base shows a
    // rim of 0.65 on each side.
    solid(world, "Ground", ff::Mesh::Box(vec3(base, "size", {11.2f, 1.0f, 15.2f}), number(base, "bevel", 0.25f)),
          color(base, "color", Color::FromHex(0xC9A36B)), {0, number(base, "y", -0.75f), 0});

    const json& tile = section(data, "tile");
    // One mesh serves all the tiles. At 1.9 wide on a spacing of 2 they leave gaps of 0.1.
    auto tileMesh = ff::Mesh::Box(vec3(tile, "size", {1.9f, 0.4f, 1.9f}), number(tile, "bevel", 0.09f));
    const Color neutral = color(tile, "color", Color::FromHex(0xD8D2C4));
    // With a height of 0.4 this puts the tile tops at y 0.
    const float tileY = number(tile, "y", -0.2f);
    ff::GameObject& board = world.CreateObject("Board");
    for (int z = 0; z < BOARD_DEPTH; ++z) {
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            const std::string name = "Tile_" + std::to_string(x) + "_" + std::to_string(z);
            solid(world, name.c_str(), tileMesh, neutral, {2.0f * float(x) - 4.0f, tileY, 2.0f * float(z) - 6.0f},
                  &board.transform());
        }
    }
}

}  // namespace Flankfall
