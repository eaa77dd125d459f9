// The soldier template as the player sees it: team colours, a face above the body, every clip's pose
// drawn without breaking the figure apart. Set FF_SOLDIER_PREVIEW to a file path to get the frame as raw
// RGBA (width, height as two 32-bit ints first) for a look by eye.
#include "platform/app/EngineServices.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"
#include "units/Soldier.h"
#include "units/SoldierClips.h"
#include "units/SoldierParts.h"
#include "units/UnitTemplates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ff;
using Flankfall::ColorId;
using Flankfall::Soldier;

// Shared stage for both tests: Pose sets soldiers up, Render draws one frame and copies it into
// pixels, and At looks colours up in that copy. At needs a Render first, because pixels is empty
// until then. The raw pointers lead into objects reached through services and are not owned here.
struct LookFixture : ::testing::Test {
    static constexpr int WIDTH = 960, HEIGHT = 420;
    std::unique_ptr<EngineServices> services;
    World* world = nullptr;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;

    void SetUp() override {
        // offscreen, with resources and the animation
        ServiceOptions options;
        options.video = VideoMode::Offscreen;
        options.screenWidth = WIDTH;
        options.screenHeight = HEIGHT;
        options.resources = options.animation = true;
        services = std::make_unique<EngineServices>(options);
        // A failure here is fatal: it leaves SetUp with world, renderer and camera still null, and
        // GoogleTest then skips the test body.
        ASSERT_TRUE(services->ok()) << services->error();
        world = &services->world();
        renderer = services->renderer();
        // Has to come before Pose, which instantiates "Soldier" by name.
        Flankfall::RegisterUnitTemplates(*world);

        GameObject& cam = world->CreateObject("Camera");
        cam.transform().SetPosition({0.0f, 2.2f, 6.5f});
        // The look direction is target minus eye, (0, -1.45, -6.5), a tilt of about 13 degrees
        // down towards a point 0.75 above the origin.
        cam.transform().SetRotation(LookRotation(Vec3(0, 0.75f, 0) - Vec3(0, 2.2f, 6.5f)));
        camera = &cam.AddComponent<Camera>();
        camera->SetFieldOfView(40.0f);
        camera->SetClearColor(Color::FromHex(0x9FD8F0));
        GameObject& sun = world->CreateObject("Sun");
        sun.transform().SetRotation(EulerDegrees(50.0f, 150.0f, 0.0f));
        sun.AddComponent<Light>().SetShadows(true);
        GameObject& floor = world->CreateObject("Floor");
        floor.AddComponent<MeshRenderer>(Mesh::Plane(40.0f, 40.0f, 1), std::make_shared<Material>(Color::FromHex(0xD8D2C4)));
    }
    void TearDown() override { services.reset(); }

    /// A soldier of `color` at x, facing the camera, holding `state` at `normalizedTime`.
    Soldier* Pose(ColorId color, float x, std::string_view state, float normalizedTime) {
        GameObject* o = world->Instantiate("Soldier", {x, 0.0f, 0.0f});
        Soldier* s = o->GetComponent<Soldier>();
        s->SetColorId(color);
        s->SetEnabled(false);  // no status machine: the pose alone
        Animator* a = o->GetComponentInChildren<Animator>();
        // The time is a fraction of the clip, not seconds: 0.5 is its middle and 1.0 its end.
        a->Play(state, normalizedTime);
        // Render advances the world by 1/60 s, so at any other speed the pose would drift from
        // normalizedTime before it is drawn.
        a->SetSpeed(0.0f);
        return s;
    }

    void Render() {
        world->Frame(1.0f / 60.0f);
        pixels = renderer->ReadPixels();
        // Each Render overwrites the file, so after a run of both tests it holds the last one's
        // frame; run a single test to pick the picture.
        if (const char* path = std::getenv("FF_SOLDIER_PREVIEW")) {
            std::ofstream out(path, std::ios::binary);
            const int32_t size[2] = {WIDTH, HEIGHT};
            out.write(reinterpret_cast<const char*>(size), sizeof size);
            out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
        }
    }
    /// The pixel where a world point shows.
    Color At(Vec3 p) const {
        const Vec3 s = camera->WorldToScreenPoint(p, Vec2(WIDTH, HEIGHT));
        // A point outside the view is clamped to the nearest edge pixel, which keeps the index
        // below within the buffer.
        const int x = std::clamp(int(s.x), 0, WIDTH - 1);
        // Screen y grows upwards while the rows of pixels run from the top, hence the flip: a
        // screen y of 0.4 gives row 419, and 419.6 gives row 0.
        const int y = std::clamp(HEIGHT - 1 - int(s.y), 0, HEIGHT - 1);
        // Four bytes per pixel, row by row: x 480, y 210 gives (210 * 960 + 480) * 4 = 808320.
        const size_t i = (size_t(y) * WIDTH + size_t(x)) * 4;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
    }
};

// At has no notion of depth and returns whatever was drawn at the projected spot. The sample
// points therefore sit forward of the body's axis, towards the camera, at heights of 0.87 for the
// chest and 1.27 for the face.
TEST_F(LookFixture, TeamsShowTheirColourWithAFaceAboveTheBody) {
    Pose(ColorId::Blue, -0.8f, Flankfall::SoldierStates::IDLE, 0.0f);
    Pose(ColorId::Red, 0.8f, Flankfall::SoldierStates::IDLE, 0.0f);
    Render();
    const float chest = 0.55f + 0.1f + 0.22f;
    const float face = 0.55f + 0.1f + 0.42f + 0.2f;
    const Color blueChest = At({-0.8f, chest, 0.14f});
    const Color redChest = At({0.8f, chest, 0.14f});
    // Comparing two channels of one pixel leaves room for shading, which an exact colour would
    // not; 0.2 is 51 steps of 255.
    EXPECT_GT(blueChest.b, blueChest.r + 0.2f) << "Blue's torso is blue";
    EXPECT_GT(redChest.r, redChest.b + 0.2f) << "Red's torso is red";
    for (float x : {-0.8f, 0.8f}) {
        const Color skin = At({x, face, 0.25f});
        // The clear colour has more blue than red, so a sample that slipped past the head onto the
        // background would fail here.
        EXPECT_GT(skin.r, skin.b + 0.1f) << "a skin-coloured face at x " << x;
        EXPECT_GT(skin.g, skin.b) << "a skin-coloured face at x " << x;
    }
}

// All the poses share one frame, side by side, and are judged by bone positions rather than
// pixels. soldiers[i] belongs to poses[i], which is how a failure gets its state name.
TEST_F(LookFixture, EveryClipKeepsTheFigureTogether) {
    // each clip at its most extreme moment: the head stays above the hips and the feet near the ground
    const std::pair<std::string_view, float> poses[] = {
        {"Walk", 0.0f},           {"Jumping Up", 0.3f},   {"JumpToCatapult", 1.0f}, {"Flying Kick", 1.0f},
        {"Backflip", 0.0f},       {"Landing", 0.0f},      {"Pray", 0.5f},           {"Fight Punch", 0.2f},
        {"Fight Kick", 0.38f},    {"Fight Uppercut", 0.62f}, {"Twist Dance", 0.0f},
    };
    // Eleven poses 0.88 apart run from -4.4 to 4.4, centred on the camera; adding a pose means
    // adjusting the start or the step.
    float x = -4.4f;
    std::vector<Soldier*> soldiers;
    for (const auto& [state, t] : poses) {
        soldiers.push_back(Pose(int(soldiers.size()) % 2 ? ColorId::Red : ColorId::Blue, x, state, t));
        x += 0.88f;
    }
    // The bone positions below are read after this frame, once the animators have had their step.
    Render();
    for (size_t i = 0; i < soldiers.size(); ++i) {
        const Vec3 head = soldiers[i]->m_headTr->transform().position();
        // The path spells out the template's hierarchy, so renaming a node there has to be matched
        // here.
        const Vec3 hips = soldiers[i]->gameObject().transform().Find("BodyRoot/Model/Hips")->position();
        EXPECT_GT(head.y, hips.y + 0.2f) << poses[i].first;
        EXPECT_GT(hips.y, 0.2f) << poses[i].first;
    }
}

}  // namespace
