// One frame of a busy match: 35 tiles, 40 soldiers of 8 parts, two flight arcs and a HUD canvas of 20
// elements, drawn offscreen at 540 x 960. Prints the main thread's CPU time per frame and the draw calls.
#include "platform/app/EngineServices.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <vector>

using namespace ff;

namespace {

// The clock counts only the calling thread's processor time, so sleeping, waiting and work on
// other threads are left out. Callers use the difference of two readings: 2 s and 500,000,000 ns
// come back as 2.5.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Bare pointers to objects made in the world, kept so that Animate can pose them without searching
// the scene. They are usable only while the world keeps those objects.
struct Body {
    GameObject* root;
    std::vector<GameObject*> bones;
};

// Fills the world once and hands back, through the two vectors, just what has to move later.
// Tiles, camera, light and canvas are not reported, as nothing touches them after this.
void BuildScene(World& world, std::vector<Body>& bodies, std::vector<LineRenderer*>& lines) {
    GameObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition(Vec3(0, 17, -15));
    // Equal parts down and forward make a 45 degree pitch: from (0, 17, -15) the view line meets
    // the ground height y = 0 at z = 2.
    cam.transform().SetRotation(LookRotation(Vec3(0, -17.5f, 17.5f)));
    cam.AddComponent<Camera>().SetFieldOfView(50);
    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetRotation(EulerDegrees(50, -30, 0));
    sun.AddComponent<Light>();

    const Color colours[3] = {Color::FromHex(0x2F7BFF), Color::FromHex(0xFF4A4A), Color::FromHex(0xD8D2C4)};
    // One mesh is built before the loops and handed to every tile; the body parts below share
    // theirs in the same way.
    auto tile = Mesh::Box(Vec3(1.9f, 0.6f, 1.9f), 0.12f);
    for (int x = 0; x < 5; ++x)
        for (int z = 0; z < 7; ++z) {
            GameObject& t = world.CreateObject("Tile");
            t.transform().SetPosition(Vec3(2.0f * float(x) - 4.0f, -0.3f, 2.0f * float(z) - 6.0f));
            auto& r = t.AddComponent<MeshRenderer>(tile, nullptr);
            r.material().SetColor(colours[(x + z) % 3]);
        }

    auto head = Mesh::Sphere(0.22f), torso = Mesh::Box(Vec3(0.4f, 0.45f, 0.25f), 0.06f);
    auto limb = Mesh::Capsule(0.08f, 0.4f), hip = Mesh::Box(Vec3(0.36f, 0.15f, 0.22f), 0.04f);
    // Bone offsets from the soldier's root. The order matters: the mesh choice below goes by
    // index, and Animate swings entries 3 to 6.
    const Vec3 at[8] = {{0, 0.95f, 0}, {0, 0.6f, 0}, {0, 0.35f, 0}, {-0.1f, 0.15f, 0},
                        {0.1f, 0.15f, 0}, {-0.28f, 0.6f, 0}, {0.28f, 0.6f, 0}, {0, 1.15f, 0}};
    for (int i = 0; i < 40; ++i) {
        Body b;
        b.root = &world.CreateObject("Soldier");
        // Five to a row, eight rows: soldier 0 stands at (-4, 0, -6) and soldier 39 at (4, 0,
        // 5.2).
        b.root->transform().SetPosition(Vec3(float(i % 5) * 2.0f - 4.0f, 0.0f, float(i / 5) * 1.6f - 6.0f));
        auto& skin = b.root->AddComponent<SkinnedMeshRenderer>();
        skin.material().SetColor(colours[i % 2]);
        for (int p = 0; p < 8; ++p) {
            GameObject& bone = world.CreateObject("Bone", &b.root->transform());
            bone.transform().SetLocalPosition(at[p]);
            b.bones.push_back(&bone);
            // Parts 0 and 7 take the sphere, 1 the torso, 2 the hip, and 3 to 6 the limb; part 7
            // is then drawn at half size.
            const auto& mesh = p == 0 || p == 7 ? head : p == 1 ? torso : p == 2 ? hip : limb;
            skin.AddPart(mesh, bone, p == 7 ? glm::scale(Mat4(1.0f), Vec3(0.5f)) : Mat4(1.0f));
        }
        bodies.push_back(b);
    }
    for (int k = 0; k < 2; ++k) {
        GameObject& o = world.CreateObject("Arc");
        auto& line = o.AddComponent<LineRenderer>();
        line.SetWidth(0.25f);
        line.material().SetColor(Color(colours[k].r, colours[k].g, colours[k].b, 0.8f));
        lines.push_back(&line);
    }

    GameObject& canvasObj = world.CreateObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    for (int e = 0; e < 20; ++e) {
        GameObject& el = world.CreateObject(e % 2 ? "Label" : "Panel", &canvasObj.transform());
        RectTransform& rt = RectTransform::Of(el);
        rt.SetAnchors(Vec2(0, 1), Vec2(0, 1));
        rt.SetPivot(Vec2(0, 1));
        // Four columns, 130 apart, and five rows, 40 apart. Offsets run right and down from the
        // top left anchor, hence the negative y: element 19 lands at (410, -180).
        rt.SetAnchoredPosition(Vec2(20.0f + float(e % 4) * 130.0f, -20.0f - float(e / 4) * 40.0f));
        rt.SetSize(Vec2(120, 34));
        if (e % 2) {
            auto& text = el.AddComponent<Text>();
            text.SetText("Blue 12");
            text.SetFontSize(24);
        } else {
            el.AddComponent<Image>().SetColor(Color(0, 0, 0, 0.4f));
        }
    }
}

// Every pose is computed from the frame number alone, so each run replays the same motion whatever
// the machine's speed.
void Animate(std::vector<Body>& bodies, std::vector<LineRenderer*>& lines, int frame) {
    const float t = float(frame) / 60.0f;
    for (size_t i = 0; i < bodies.size(); ++i) {
        Body& b = bodies[i];
        // Bodies turn 40 degrees a second, each 9 degrees ahead of the one before: at frame 60,
        // body 2 stands at 58 degrees.
        b.root->transform().SetRotation(EulerDegrees(0, t * 40.0f + float(i) * 9.0f, 0));
        // The index serves as a phase in radians, so the four limbs swing up to 30 degrees either
        // way out of step with each other.
        for (size_t p = 3; p < 7; ++p)
            b.bones[p]->transform().SetLocalRotation(EulerDegrees(std::sin(t * 6.0f + float(p)) * 30.0f, 0, 0));
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        std::vector<Vec3> pts(50);
        for (int i = 0; i < 50; ++i) {
            // Dividing by 49, not 50, makes the last of the 50 points reach s = 1 exactly.
            const float s = float(i) / 49.0f;
            // The s * (1 - s) term gives a parabola that starts and ends at 0.3 and rises to
            // nearly 3.3 midway. The sine slides the whole arc along z, so the points differ from
            // frame to frame.
            pts[size_t(i)] = Vec3(-2.0f + 4.0f * s + float(k), 0.3f + 12.0f * s * (1 - s), -8.0f + 10.0f * s + std::sin(t));
        }
        lines[k]->SetPositions(pts);
        lines[k]->material().SetTextureOffset(Vec2(-3.6f * t, 0));
    }
}

}  // namespace

int main() {
    ServiceOptions options;
    options.fixedStep = false;  // each frame is stepped by 1/60 s below
    options.video = VideoMode::Offscreen;
    EngineServices services(options);
    if (!services.ok()) {
        std::cerr << services.error() << "\n";
        return 1;
    }
    World* world = &services.world();
    Renderer* renderer = services.renderer();
    world->renderSettings().shadowDistance = 50.0f;
    std::vector<Body> bodies;
    std::vector<LineRenderer*> lines;
    BuildScene(*world, bodies, lines);

    constexpr int WARMUP = 30, FRAMES = 300;
    std::vector<double> cpu, wall, build, submit;
    for (int f = 0; f < WARMUP + FRAMES; ++f) {
        // Posing comes before the clocks are read, so its cost stays out of the figures.
        Animate(bodies, lines, f);
        const double c0 = ThreadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        // The step matches the 1/60 s per frame that Animate assumes.
        world->Frame(1.0f / 60.0f);
        const double c1 = ThreadCpuSeconds();
        const auto w1 = std::chrono::steady_clock::now();
        // The first 30 frames are drawn but not recorded, which leaves one-off start costs out of
        // the 300 samples.
        if (f >= WARMUP) {
            cpu.push_back((c1 - c0) * 1000.0);
            wall.push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
            // Read straight after the frame, since the renderer reports only its latest one.
            build.push_back(renderer->lastFrameStats().buildMs);
            submit.push_back(renderer->lastFrameStats().frameMs);
        }
    }
    // Takes a copy because sorting would reorder the caller's samples. With 300 values it returns
    // index 150, the upper of the middle two; an empty vector is not allowed.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return s / double(v.size());
    };
    // The counts printed from here describe the final frame only, while the timings cover all the
    // recorded ones.
    const RenderStats& s = renderer->lastFrameStats();
    // These counts are fixed text and must be edited along with the loops in BuildScene.
    std::cout << "render frame: 35 tiles, 40 bodies x 8 parts, 2 lines, 20 UI elements, 540x960 offscreen\n";
    std::cout << "  renderer's own work (gather, sort, batch; no GL): median " << median(build) << " ms\n";
    std::cout << "  RenderFrame with its GL calls (llvmpipe shades vertices on this thread): median "
              << median(submit) << " ms\n";
    std::cout << "  main-thread CPU per frame: median " << median(cpu) << " ms, mean " << mean(cpu) << " ms\n";
    std::cout << "  wall time per frame (includes software rasterising on llvmpipe): median " << median(wall)
              << " ms\n";
    std::cout << "  draw calls per frame: " << s.drawCalls << " (shadow " << s.shadowDrawCalls << ", scene "
              << s.sceneDrawCalls << ", ui " << s.uiDrawCalls << "), triangles " << s.triangles << ", objects "
              << s.objects << "\n";
    return 0;
}
