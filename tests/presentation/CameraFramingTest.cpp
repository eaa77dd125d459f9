// The resting camera framed for the phone's shape, with the shipped scene data: on every screen from a tablet's
// 3:4 to a tall phone's 9:21 the whole board, both catapults and both waiting lines are on screen, and a tall
// screen's height goes to the board instead of to empty grass below Blue's camp.
#include "presentation/stage/CameraWidthFit.h"
#include "presentation/stage/StageTemplates.h"

#include "framework/SceneData.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Flankfall;

struct Shape {
    const char* name;
    float width, height;  // pixels
};

struct Framing : ::testing::Test {
    ff::World world;
    ff::Resources resources;
    ff::Camera* camera = nullptr;
    CameraWidthFit* fit = nullptr;

    void SetUp() override {
        world.Provide<ff::Resources>(&resources);
        RegisterStageTemplates(world);
        ff::GameObject* rig = world.Instantiate("MainCamera");
        ASSERT_NE(rig, nullptr);
        ff::Transform* o = rig->transform().Find("Main Camera");
        ASSERT_NE(o, nullptr);
        camera = o->gameObject().GetComponent<ff::Camera>();
        fit = o->gameObject().GetComponent<CameraWidthFit>();
        ASSERT_TRUE(camera && fit);
    }
    // as the fit leaves the camera on a screen of this shape
    void Frame(const Shape& s) {
        const CameraWidthFit::Framing f = fit->FramingFor(s.width / s.height);
        camera->transform().SetPositionAndRotation(f.pose.position, ff::LookRotation(f.pose.lookAt - f.pose.position));
        camera->SetFieldOfView(f.verticalFov);
    }
    ff::Vec2 OnScreen(const Shape& s, ff::Vec3 p) const {
        const ff::Vec3 at = camera->WorldToScreenPoint(p, {s.width, s.height});
        return {at.x, at.y};  // y up from the bottom
    }

    // The corners of what must be seen: the board, and at each end the catapult and the ground its
    // soldiers wait on (up to a standing soldier's head), placed as the match's scene data places them.
    std::vector<ff::Vec3> MustShow() {
        std::vector<ff::Vec3> points;
        for (float x : {-5.0f, 5.0f})
            for (float z : {-7.0f, 7.0f}) points.push_back({x, 0.0f, z});
        const BaseSystem::SceneData match = BaseSystem::SceneData::Load(world, "Scenes/Match.json").Section("catapults");
        const BaseSystem::SceneData launch = BaseSystem::SceneData::Load(world, "Scenes/Launch.json").Section("catapult");
        ff::Vec3 lineCentre(0.0f, 1.0f, -1.9f), lineSize(9.2f, 2.0f, 4.4f);
        launch.ReadOptional("waitingLineCenter", lineCentre, {-100, 100});
        launch.ReadOptional("waitingLineSize", lineSize, {0, 100});
        for (const char* team : {"blue", "red"}) {
            const BaseSystem::SceneData c = match.Section(team);
            ff::Vec3 at(0.0f);
            float yaw = 0.0f;
            c.Read("position", at, {-100, 100});
            c.Read("yaw", yaw, {-360, 360});
            const ff::Quat turn = ff::AngleAxis(yaw, {0, 1, 0});
            // the ground the line covers, and a soldier's head on its middle at the front and the back
            for (float sz : {-0.5f, 0.5f}) {
                for (float sx : {-0.5f, 0.5f})
                    points.push_back(at + turn * (lineCentre + ff::Vec3(lineSize.x * sx, -lineCentre.y, lineSize.z * sz)));
                points.push_back(at + turn * (lineCentre + ff::Vec3(0.0f, 2.0f - lineCentre.y, lineSize.z * sz)));
            }
            points.push_back(at + ff::Vec3(0.0f, 2.6f, 0.0f));  // the catapult's raised arm
        }
        return points;
    }
};

const Shape SHAPES[] = {
    {"9:16", 540, 960},    {"9:18", 1080, 2160}, {"9:19.5", 1080, 2340}, {"9:20", 1080, 2400},
    {"9:21", 1080, 2520},  {"3:4", 768, 1024},   {"9:22 (taller than any pose)", 900, 2200},
};

TEST_F(Framing, TheBoardCatapultsAndCampsAreOnEveryScreenAndTallOnesGiveTheBoardTheirHeight) {
    const std::vector<ff::Vec3> points = MustShow();
    ASSERT_EQ(points.size(), 4u + 2u * 7u);
    float boardShareAtReference = 0.0f;
    for (const Shape& s : SHAPES) {
        SCOPED_TRACE(s.name);
        Frame(s);
        float lowest = s.height, highest = 0.0f;
        for (const ff::Vec3& p : points) {
            const ff::Vec2 at = OnScreen(s, p);
            EXPECT_GE(at.x, 0.0f) << p.x << "," << p.y << "," << p.z;
            EXPECT_LE(at.x, s.width) << p.x << "," << p.y << "," << p.z;
            EXPECT_GE(at.y, 0.0f) << p.x << "," << p.y << "," << p.z;
            EXPECT_LE(at.y, s.height) << p.x << "," << p.y << "," << p.z;
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
        }
        // the board across: its near edge fills most of the width, with a margin
        const float nearLeft = OnScreen(s, {-5.0f, 0.0f, -7.0f}).x, nearRight = OnScreen(s, {5.0f, 0.0f, -7.0f}).x;
        if (s.width / s.height <= 9.0f / 16.0f + 1e-3f) {
            EXPECT_GT(nearRight - nearLeft, s.width * 0.8f);
            EXPECT_GT(nearLeft, s.width * 0.02f);
        }
        // the height: no band of empty ground below Blue's waiting soldiers, and the board's share of the
        // height at least the reference screen's
        EXPECT_LT(lowest, s.height * 0.05f) << "empty ground below Blue's camp";
        const float boardShare =
            (OnScreen(s, {-5.0f, 0.0f, 7.0f}).y - OnScreen(s, {-5.0f, 0.0f, -7.0f}).y) / s.height;
        if (boardShareAtReference == 0.0f) boardShareAtReference = boardShare;
        if (s.width / s.height < 9.0f / 22.0f - 1e-3f) continue;  // taller than any pose: more sky, by design
        EXPECT_GE(boardShare, boardShareAtReference * 0.99f) << "the board's share of the height";
    }
}

// A notch takes the top of a tall phone and the HUD moves down under it: the view turns so what it frames
// sits in the safe area, clear of the notch and of the bar at the bottom.
TEST_F(Framing, UnderANotchWhatMustShowStaysInTheSafeArea) {
    const std::vector<ff::Vec3> points = MustShow();
    const Shape s{"9:19.5 with a notch", 1080, 2340};
    for (const ff::Rect safe : {ff::Rect{0, 60, 1080, 2150}, ff::Rect{0, 0, 1080, 2200}, ff::Rect{0, 90, 1080, 2250}}) {
        SCOPED_TRACE(std::to_string(safe.y) + " below, " + std::to_string(s.height - safe.yMax()) + " above");
        const CameraWidthFit::Framing f = fit->FramingFor({s.width, s.height}, safe);
        camera->transform().SetPositionAndRotation(f.pose.position, ff::LookRotation(f.pose.lookAt - f.pose.position));
        camera->SetFieldOfView(f.verticalFov);
        float lowest = s.height, highest = 0.0f;
        for (const ff::Vec3& p : points) {
            const ff::Vec2 at = OnScreen(s, p);
            EXPECT_GE(at.x, 0.0f);
            EXPECT_LE(at.x, s.width);
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
        }
        // the turn moves near and far points a little unevenly: a few pixels' grace on a 2340-pixel screen
        const float grace = s.height * 0.002f;
        EXPECT_GE(lowest, safe.y - grace);
        EXPECT_LE(highest, safe.yMax() + grace);
        EXPECT_LT(lowest, safe.y + s.height * 0.06f) << "no band of empty ground above the bar";
    }
    // the whole screen safe: exactly the screen's own framing
    const CameraWidthFit::Framing whole = fit->FramingFor({s.width, s.height}, {0, 0, s.width, s.height});
    const CameraWidthFit::Framing plain = fit->FramingFor(s.width / s.height);
    EXPECT_EQ(whole.pose.position, plain.pose.position);
    EXPECT_EQ(whole.pose.lookAt, plain.pose.lookAt);
}

TEST_F(Framing, APoseBetweenTwoShapesIsBetweenTheirPoses) {
    ASSERT_GE(fit->m_taller.size(), 2u) << "the shipped data gives poses for taller screens";
    const CameraWidthFit::AspectPose& a = fit->m_taller[0];
    const CameraWidthFit::AspectPose& b = fit->m_taller[1];
    const CameraWidthFit::Framing mid = fit->FramingFor((a.aspect + b.aspect) * 0.5f);
    EXPECT_NEAR(mid.pose.position.y, (a.pose.position.y + b.pose.position.y) * 0.5f, 1e-3f);
    EXPECT_NEAR(mid.pose.position.z, (a.pose.position.z + b.pose.position.z) * 0.5f, 1e-3f);
    // the reference screen and any wider one: the stage's own pose and vertical view
    const CameraWidthFit::Framing reference = fit->FramingFor(fit->m_referenceAspect);
    const CameraWidthFit::Framing wide = fit->FramingFor(0.75f);
    EXPECT_EQ(reference.pose.position, fit->m_reference.position);
    EXPECT_EQ(wide.pose.position, fit->m_reference.position);
    EXPECT_FLOAT_EQ(wide.verticalFov, reference.verticalFov);
    EXPECT_FLOAT_EQ(fit->FramingFor(0.3f).pose.position.z, fit->m_taller.back().pose.position.z);
    // no usable shape: the reference
    EXPECT_EQ(fit->FramingFor(0.0f).pose.position, fit->m_reference.position);
}

}  // namespace
