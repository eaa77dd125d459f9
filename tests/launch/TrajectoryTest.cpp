// The throw's ballistics: the start velocity that both the drawn arc and the real throw use, the 50-point
// arc itself, and a real Bullet body thrown with that velocity landing on its target.
#include "LaunchWorld.h"

#include "match/FlankfallMaster.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "units/ThrowFlight.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using ff::Vec3;
using fftest::JumpLocus;
namespace ThrowFlight = Flankfall::ThrowFlight;

namespace {

constexpr float G = -9.81f;
constexpr float SPEED = Flankfall::FlankfallMaster::SOLDER_THROWIN_SPEED_XZ;

struct Throw {
    const char* what;
    Vec3 start;
    Vec3 target;
};

// spoon-like starts behind either end of the board, to cells near and far, higher and lower
const Throw THROWS[] = {
    {"blue to the near edge", {0.0f, 1.2f, -11.0f}, {0.0f, 0.03f, -6.0f}},
    {"blue to the far corner", {0.0f, 1.2f, -11.0f}, {4.0f, 0.03f, 6.0f}},
    {"red to a side cell", {0.3f, 2.4f, 10.8f}, {-4.0f, 0.03f, 0.0f}},
    {"level throw", {-1.0f, 0.5f, 0.0f}, {2.0f, 0.5f, 4.0f}},
    {"uphill", {0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 9.0f}},
};

}  // namespace

TEST(InitialVelocity, FliesAtNineUnitsASecondAndPassesThroughTheTargetAtTheFlightTime) {
    for (const Throw& c : THROWS) {
        SCOPED_TRACE(c.what);
        float t = -1.0f;
        const Vec3 v = ThrowFlight::InitialVelocity(c.start, c.target, SPEED, t, G);
        const Vec3 d = c.target - c.start;
        const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
        EXPECT_NEAR(t, horizontal / 9.0f, 1e-5f);
        EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 9.0f, 1e-4f);
        // the closed-form parabola reaches the target exactly t seconds later
        const Vec3 at = c.start + v * t + Vec3(0.0f, 0.5f * G * t * t, 0.0f);
        EXPECT_NEAR(at.x, c.target.x, 1e-4f);
        EXPECT_NEAR(at.y, c.target.y, 1e-4f);
        EXPECT_NEAR(at.z, c.target.z, 1e-4f);
    }
}

TEST(InitialVelocity, VerticalSpeedForLevelAndLowerTargets) {
    float t = 0.0f;
    const Vec3 level = ThrowFlight::InitialVelocity({0, 1, 0}, {0, 1, 9}, SPEED, t, G);
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_NEAR(level.y, -0.5f * G * t, 1e-5f);
    EXPECT_GT(level.y, 0.0f);
    float t2 = 0.0f;
    const Vec3 lower = ThrowFlight::InitialVelocity({0, 1, 0}, {0, 0, 9}, SPEED, t2, G);
    EXPECT_NEAR(lower.y, level.y - 1.0f / t2, 1e-5f);
}

TEST(InitialVelocity, AThrowStraightUpOrDownOrWithoutSpeedStaysFinite) {
    struct Case {
        const char* what;
        Vec3 target;
        float speed;
    };
    const Case cases[] = {
        {"same point", {2, 1, 3}, SPEED},
        {"straight above", {2, 4, 3}, SPEED},
        {"a hair aside", {2.0001f, 0.5f, 3}, SPEED},
        {"no speed", {5, 1, 7}, 0.0f},
        {"negative speed", {5, 1, 7}, -9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t = 0.0f;
        const Vec3 v = ThrowFlight::InitialVelocity({2, 1, 3}, c.target, c.speed, t, G);
        EXPECT_GT(t, 0.0f);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_LT(std::abs(v.y), 1000.0f);
        // still arrives where it was sent
        const Vec3 at = Vec3(2, 1, 3) + v * t + Vec3(0.0f, 0.5f * G * t * t, 0.0f);
        EXPECT_NEAR(glm::length(at - c.target), 0.0f, 1e-3f);
    }
}

TEST(FlightArc, FiftyPointsFromTheSpoonEndingExactlyOnTheMarker) {
    const Vec3 start(0.0f, 1.2f, -11.0f), target(3.0f, 0.03f, 4.0f);
    std::array<Vec3, JumpLocus::LINE_POSITION_COUNT> points{};
    JumpLocus::ComputeArc(start, target, G, points);
    static_assert(JumpLocus::LINE_POSITION_COUNT == 50);
    EXPECT_EQ(points.front(), start);
    EXPECT_EQ(points.back(), target);
    // the 49 integrated steps alone would end off the target (velocity is updated before position)
    float t = 0.0f;
    Vec3 v = ThrowFlight::InitialVelocity(start, target, SPEED, t, G);
    const float dt = t / 49.0f;
    Vec3 p = start;
    for (int i = 0; i < 49; ++i) {
        EXPECT_NEAR(glm::length(points[size_t(i)] - p), 0.0f, 1e-4f) << i;
        v.y += dt * G;
        p += v * dt;
    }
    EXPECT_GT(glm::length(p - target), 0.01f);
    // an arc, not a line: the middle is well above both ends
    EXPECT_GT(points[25].y, start.y + 1.0f);
}

TEST(FlightArc, ARealBodyThrownWithTheVelocityLandsOnTheTarget) {
    fftest::LaunchWorld w;
    const Vec3 start(0.0f, 1.5f, -10.0f), target(2.0f, 0.0f, 2.0f);
    ff::GameObject& ball = w.world.CreateObject("Ball");
    ball.transform().SetPosition(start);
    ball.AddComponent<ff::SphereCollider>().SetRadius(0.2f);
    auto& body = ball.AddComponent<ff::Rigidbody>();
    float t = 0.0f;
    body.SetVelocity(ThrowFlight::InitialVelocity(w.world, start, target, SPEED, t));
    EXPECT_FLOAT_EQ(ThrowFlight::GravityY(w.world), w.physics.gravity().y);
    w.Frames(int(std::lround(t / ff::PhysicsWorld::STEP)));
    // the physics integrates in 1/60 s steps; the landing point is within a small part of a cell
    EXPECT_NEAR(ball.transform().position().x, target.x, 0.15f);
    EXPECT_NEAR(ball.transform().position().y, target.y, 0.25f);
    EXPECT_NEAR(ball.transform().position().z, target.z, 0.15f);
}
