// The colour-blind marks: with them on, a Blue and a Red tile drawn by the real renderer and seen in
// greyscale are told apart by their pattern; with them off the two are nearly the same grey. The marks follow
// what they mark: a turning tile shows the pattern of its new colour, a soldier that changes sides wears the
// other side's, the dead and the neutral wear none.
#include "GameRun.h"

#include "match/FlankfallMaster.h"
#include "match/MatchTemplates.h"
#include "match/Tile.h"
#include "persistence/GameSaveData.h"
#include "persistence/LocalSaveData.h"
#include "platform/app/EngineServices.h"
#include "platform/math/Rotation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"
#include "presentation/hud/ColourMarks.h"
#include "units/Soldier.h"
#include "units/UnitTemplates.h"
#include "tests/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <memory>
#include <vector>

namespace beyond {
namespace {

using Flankfall::ColorId;
using Flankfall::Tile;

struct MarksWorld : ::testing::Test {
    static constexpr int WIDTH = 240, HEIGHT = 320;
    TempFolder folder;
    std::unique_ptr<ff::EngineServices> services;
    ff::World* world = nullptr;
    ff::Renderer* renderer = nullptr;
    ff::Camera* camera = nullptr;
    Flankfall::ColourMarksListener* marks = nullptr;  // lays the marks, as on the match HUD
    std::vector<uint8_t> pixels;

    void SetUp() override {
        // offscreen, with a data folder, resources, seeded random streams, Bullet and the animation
        ff::ServiceOptions options;
        options.video = ff::VideoMode::Offscreen;
        options.screenWidth = WIDTH;
        options.screenHeight = HEIGHT;
        options.dataFolder = ff::DataFolder(folder.path());
        options.resources = true;
        options.random = true;
        options.seed = 3;
        options.physics = options.animation = true;
        services = std::make_unique<ff::EngineServices>(options);
        ASSERT_TRUE(services->ok()) << services->error();
        world = &services->world();
        renderer = services->renderer();
        ASSERT_NE(KettleLib::LocalSaveData::Create(*world), nullptr);
        Flankfall::RegisterMatchTemplates(*world);
        Flankfall::RegisterUnitTemplates(*world);

        // about as the match camera sees the middle of the board: from behind Blue's end, high up
        ff::GameObject& cam = world->CreateObject("Camera");
        const ff::Vec3 eye{0.0f, 6.0f, -4.6f};
        cam.transform().SetPosition(eye);
        cam.transform().SetRotation(ff::LookRotation(ff::Vec3(0.0f) - eye));
        camera = &cam.AddComponent<ff::Camera>();
        camera->SetFieldOfView(46.0f);
        camera->SetClearColor(ff::Color::FromHex(0x3FA9D6));
        ff::GameObject& sun = world->CreateObject("Sun");
        sun.transform().SetRotation(ff::EulerDegrees(52.0f, 28.0f, 0.0f));
        sun.AddComponent<ff::Light>().SetShadows(true);
        marks = &world->CreateObject("ColourMarks").AddComponent<Flankfall::ColourMarksListener>();
    }
    void TearDown() override { services.reset(); }

    static void SetMarks(bool on) {
        KettleLib::LocalSaveData::Instance()->SetInt(ProjectName::GameSaveData::CONFIG_COLOUR_MARKS_KEY, on ? 1 : 0);
    }
    Tile* AddTile(ff::Vec3 at) {
        ff::GameObject* o = world->Instantiate("Tile", at);
        return o ? o->GetComponent<Tile>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(1.0f / 60.0f);
    }
    void Render() {
        world->Frame(1.0f / 60.0f);
        pixels = renderer->ReadPixels();
        ASSERT_EQ(pixels.size(), size_t(WIDTH * HEIGHT * 4));
    }

    struct Grey {
        float mean = 0.0f, spread = 0.0f;  // luma 0..255: the average, and the standard deviation
    };
    /// The greyscale look of a tile's top face: every pixel inside its middle 1.5 x 1.5 units.
    Grey TopFace(ff::Vec3 centre) const {
        std::vector<float> luma;
        int minX = WIDTH, maxX = -1, minY = HEIGHT, maxY = -1;
        for (float dx : {-0.75f, 0.75f}) {
            for (float dz : {-0.75f, 0.75f}) {
                const ff::Vec3 s = camera->WorldToScreenPoint(centre + ff::Vec3(dx, 0.22f, dz), ff::Vec2(WIDTH, HEIGHT));
                minX = std::min(minX, int(s.x));
                maxX = std::max(maxX, int(s.x));
                minY = std::min(minY, HEIGHT - 1 - int(s.y));
                maxY = std::max(maxY, HEIGHT - 1 - int(s.y));
            }
        }
        // the face is a trapezoid on screen: keep the pixels whose ray meets the top plane inside the square
        for (int y = std::max(minY, 0); y <= std::min(maxY, HEIGHT - 1); ++y) {
            for (int x = std::max(minX, 0); x <= std::min(maxX, WIDTH - 1); ++x) {
                const ff::Ray ray = camera->ScreenPointToRay(ff::Vec2(float(x) + 0.5f, float(HEIGHT - 1 - y) + 0.5f),
                                                             ff::Vec2(WIDTH, HEIGHT));
                if (std::abs(ray.direction.y) < 1e-4f) continue;
                const ff::Vec3 p = ray.origin + ray.direction * ((0.22f - ray.origin.y) / ray.direction.y);
                if (std::abs(p.x - centre.x) > 0.75f || std::abs(p.z - centre.z) > 0.75f) continue;
                const uint8_t* px = &pixels[(size_t(y) * WIDTH + size_t(x)) * 4];
                luma.push_back(0.299f * float(px[0]) + 0.587f * float(px[1]) + 0.114f * float(px[2]));
            }
        }
        EXPECT_GT(luma.size(), 200u) << "the face covers too few pixels to judge";
        Grey g;
        for (float l : luma) g.mean += l;
        g.mean /= float(std::max<size_t>(luma.size(), 1));
        for (float l : luma) g.spread += (l - g.mean) * (l - g.mean);
        g.spread = std::sqrt(g.spread / float(std::max<size_t>(luma.size(), 1)));
        return g;
    }
};

TEST_F(MarksWorld, InGreyscaleTheMarksTellBlueFromRedAndWithoutThemTheTwoNearlyMatch) {
    const ff::Vec3 left{-1.05f, 0.0f, 0.0f}, right{1.05f, 0.0f, 0.0f};
    Tile* blue = AddTile(left);
    Tile* red = AddTile(right);
    ASSERT_TRUE(blue && red);
    Frames(1);
    blue->Reverse(ColorId::Blue, {1, 0, 0}, false);
    red->Reverse(ColorId::Red, {1, 0, 0}, false);
    Frames(45);  // both turns over, the tiles flat again

    std::array<std::array<Grey, 2>, 2> seen{};  // [marks off, on][Blue, Red]
    for (int on = 0; on < 2; ++on) {
        SetMarks(on != 0);
        Frames(1);
        Render();
        seen[size_t(on)] = {TopFace(left), TopFace(right)};
    }
    const auto apart = [](const Grey& a, const Grey& b) { return std::abs(a.mean - b.mean) + std::abs(a.spread - b.spread); };
    const float off = apart(seen[0][0], seen[0][1]), on = apart(seen[1][0], seen[1][1]);
    SCOPED_TRACE(::testing::Message() << "off: Blue " << seen[0][0].mean << " +- " << seen[0][0].spread << ", Red "
                                      << seen[0][1].mean << " +- " << seen[0][1].spread << "; on: Blue "
                                      << seen[1][0].mean << " +- " << seen[1][0].spread << ", Red " << seen[1][1].mean
                                      << " +- " << seen[1][1].spread);
    // plain, the two faces are flat greys a few levels apart: nothing a player could go by
    EXPECT_LT(seen[0][0].spread, 6.0f);
    EXPECT_LT(seen[0][1].spread, 6.0f);
    EXPECT_LT(off, 25.0f);
    // marked, each face is patterned, Blue's lighter and Red's darker than plain, and the two far apart
    EXPECT_GT(seen[1][0].spread, 25.0f);
    EXPECT_GT(seen[1][1].spread, 25.0f);
    EXPECT_GT(seen[1][0].mean, seen[0][0].mean + 20.0f);
    EXPECT_LT(seen[1][1].mean, seen[0][1].mean - 10.0f);
    EXPECT_GT(on, off * 3.0f);
    EXPECT_GT(on, 50.0f);
}

TEST_F(MarksWorld, TheMarksFollowTheColourTheyMark) {
    SetMarks(true);
    Tile* tile = AddTile({0.0f, 0.0f, 0.0f});
    ASSERT_NE(tile, nullptr);
    Frames(1);
    const auto markColour = [&](int side) -> std::optional<ff::Color> {
        const ff::MeshRenderer* mark = marks->ShownMark(*tile, side);
        if (!mark || !mark->sharedMaterial()) return std::nullopt;
        return mark->sharedMaterial()->color();
    };
    const ff::Color blueMark = Flankfall::ColourMarks::MarkColor(ColorId::Blue);
    const ff::Color redMark = Flankfall::ColourMarks::MarkColor(ColorId::Red);
    EXPECT_FALSE(markColour(0) || markColour(1)) << "neutral stays plain";

    tile->Reverse(ColorId::Blue, {1, 0, 0}, false);
    Frames(45);
    const int blueSide = tile->ActiveSideId();
    ASSERT_TRUE(markColour(blueSide));
    EXPECT_EQ(markColour(blueSide)->r, blueMark.r);

    // from the first frame of the turn the face rolling up carries Red's ring; Blue's rolls under
    tile->Reverse(ColorId::Red, {0, 0, 1}, false);
    Frames(1);
    ASSERT_NE(tile->ActiveSideId(), blueSide);
    ASSERT_TRUE(markColour(tile->ActiveSideId()));
    EXPECT_EQ(markColour(tile->ActiveSideId())->r, redMark.r);
    EXPECT_EQ(markColour(blueSide)->r, blueMark.r);

    SetMarks(false);
    Frames(1);
    EXPECT_FALSE(markColour(0) || markColour(1)) << "the setting turned off takes them away";
    SetMarks(true);
    Frames(1);
    EXPECT_TRUE(markColour(tile->ActiveSideId()));

    // a soldier wears its side's marks, the other side's once won over, and none once dead
    ff::GameObject* o = world->Instantiate("Soldier", {3.0f, 0.0f, 0.0f});
    ASSERT_NE(o, nullptr);
    Flankfall::Soldier* soldier = o->GetComponent<Flankfall::Soldier>();
    soldier->SetColorId(ColorId::Blue);
    Frames(2);
    EXPECT_EQ(marks->ShownOn(*soldier), ColorId::Blue);
    soldier->SetColorId(ColorId::Red);
    Frames(1);
    EXPECT_EQ(marks->ShownOn(*soldier), ColorId::Red);
    soldier->PutDamage(0, 1000.0f, {0, 0, 1}, 1.0f, nullptr);
    Frames(1);
    EXPECT_EQ(marks->ShownOn(*soldier), ColorId::Neutral);
}

// Not a mark, but this fixture has the renderer: the result panel's record line needs the middle dot.
TEST_F(MarksWorld, TheGameFontHasTheRecordLinesMiddleDot) {
    ff::FontAtlas& font = renderer->Font(34);
    const ff::Glyph box = font.GetGlyph(U'\U0010FFFD');  // no font has it: the replacement box
    const ff::Vec2 boxUv = box.uvMin, boxSize = box.size;
    const ff::Glyph dot = font.GetGlyph(U'\u00B7');
    EXPECT_NE(dot.uvMin, boxUv);
    EXPECT_GT(dot.size.x, 0.0f);
    EXPECT_LT(dot.size.x * dot.size.y, boxSize.x * boxSize.y * 0.5f) << "a dot, not a box";
}


TEST(ColourMarksSwitch, TheSwitchTurnsTheMarksOnAndSavesThemForTheNextRun) {
    TempFolder folder;
    const std::string data = folder / "data";
    const auto blueTileMarked = [](GameRun& run) {
        // the starting tiles: two of them Blue
        if (!run.StartPlay()) return false;
        const auto listeners = run.world().FindObjectsOfType<Flankfall::ColourMarksListener>();
        if (listeners.size() != 1) return false;
        for (const auto& column : run.master()->GetTileCell())
            for (const auto& cell : column)
                if (cell.m_colorId == ColorId::Blue && cell.m_tile &&
                    listeners[0]->ShownMark(*cell.m_tile, cell.m_tile->ActiveSideId()))
                    return true;
        return false;
    };
    {
        GameRun plain(data);
        EXPECT_FALSE(blueTileMarked(plain)) << "off by default";
    }
    {
        GameRun switched(data, true);
        EXPECT_TRUE(blueTileMarked(switched));
    }
    GameRun later(data);
    EXPECT_TRUE(blueTileMarked(later)) << "the switch was saved";
    ASSERT_NE(later.save(), nullptr);
    EXPECT_TRUE(later.save()->ConfigColourMarks());
}

}  // namespace
}  // namespace beyond
