/*
 * Gives each render test an offscreen device, a world and a renderer, and reads the drawn frame
 * back for the test to sample. A test adds cameras, lights and meshes to the world or submits 2D
 * triangles, then calls Render, which steps the world by one frame and refreshes the pixel buffer.
 * Lookups by pixel or by world point read that buffer, so they show the last Render and not later
 * changes. The renderer refers to the world and both were made on the device, so they are released
 * in that order, the device last.
 */
#pragma once
// A headless renderer on EGL with a world around it, and pixel helpers for the render tests.

#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/math/Rotation.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ff::test {

// Channels are ints, not bytes, so tests can subtract them and get a negative difference.
struct Rgba {
    int r, g, b, a;
    // The weights add up to 1, so white gives 255 and thresholds can use the same 0 to 255 scale
    // as the channels.
    float luminance() const { return 0.299f * float(r) + 0.587f * float(g) + 0.114f * float(b); }
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 180, HEIGHT = 320;

    void SetUp() override {
        GraphicsConfig config;
        config.mode = GraphicsConfig::Mode::Offscreen;
        config.width = WIDTH;
        config.height = HEIGHT;
        Result<std::unique_ptr<GraphicsDevice>> opened = CreateGraphicsDevice(config);
        ASSERT_TRUE(opened) << opened.error();
        device = std::move(*opened);
        world = std::make_unique<World>();
        Result<std::unique_ptr<Renderer>> created = Renderer::Create(*world, *device);
        ASSERT_TRUE(created) << created.error();
        renderer = std::move(*created);
    }
    /// A fresh world and renderer on the same device (the renderer goes first: it refers to its world).
    void Restart() {
        renderer.reset();
        // Cameras, lights and meshes of the old world are gone after this, so a test has to add
        // them again and drop its old pointers.
        world = std::make_unique<World>();
        Result<std::unique_ptr<Renderer>> created = Renderer::Create(*world, *device);
        ASSERT_TRUE(created) << created.error();
        renderer = std::move(*created);
    }
    void TearDown() override {
        renderer.reset();  // the renderer refers to its world, so it goes first
        world.reset();
        device.reset();
    }

    /// A camera at `position` looking at `target`.
    Camera& AddCamera(Vec3 position, Vec3 target, Color clear = Color(0.1f, 0.1f, 0.1f)) {
        GameObject& o = world->CreateObject("Camera");
        o.transform().SetPosition(position);
        o.transform().SetRotation(LookRotation(target - position));
        Camera& c = o.AddComponent<Camera>();
        c.SetClearColor(clear);
        return c;
    }
    Light& AddSun(Vec3 direction, bool shadows = true) {
        GameObject& o = world->CreateObject("Sun");
        // A nearly vertical direction is almost parallel to the usual up vector and would leave
        // the roll undefined, so z serves as up there. A sun pointing at (0, -1, 0) takes that
        // branch.
        o.transform().SetRotation(LookRotation(direction, std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0)));
        Light& l = o.AddComponent<Light>();
        l.SetShadows(shadows);
        return l;
    }
    MeshRenderer& AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Color color, Vec3 position) {
        GameObject& o = world->CreateObject(name);
        o.transform().SetPosition(position);
        return o.AddComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(color));
    }

    void Render() {
        world->Frame(1.0f / 60.0f);
        pixels = renderer->ReadPixels();
        ASSERT_EQ(pixels.size(), size_t(WIDTH * HEIGHT * 4));
    }
    /// The pixel at (x, y), origin top-left.
    Rgba At(int x, int y) const {
        // Rows are stored top first with four bytes per pixel: At(2, 1) starts at (1 * 180 + 2) *
        // 4 = 728. Nothing is checked here, so x and y must lie inside the picture.
        const size_t i = (size_t(y) * WIDTH + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    /// Where a world point shows, in pixels with the origin top-left.
    std::pair<int, int> Project(const Camera& camera, Vec3 world) const {
        const Vec3 s = camera.WorldToScreenPoint(world, Vec2(WIDTH, HEIGHT));
        // Screen points count y upwards from the bottom, so a y of 0 becomes row 319.
        return {int(s.x), HEIGHT - 1 - int(s.y)};
    }
    Rgba AtWorld(const Camera& camera, Vec3 p) const {
        auto [x, y] = Project(camera, p);
        // A point off screen fails the test but does not end it, so the clamp below keeps the read
        // inside the buffer.
        EXPECT_TRUE(x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT) << "point off screen";
        return At(std::clamp(x, 0, WIDTH - 1), std::clamp(y, 0, HEIGHT - 1));
    }

    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> renderer;
    std::vector<uint8_t> pixels;
};

}  // namespace ff::test
