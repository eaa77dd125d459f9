// Camera conversions in the left-handed world, without GL.
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

TEST(CameraTest, WorldToScreenAndBackAgree) {
    World world;
    GameObject& o = world.CreateObject("Cam");
    o.transform().SetPosition(Vec3(0, 10, -12));
    // The camera looks from (0, 10, -12) straight at the world's origin, so the origin must appear
    // in the middle of the screen at a depth of sqrt(244), about 15.6.
    o.transform().SetRotation(LookRotation(Vec3(0, -10, 12)));
    Camera& cam = o.AddComponent<Camera>();
    const Vec2 screen(540, 960);

    const Vec3 centre = cam.WorldToScreenPoint(Vec3(0, 0, 0), screen);
    EXPECT_NEAR(centre.x, 270, 0.5f);
    EXPECT_NEAR(centre.y, 480, 0.5f);
    EXPECT_NEAR(centre.z, std::sqrt(100.0f + 144.0f), 1e-3f);
    // +x is on the right; farther (+z) is higher up the screen (bottom-left origin)
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(2, 0, 0), screen).x, 270);
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(0, 0, 3), screen).y, 480);
    EXPECT_LT(cam.WorldToScreenPoint(Vec3(0, 20, -30), screen).z, 0.0f) << "behind the camera";

    for (Vec3 p : {Vec3(3, 0, 4), Vec3(-4, 1, -5), Vec3(1, -2, 8)}) {
        const Vec3 s = cam.WorldToScreenPoint(p, screen);
        const Ray ray = cam.ScreenPointToRay(Vec2(s), screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The dot product is the distance along the ray to the point nearest p, which is true only
        // for a direction of length 1. If the two conversions agree, that nearest point is p
        // itself.
        const Vec3 onRay = ray.GetPoint(glm::dot(p - ray.origin, ray.direction));
        EXPECT_LT(glm::length(onRay - p), 1e-3f) << p.x << "," << p.y << "," << p.z;
        EXPECT_NEAR(glm::dot(ray.origin - o.transform().position(), o.transform().forward()), cam.nearClipPlane(), 1e-4f)
            << "rays start on the near plane";
    }
}

TEST(CameraTest, MainPrefersTheTaggedCameraThenTheLowestDepth) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& a = world.CreateObject("A").AddComponent<Camera>();
    Camera& b = world.CreateObject("B").AddComponent<Camera>();
    // The camera created first gets the larger depth, so picking by creation order would fail the
    // next check.
    a.SetDepth(2);
    b.SetDepth(1);
    EXPECT_EQ(Camera::Main(world), &b);
    a.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &a);
    // A disabled camera is passed over even though it still has the tag.
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &b);
}

}  // namespace
}  // namespace ff
