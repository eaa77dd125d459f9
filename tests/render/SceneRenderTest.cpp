// The 3D passes on real GL: a lit box on a plane, its shadow, materials, transparency and GPU lifetimes.
#include "RenderTestKit.h"

#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace ff::test {
namespace {

const Color RED = Color::FromHex(0xFF4A4A);
const Color GREY = Color::FromHex(0xD8D2C4);
const Vec3 SUN = glm::normalize(Vec3(1.0f, -1.0f, 0.0f));  // light falls towards +x, 45 degrees down

// A box standing on a plane under a slanted sun, with one point known to be shaded and one known
// to be lit.
class BoxOnPlane : public RenderFixture {
protected:
    // Called by the tests and not from SetUp, so a test can lay out its own scene or build this
    // one again after a Restart.
    void Build() {
        camera = &AddCamera(Vec3(0, 9, -9), Vec3(0, 0, 0.5f));
        sun = &AddSun(SUN);
        AddMesh("Plane", Mesh::Plane(24, 24), GREY, Vec3(0));
        // Two units high and centred at y = 1, so it stands on the plane. At 45 degrees its top
        // edge at x = 1, y = 2 throws its shadow to x = 3.
        box = &AddMesh("Box", Mesh::Box(Vec3(2), 0.1f), RED, Vec3(0, 1, 0));
    }
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* box = nullptr;
    // the shadow of the box's top falls from x = 1 to x = 3 beside it; the far side of the box is lit
    const Vec3 inShadow{2.0f, 0.0f, 0.0f};
    const Vec3 litPlane{-3.0f, 0.0f, 0.0f};
};

TEST_F(BoxOnPlane, BoxShowsItsColourAndCastsAShadowOnThePlane) {
    Build();
    Render();
    const Rgba top = AtWorld(*camera, Vec3(0, 2, 0));
    EXPECT_GT(top.r, 150) << top;
    // The ratio is tested instead of an exact colour, because lighting changes the brightness but
    // should leave red well ahead of the other channels.
    EXPECT_LT(top.g, top.r * 0.6f) << top;
    EXPECT_LT(top.b, top.r * 0.6f) << top;

    const Rgba shadow = AtWorld(*camera, inShadow), lit = AtWorld(*camera, litPlane);
    EXPECT_GT(lit.luminance(), 120.0f) << lit;
    // The shadow must be at least a quarter darker. The test without shadows allows a difference
    // of 8%, so the two outcomes cannot be confused.
    EXPECT_LT(shadow.luminance(), lit.luminance() * 0.75f) << "shadow " << shadow << " lit " << lit;
    EXPECT_GT(renderer->lastFrameStats().shadowDrawCalls, 0);
}

TEST_F(BoxOnPlane, NoShadowWhereItIsSwitchedOffOrOutOfRange) {
    struct Case {
        const char* what;
        bool lightShadows;
        bool boxCasts;
        float distance;
    };
    // Each case breaks one condition and keeps the other two. In the last, the shaded point is
    // about 12.9 units from the camera, beyond a shadow distance of 3 but well within 40.
    for (const Case& c : {Case{"light without shadows", false, true, 40.0f},
                          Case{"box casts none", true, false, 40.0f},
                          Case{"shadow distance too short to reach", true, true, 3.0f}}) {
        SCOPED_TRACE(c.what);
        // Build adds objects to the world, so without a new one the box and sun of the previous
        // case would still be there and cast a shadow.
        Restart();
        Build();
        sun->SetShadows(c.lightShadows);
        box->SetCastShadows(c.boxCasts);
        world->renderSettings().shadowDistance = c.distance;
        Render();
        const Rgba shadow = AtWorld(*camera, inShadow), lit = AtWorld(*camera, litPlane);
        EXPECT_NEAR(shadow.luminance(), lit.luminance(), lit.luminance() * 0.08f) << shadow << " vs " << lit;
    }
}

TEST_F(BoxOnPlane, BoxesOfOneMeshShareADrawAndOnlyThoseThatCastShade) {
    // Laid out by hand, since the box from Build has a mesh of its own and would add to the draw
    // counts.
    camera = &AddCamera(Vec3(0, 9, -9), Vec3(0, 0, 0.5f));
    sun = &AddSun(SUN);
    AddMesh("Plane", Mesh::Plane(24, 24), GREY, Vec3(0));
    // One mesh object for all four boxes is what lets them share a draw. Their materials are
    // separate, as AddMesh makes a new one per call.
    auto mesh = Mesh::Box(Vec3(2), 0.1f);
    // alternating, so that casters and the others are mixed in the order they are gathered
    for (int i = 0; i < 4; ++i) AddMesh("Box", mesh, RED, Vec3(-5, 1, 3.0f * float(i) - 3.0f)).SetCastShadows(i % 2 == 1);
    Render();
    EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 2) << "the plane, and the boxes in one";
    EXPECT_EQ(renderer->lastFrameStats().shadowDrawCalls, 2) << "the plane, and the two casters in one";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // beside each box where its shadow would fall, against the open plane further on
        const Rgba beside = AtWorld(*camera, Vec3(-3, 0, 3.0f * float(i) - 3.0f));
        const Rgba open = AtWorld(*camera, Vec3(3, 0, 3.0f * float(i) - 3.0f));
        if (i % 2)
            EXPECT_LT(beside.luminance(), open.luminance() * 0.75f) << beside << " vs " << open;
        else
            EXPECT_NEAR(beside.luminance(), open.luminance(), open.luminance() * 0.08f) << beside << " vs " << open;
    }
}

TEST_F(BoxOnPlane, OwnMaterialChangesOneObjectOnly) {
    Build();
    auto shared = std::make_shared<Material>(Color(0.2f, 0.8f, 0.2f));
    box->SetSharedMaterial(shared);
    MeshRenderer& twin = AddMesh("Twin", Mesh::Box(Vec3(2), 0.1f), Color(), Vec3(-4, 1, 2));
    twin.SetSharedMaterial(shared);
    // material() gives the box an instance of its own, so the change must reach neither the shared
    // material nor the twin that still uses it.
    box->material().SetColor(Color(0.2f, 0.2f, 0.9f));
    EXPECT_EQ(shared->color(), Color(0.2f, 0.8f, 0.2f));
    EXPECT_EQ(&box->material(), &box->material()) << "the own instance is made once";
    Render();
    // The centres of the two top faces, each 2 units above the plane.
    const Rgba changed = AtWorld(*camera, Vec3(0, 2, 0)), kept = AtWorld(*camera, Vec3(-4, 2, 2));
    EXPECT_GT(changed.b, changed.g) << changed;
    EXPECT_GT(kept.g, kept.b) << kept;
}

TEST_F(BoxOnPlane, FadingMaterialBlendsWithWhatIsBehind) {
    Build();
    // The opaque box is measured first, as the upper limit for the half-faded one.
    const Rgba before = [&] {
        Render();
        return AtWorld(*camera, Vec3(0, 2, 0));
    }();
    // Lowering alpha is all it takes: no blend mode is set, so the material has to switch to
    // blending by itself.
    box->material().SetColor(Color(RED.r, RED.g, RED.b, 0.0f));
    Render();
    const Rgba gone = AtWorld(*camera, Vec3(0, 2, 0));
    box->material().SetColor(Color(RED.r, RED.g, RED.b, 0.5f));
    Render();
    const Rgba half = AtWorld(*camera, Vec3(0, 2, 0));
    // The plane's grey has red only 20 above blue (0xD8 - 0xC4), while the box's red has 181 (0xFF
    // - 0x4A). The difference therefore tells which surface shows.
    EXPECT_LT(std::abs(gone.r - gone.b), 40) << "an invisible box shows the grey plane: " << gone;
    EXPECT_GT(half.r - half.b, 30) << half;
    // Half faded, the difference has to fall between those of the bare plane and the opaque box.
    EXPECT_LT(half.r - half.b, before.r - before.b) << half << " vs " << before;
}

TEST_F(BoxOnPlane, SkinnedPartsFollowTheirBones) {
    camera = &AddCamera(Vec3(0, 9, -9), Vec3(0, 0, 0.5f));
    // There is no plane and no shadow here, so a point without a part shows the clear colour, 0.1
    // or about 26, well under the limit of 60.
    AddSun(SUN, false);
    GameObject& body = world->CreateObject("Body");
    GameObject& boneA = world->CreateObject("A", &body.transform());
    GameObject& boneB = world->CreateObject("B", &body.transform());
    boneA.transform().SetLocalPosition(Vec3(-3, 0, 0));
    boneB.transform().SetLocalPosition(Vec3(3, 0, 0));
    auto& skin = body.AddComponent<SkinnedMeshRenderer>();
    skin.SetSharedMaterial(std::make_shared<Material>(Color(0.9f, 0.9f, 0.1f)));
    // The parts follow separate bone objects, while the one material set on the renderer colours
    // both.
    skin.AddPart(Mesh::Sphere(1.0f), boneA);
    skin.AddPart(Mesh::Box(Vec3(1.5f)), boneB);
    Render();
    EXPECT_GT(AtWorld(*camera, Vec3(-3, 0, 0)).g, 120);
    EXPECT_GT(AtWorld(*camera, Vec3(3, 0, 0)).g, 120);
    EXPECT_LT(AtWorld(*camera, Vec3(0, 0, 0)).g, 60) << "nothing between the bones";
    boneB.transform().SetLocalPosition(Vec3(0, 0, 0));
    // The renderer was given this bone and may still list its part, so drawing has to cope with a
    // bone that no longer exists.
    world->Destroy(&boneA);
    Render();
    EXPECT_GT(AtWorld(*camera, Vec3(0, 0, 0)).g, 120) << "the part moved with its bone";
    EXPECT_LT(AtWorld(*camera, Vec3(-3, 0, 0)).g, 60) << "a part whose bone is gone is not drawn";
}

TEST_F(BoxOnPlane, InstancedDrawsStayFewForManyObjects) {
    Build();
    auto mesh = Mesh::Box(Vec3(0.5f), 0.05f);
    for (int i = 0; i < 30; ++i) {
        // Six columns from x = -3 to 2 and five rows from z = 3 to 7: i = 13 lands at x = -2, z =
        // 5. Boxes half a unit wide at a spacing of one do not overlap.
        MeshRenderer& r = AddMesh("B", mesh, Color(), Vec3(float(i % 6) - 3.0f, 0.25f, float(i / 6) + 3.0f));
        // Dropping the shared material first means that material() gives each box its own, so the
        // draws are shared although no two boxes have the same material.
        r.SetSharedMaterial(nullptr);
        r.material().SetColor(i % 2 ? RED : GREY);  // own colours still share one draw
    }
    Render();
    // plane, big box, and the 30 small boxes: three scene draws, and three in the shadow map
    EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 3);
    EXPECT_EQ(renderer->lastFrameStats().shadowDrawCalls, 3);
}

TEST_F(BoxOnPlane, LookalikeStreamedTrianglesShareADrawAndStillBlendFarToNear) {
    camera = &AddCamera(Vec3(0, 0, -10), Vec3(0, 0, 0), Color(0, 0, 0));
    auto sprite = [&](float z, Color color) -> SpriteRenderer& {
        GameObject& o = world->CreateObject("Sprite");
        o.transform().SetPosition(Vec3(0, 0, z));
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetColor(color);
        return s;
    };
    // gathered near first: opaque red at the back, then five half-clear blue layers in front of it
    for (int i = 5; i >= 1; --i) sprite(3.0f - float(i), Color(0, 0, 1, 0.5f));
    sprite(3.0f, Color(1, 0, 0, 1));
    Render();
    EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 1);
    const Rgba layered = AtWorld(*camera, Vec3(0));
    // Five halves leave 1/32 of the red, 255 / 32 or about 8, and blue reaches 255 * 31 / 32,
    // about 247. In the order they were added, the opaque red would cover everything.
    EXPECT_LT(layered.r, 20) << "red under five halves of blue: " << layered;
    EXPECT_GT(layered.b, 230) << layered;

    // a glow in the middle of the stack draws in between, so the run splits round it
    auto glow = std::make_shared<Material>(Color(0, 1, 0));
    glow->SetBlend(Material::Blend::Additive);
    // At z = 0.5 the glow lies behind the layers at 0, -1 and -2 and in front of those at 1 and 2.
    // That makes three draws: the far run, the glow and the near run.
    sprite(0.5f, Color(1, 1, 1, 0.5f)).SetSharedMaterial(glow);
    Render();
    EXPECT_EQ(renderer->lastFrameStats().sceneDrawCalls, 3);
    const Rgba lit = AtWorld(*camera, Vec3(0));
    // half green added under the three nearest blue halves, an eighth of it left: about 16 of green
    EXPECT_NEAR(lit.g, 16, 5) << lit;
    EXPECT_LT(lit.r, 20) << lit;
}

TEST_F(BoxOnPlane, MeshesOutliveTheirRendererAndDrawOnTheNextOne) {
    // Made outside the loop, so the second round draws a mesh that an earlier renderer has already
    // used. GPU data tied to that renderer would show up as a missing box.
    auto mesh = Mesh::Box(Vec3(2), 0.1f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // In the second round both pointers are already empty. Resetting an empty pointer does
        // nothing, so Restart works from there as well.
        Restart();
        camera = &AddCamera(Vec3(0, 9, -9), Vec3(0, 0, 0.5f));
        AddSun(SUN, false);
        AddMesh("Box", mesh, RED, Vec3(0, 1, 0));
        Render();
        EXPECT_GT(AtWorld(*camera, Vec3(0, 2, 0)).r, 150);
        renderer.reset();  // before the world: its components must let go of it cleanly
        world.reset();
    }
}

TEST_F(BoxOnPlane, RibbonTextSpriteAndParticlesDrawWhereTheyAre) {
    camera = &AddCamera(Vec3(0, 0, -10), Vec3(0, 0, 0), Color(0, 0, 0));
    GameObject& line = world->CreateObject("Line");
    auto& ribbon = line.AddComponent<LineRenderer>();
    const Vec3 pts[] = {{-4, 3, 0}, {0, 3, 0}, {4, 3, 0}};
    ribbon.SetPositions(pts);
    ribbon.SetWidth(0.6f);
    ribbon.SetSharedMaterial(std::make_shared<Material>(Color(0, 1, 0)));

    GameObject& label = world->CreateObject("Label");
    label.transform().SetPosition(Vec3(0, 0, 0));
    auto& text = label.AddComponent<TextMesh>();
    text.SetText("IIII");
    text.SetSize(1.5f);
    text.SetColor(Color(1, 1, 1));

    GameObject& spriteObj = world->CreateObject("Sprite");
    spriteObj.transform().SetPosition(Vec3(-3, -3, 0));
    auto& sprite = spriteObj.AddComponent<SpriteRenderer>();
    sprite.SetColor(Color(0, 0, 1));
    sprite.SetFaceCamera(true);

    GameObject& fx = world->CreateObject("Fx");
    fx.transform().SetPosition(Vec3(3, -3, 0));
    ParticleSettings burst;
    // Without speed, gravity or a change in size the particles stay on their object, so the pixel
    // sampled there is sure to hit them. The lifetime of 10 seconds outlasts the single frame
    // drawn.
    burst.speed = 0.0f;
    burst.gravity = 0.0f;
    burst.startSize = burst.endSize = 0.8f;
    burst.startColor = burst.endColor = Color(1, 0, 0, 1);
    burst.lifetime = 10.0f;
    auto& particles = fx.AddComponent<ParticleSystem>(burst);

    Render();
    EXPECT_GT(AtWorld(*camera, Vec3(-2, 3, 0)).g, 200) << "ribbon";
    // The ribbon reaches 0.3 to either side of y = 3, so its edge is at 3.3 and this point lies
    // clearly beyond it.
    EXPECT_LT(AtWorld(*camera, Vec3(-2, 3.6f, 0)).g, 30) << "ribbon is 0.6 wide";
    EXPECT_GT(AtWorld(*camera, Vec3(-3, -3, 0)).b, 200) << "sprite";
    EXPECT_GT(AtWorld(*camera, Vec3(3, -3, 0)).r, 150) << "particles";
    EXPECT_EQ(particles.particleCount(), burst.burstCount);
    // the text block is centred on its object: bright strokes near the middle, dark beyond its ends
    int bright = 0;
    auto [cx, cy] = Project(*camera, Vec3(0, 0, 0));
    // Where exactly the strokes fall depends on the font, so the middle row is scanned over 61
    // pixels and the bright ones counted.
    for (int x = cx - 30; x <= cx + 30; ++x) bright += At(x, cy).r > 180 ? 1 : 0;
    EXPECT_GT(bright, 4) << "text strokes";
    EXPECT_LT(At(std::get<0>(Project(*camera, Vec3(-3.5f, 0, 0))), cy).r, 30) << "text ends";

    // Twenty seconds in one step is twice the lifetime, so every particle has expired and the
    // system reports itself finished.
    particles.Simulate(20.0f);
    EXPECT_EQ(particles.particleCount(), 0);
    EXPECT_FALSE(particles.isAlive());
}

TEST_F(BoxOnPlane, WorldTextNearOrFarStaysUnderTheUi) {
    // a floating countdown may come right up to the camera, nearer than any depth a UI quad could have;
    // the HUD and the result panel still cover it, because the 2D pass comes after the scene, without depth
    camera = &AddCamera(Vec3(0, 0, -10), Vec3(0, 0, 0), Color(0, 0, 0));
    auto label = [&](const char* name, Vec3 at, float size) {
        GameObject& o = world->CreateObject(name);
        o.transform().SetPosition(at);
        auto& text = o.AddComponent<TextMesh>();
        text.SetText("IIIIII");
        text.SetSize(size);
        text.SetColor(Color(1, 1, 1));
    };
    // Half a unit in front of the camera, hence the tiny size. The far label is ten units away and
    // larger, so both show as text of readable size.
    label("Near", Vec3(0, 0.03f, -9.5f), 0.08f);
    label("Far", Vec3(0, -1.0f, 0), 1.2f);
    const Color panel(0.1f, 0.2f, 0.9f, 1.0f);
    // Counts pixels by their red channel. White text is far above 150 and the panel, at 0.1 or
    // about 26, far below, so only text is counted.
    auto bright = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += At(x, y).r > 150 ? 1 : 0;
        return n;
    };
    const int cx = WIDTH / 2, cy = HEIGHT / 2;
    Render();
    // Proves that there is text to hide. Without this, the zero count further down could simply
    // mean that nothing was drawn.
    ASSERT_GT(bright(cx - 40, cy - 30, cx + 40, cy + 50), 20) << "the texts are drawn where the panel will be";

    for (int frame = 0; frame < 2; ++frame) {
        // The panel fills the full width from row 100 to row 230. The area searched, rows 130 to
        // 210, lies wholly inside it.
        const Vertex2D a{{0.0f, float(cy - 60)}, {0, 0}, panel}, b{{float(WIDTH), float(cy - 60)}, {1, 0}, panel},
            c{{float(WIDTH), float(cy + 70)}, {1, 1}, panel}, d{{0.0f, float(cy + 70)}, {0, 1}, panel};
        const Vertex2D quad[6] = {a, b, c, a, c, d};
        // Submitted again in each round, because 2D submissions last for one frame.
        renderer->SubmitTriangles(renderer->whiteTexture(), quad, 0);
        Render();
    }
    EXPECT_EQ(bright(cx - 40, cy - 30, cx + 40, cy + 50), 0) << "world text showed through the UI";
    const Rgba mid = At(cx, cy);
    EXPECT_GT(mid.b, 200) << mid;
    EXPECT_LT(mid.r, 40) << mid;
}

TEST_F(BoxOnPlane, TheSceneAmbientLightsTheShadedSide) {
    // the plane in the box's shadow gets little but ambient light, so the scene's ambient shows there
    Build();
    // With both ambient colours black, this first picture is the baseline for what reaches the
    // shaded plane without any ambient light.
    world->renderSettings().ambientSky = Color(0, 0, 0);
    world->renderSettings().ambientGround = Color(0, 0, 0);
    Render();
    const Rgba dark = AtWorld(*camera, inShadow);
    world->renderSettings().ambientSky = Color(0.2f, 0.2f, 1.0f);
    Render();
    const Rgba blue = AtWorld(*camera, inShadow);
    // Only the sky colour changed between the two pictures, so the rise in blue comes from it. The
    // next check looks at the tint: the sky has 1.0 of blue against 0.2 of red.
    EXPECT_GT(blue.b, dark.b + 60) << blue << " vs " << dark;
    EXPECT_GT(blue.b, blue.r + 40) << blue;
}

}  // namespace
}  // namespace ff::test
