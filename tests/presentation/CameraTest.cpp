// The end-of-match camera: the eased glide reaches its place after 2.2 s and stays, passes halfway at 1.1 s,
// and only the view sways afterwards (not at all when both angles are the same).
#include "presentation/stage/GameCamera.h"

#include "platform/math/Rotation.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Flankfall::GameCamera;

struct Glide : ::testing::Test {
    ff::World world;
    GameCamera* camera = nullptr;
    const ff::Vec3 start{0.0f, 20.0f, -24.0f};

    void SetUp() override {
        world.time().SetFixedStep(true);
        ff::GameObject& o = world.CreateObject("Main Camera");
        o.transform().SetPosition(start);
        o.transform().SetRotation(ff::EulerDegrees(40.0f, 0.0f, 0.0f));
        camera = &o.AddComponent<GameCamera>();
        camera->m_winnerData.m_position = {2.0f, 10.0f, -16.0f};
        camera->m_winnerData.m_angle = {{30.0f, -10.0f, 0.0f}, {30.0f, 10.0f, 0.0f}};
        camera->m_winnerData.m_cycleTime = 3.0f;
        camera->m_loserData = camera->m_winnerData;
        camera->m_loserData.m_angle = {{60.0f, 5.0f, 0.0f}, {60.0f, 5.0f, 0.0f}};
    }
    void Seconds(float s) {
        for (int i = 0; i < int(s * 60.0f + 0.5f); ++i) world.Frame();
    }
    ff::Vec3 Position() const { return camera->transform().position(); }
    float AngleTo(ff::Quat q) const {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(camera->transform().rotation(), q)))));
    }
};

TEST_F(Glide, TheWinnerViewArrivesAfterItsGlideAndOnlyTurnsThen) {
    const ff::Vec3 goal = camera->m_winnerData.m_position;
    camera->StartWinnerCamera();  // its first step runs at once, with no time passed yet
    Seconds(0.55f);
    const float eased = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * 0.25f);  // slow out of the start
    EXPECT_NEAR(glm::distance(Position(), start + (goal - start) * eased), 0.0f, 0.02f);
    Seconds(0.55f);
    EXPECT_NEAR(glm::distance(Position(), (start + goal) * 0.5f), 0.0f, 0.02f) << "halfway at 1.1 s";
    Seconds(1.1f);
    EXPECT_NEAR(glm::distance(Position(), goal), 0.0f, 1e-4f) << "there at 2.2 s";
    const ff::Quat q0 = ff::EulerDegrees(30.0f, -10.0f, 0.0f), q1 = ff::EulerDegrees(30.0f, 10.0f, 0.0f);
    float least = 180.0f, most = 0.0f;
    for (int i = 0; i < 180; ++i) {
        Seconds(1.0f / 60.0f);
        EXPECT_NEAR(glm::distance(Position(), goal), 0.0f, 1e-4f) << "it does not move on";
        // the view stays on the arc between the two angles, and sways over all of it in one cycle
        EXPECT_NEAR(AngleTo(q0) + AngleTo(q1), 20.0f, 0.05f);
        least = std::min(least, AngleTo(q0));
        most = std::max(most, AngleTo(q0));
    }
    EXPECT_LT(least, 0.5f);
    EXPECT_GT(most, 19.5f);
}

TEST_F(Glide, WithOneAngleTheLoserViewIsSteadyOnceThere) {
    camera->StartLoserCamera();
    Seconds(2.2f);
    const ff::Quat held = ff::EulerDegrees(60.0f, 5.0f, 0.0f);
    for (int i = 0; i < 60; ++i) {
        Seconds(1.0f / 60.0f);
        EXPECT_LT(AngleTo(held), 0.05f);
    }
}

}  // namespace
