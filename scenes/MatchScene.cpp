// The match scene "Flankfall": the arena, the camera, the HUD, the effects bank, the two catapults and the
// master, each a copy of its template, wired together from the scene data in assets/Scenes/Match.json.

#include "scenes/MatchScene.h"

#include "framework/SceneData.h"
#include "match/FlankfallMaster.h"
#include "match/Ids.h"
#include "match/MatchInvariants.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace Flankfall {

namespace {

// Callers must allow for a null result. Here only the two catapult calls keep it, and
// wireMatchScene checks each one before use. The default rotation is the identity, with w first.
ff::GameObject* instantiateIfAny(ff::World& world, std::string_view name, ff::Vec3 position = ff::Vec3(0.0f),
                                 ff::Quat rotation = ff::Quat(1, 0, 0, 0)) {
    // an unregistered template only warns, so the scene still loads
    return world.Instantiate(name, position, rotation);
}

// A plain sky, sun, sea and sand base for a build whose arena or camera templates are missing.
void buildBareStage(ff::World& world, bool needCamera, bool needArena) {
    // Camera and arena are judged separately, so a build lacking one template gets only that half,
    // and with both present this function adds nothing. The view runs from the eye along (0,
    // -20.5, 17.7), about 49 degrees below the horizontal.
    if (needCamera) {
        ff::GameObject& camera = world.CreateObject("Main Camera");
        const ff::Vec3 eye{0.0f, 20.5f, -17.5f};
        camera.transform().SetPosition(eye);
        camera.transform().SetRotation(ff::LookRotation(ff::Vec3(0.0f, 0.0f, 0.2f) - eye));
        auto& c = camera.AddComponent<ff::Camera>();
        c.SetFieldOfView(46.0f);
        c.SetClearColor(ff::Color::FromHex(0x8FD3F0));
    }
    if (!needArena) return;
    world.renderSettings().ambientSky = ff::Color::FromHex(0x7A8494);
    world.renderSettings().ambientGround = ff::Color::FromHex(0x4D4845);
    ff::GameObject& light = world.CreateObject("Directional Light");
    light.transform().SetRotation(ff::EulerDegrees(52.0f, 28.0f, 0.0f));
    auto& l = light.AddComponent<ff::Light>();
    l.SetColor(ff::Color::FromHex(0xFFF4E0));
    l.SetIntensity(0.6f);
    l.SetShadows(true);
    ff::GameObject& sea = world.CreateObject("Sea");
    sea.transform().SetPosition({0.0f, -0.9f, 0.0f});
    sea.AddComponent<ff::MeshRenderer>(ff::Mesh::Plane(80.0f, 80.0f, 1),
                                       std::make_shared<ff::Material>(ff::Color::FromHex(0x3FA9D6), "Sea"))
        .SetCastShadows(false);
    ff::GameObject& ground = world.CreateObject("Ground");
    ground.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_GROUND);
    // The slab is 1 high and centred at -0.75, so its top is at -0.25 and its bottom at -1.25. The
    // sea at -0.9 therefore cuts through its side and leaves 0.65 of sand showing above the water.
    ground.transform().SetPosition({0.0f, -0.75f, -1.0f});
    ground.AddComponent<ff::MeshRenderer>(ff::Mesh::Box({11.2f, 1.0f, 30.0f}, 0.25f),
                                          std::make_shared<ff::Material>(ff::Color::FromHex(0xC9A36B), "Ground"));
}

struct CatapultPlace {
    ff::Vec3 position{0.0f};
    float yaw = 0.0f;
};

// The fallback is taken by value and doubles as the result: each field starts at the caller's
// default and is overwritten by what the data gives. Yaw is in degrees about the y axis.
CatapultPlace readPlace(const BaseSystem::SceneData& data, CatapultPlace fallback) {
    data.Read("position", fallback.position, {-50, 50});
    data.Read("yaw", fallback.yaw, {-360, 360});
    return fallback;
}

}  // namespace

void BuildMatchScene(ff::World& world) {
    world.Build([&] {
        const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, "Scenes/Match.json");
        // Both checks come before anything is built, so the bare stage fills exactly the gaps and
        // never doubles a camera or a sun that a template brings.
        const bool hasCamera = world.HasTemplate("MainCamera");
        const bool hasArena = world.HasTemplate("Arena");
        buildBareStage(world, !hasCamera, !hasArena);
        if (hasArena) instantiateIfAny(world, "Arena");
        if (hasCamera) instantiateIfAny(world, "MainCamera");
        instantiateIfAny(world, "MatchHUD");
        // Checked first, so a build without this template loads without the warning the unchecked
        // ones would give.
        if (world.HasTemplate("HintHand")) instantiateIfAny(world, "HintHand");
        instantiateIfAny(world, "VfxBank");
        instantiateIfAny(world, "PauseOverlay");

        const BaseSystem::SceneData places = data.Section("catapults");
        // The defaults mirror each other across the middle of the board. Its ends lie at z -7 and
        // 7, so 9.6 puts each catapult 2.6 into its camp, and red's half turn makes it face the
        // opposite way to blue.
        const CatapultPlace blue = readPlace(places.Section("blue"), {{0.0f, 0.0f, -9.6f}, 0.0f});
        const CatapultPlace red = readPlace(places.Section("red"), {{0.0f, 0.0f, 9.6f}, 180.0f});
        // The order matters: wireMatchScene copies by index, so blue becomes the master's catapult
        // 0 and red its catapult 1.
        std::array<ff::GameObject*, 2> catapults = {
            instantiateIfAny(world, "Catapult", blue.position, ff::AngleAxis(blue.yaw, {0, 1, 0})),
            instantiateIfAny(world, "Catapult", red.position, ff::AngleAxis(red.yaw, {0, 1, 0}))};

        ff::GameObject& masterObject = world.CreateObject("FlankfallMaster");
        FlankfallMaster& master = masterObject.AddComponent<FlankfallMaster>();
        masterObject.AddComponent<Ids>();
#if FLANKFALL_INVARIANTS
        // the soak and sanitizer builds hold every frame of the match to its rules
        masterObject.AddComponent<MatchInvariantChecker>();
#endif
        // Comes last because it needs the catapults and the master to exist. It also adds further
        // components to the master's own object, beside those added above.
        wireMatchScene(world, master, catapults);
    });
}

}  // namespace Flankfall
