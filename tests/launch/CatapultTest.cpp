// The catapult on its own: turning towards its marker, the waiting place, the throw clip with its release
// event, and launch commands while nothing is seated.
#include "LaunchWorld.h"

#include "platform/animation/Animator.h"
#include "presentation/effects/VfxBank.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ff::Vec3;
using namespace fftest;

namespace {

/// Notes the animation events raised on its object, with the frame they came in.
struct EventLog : ff::Component {
    std::vector<std::pair<std::string, uint64_t>> events;
    void OnAnimationEvent(std::string_view name, int) override {
        events.emplace_back(std::string(name), time().frameCount());
    }
};

float yawTowards(const Catapult& c, Vec3 point) {
    const Vec3 f = c.transform().forward();
    const Vec3 d = glm::normalize(Vec3(point.x - c.transform().position().x, 0.0f, point.z - c.transform().position().z));
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(Vec3(f.x, 0.0f, f.z)), d), -1.0f, 1.0f)));
}

}  // namespace

TEST(Catapult, TurnsHalfWayTowardsItsMarkerEachFrame) {
    LaunchWorld w;
    Catapult& c = w.MakeCatapult(ColorId::Blue);
    JumpTarget& marker = w.MakeMarker(ColorId::Blue, &c);
    w.Frames(2);
    EXPECT_NEAR(yawTowards(c, Vec3(0.0f)), 0.0f, 0.1f);
    marker.Activate();
    marker.Move({4.0f, 0.0f});  // commanded (4, 0.03, -6): far out to the right of the catapult
    w.Frames(40);
    const Vec3 at = marker.GetTargetPosition();
    EXPECT_NEAR(yawTowards(c, at), 0.0f, 0.5f);
    EXPECT_EQ(c.lookatTarget(), at);
    EXPECT_GT(c.transform().forward().x, 0.5f);

    marker.Move({-8.0f, 0.0f});
    w.Frames(40);  // the marker settles at x = -4 first
    const float before = yawTowards(c, marker.GetTargetPosition());
    EXPECT_NEAR(before, 0.0f, 0.5f);
    marker.Move({8.0f, 12.0f});
    w.Frames(30);
    const float settled = yawTowards(c, marker.GetTargetPosition());
    EXPECT_NEAR(settled, 0.0f, 0.5f);
    EXPECT_EQ(c.transform().up(), Vec3(0.0f, 1.0f, 0.0f));  // turns about the vertical only
}

TEST(Catapult, TheWaitingPlaceIsBehindTheCatapultWhicheverWayItFaces) {
    LaunchWorld w;
    Catapult& blue = w.MakeCatapult(ColorId::Blue);
    Catapult& red = w.MakeCatapult(ColorId::Red);
    const float back = blue.m_localBackPos.z;
    ASSERT_LT(back, 0.0f);
    EXPECT_NEAR(glm::length(blue.GetBackPosition() - Vec3(0.0f, 0.0f, -9.6f + back)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(red.GetBackPosition() - Vec3(0.0f, 0.0f, 9.6f - back)), 0.0f, 1e-4f);
    red.transform().SetLocalScale(Vec3(2.0f));
    EXPECT_NEAR(red.GetBackPosition().z, 9.6f - 2.0f * back, 1e-4f);
}

TEST(Catapult, ALaunchWithNobodySeatedIsIgnoredAndNotRemembered) {
    LaunchWorld w;
    Catapult& c = w.MakeCatapult(ColorId::Blue);
    w.Frames(30);  // nobody in the line: the catapult keeps looking for a rider
    EXPECT_FALSE(c.IsReadyToLaunch());
    c.LaunchOne(Vec3(1.0f, 0.0f, 2.0f));
    EXPECT_FALSE(c.isLaunchCommand());
    EXPECT_EQ(c.targetPosition(), Vec3(0.0f));
    w.Frames(30);
    EXPECT_FALSE(c.isLaunchCommand());
    EXPECT_EQ(c.cycleCount(), 1);
    EXPECT_EQ(c.GetCountOfPeopleWaiting(), 0);
}

TEST(Catapult, TheThrowSwingsTheSpoonUpAndReleasesOnTheWay) {
    LaunchWorld w;
    Catapult& c = w.MakeCatapult(ColorId::Blue);
    auto& log = c.gameObject().AddComponent<EventLog>();
    w.Frames(2);
    ASSERT_NE(c.animator(), nullptr);
    const Vec3 rest = c.GetSpoonCenterTr()->position();
    const uint64_t start = w.world.time().frameCount();
    c.animator()->SetTrigger("Launch");
    float highest = rest.y;
    Vec3 atRelease{0.0f};
    for (int i = 0; i < 40; ++i) {
        w.Frames(1);
        const Vec3 p = c.GetSpoonCenterTr()->position();
        highest = std::max(highest, p.y);
        if (!log.events.empty() && atRelease == Vec3(0.0f)) atRelease = p;
    }
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].first, "AnimEvent_Fire");
    // released within the first quarter second, on the way up and ahead of where the spoon rested
    EXPECT_LE(log.events[0].second - start, 15u);
    EXPECT_GT(atRelease.y, rest.y + 0.8f);
    EXPECT_GT(atRelease.z, rest.z + 0.5f);
    EXPECT_GT(highest, rest.y + 1.5f);
    // and back down before the next cycle (1.2 s after the command)
    w.Seconds(1.0f);
    EXPECT_NEAR(glm::length(c.GetSpoonCenterTr()->position() - rest), 0.0f, 0.05f);
}

TEST(Catapult, PausedTheThrowStandsStillAndTheReleaseWaits) {
    LaunchWorld w;
    Catapult& c = w.MakeCatapult(ColorId::Blue);
    auto& log = c.gameObject().AddComponent<EventLog>();
    w.Frames(2);
    c.animator()->SetTrigger("Launch");
    w.Frames(3);
    c.SetGamePause(true);
    EXPECT_EQ(c.animator()->speed(), 0.0f);
    const Vec3 held = c.GetSpoonCenterTr()->position();
    w.Frames(60);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(c.GetSpoonCenterTr()->position(), held);
    c.SetGamePause(false);
    EXPECT_EQ(c.animator()->speed(), 1.0f);
    w.Frames(20);
    EXPECT_EQ(log.events.size(), 1u);
}

TEST(Catapult, AFrozenCatapultShowsOneShockEffectUntilThePauseEndsOrItsLifetimeRunsOut) {
    LaunchWorld w;
    Flankfall::RegisterVfxTemplates(w.world);
    ASSERT_NE(w.world.Instantiate("VfxBank"), nullptr);
    Catapult& c = w.MakeCatapult(ColorId::Red);
    w.Frames(2);
    c.SetGamePause(true);
    ff::GameObject* shock = c.electricShock();
    ASSERT_NE(shock, nullptr);
    EXPECT_EQ(shock->transform().parent(), &c.transform());
    EXPECT_EQ(shock->transform().localPosition(), Vec3(0.0f, 0.2f, 0.0f));
    EXPECT_EQ(shock->transform().localScale(), Vec3(3.0f));
    c.SetGamePause(true);  // the same pause again: still the one effect
    EXPECT_EQ(c.electricShock(), shock);
    ff::Ref<ff::GameObject> first = shock;
    c.SetGamePause(false);
    w.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(c.electricShock(), nullptr);

    c.SetGamePause(true);
    ff::Ref<ff::GameObject> second = c.electricShock();
    ASSERT_TRUE(second);
    w.Seconds(29.5f);
    EXPECT_TRUE(second);
    w.Seconds(1.0f);
    EXPECT_FALSE(second);
    c.SetGamePause(false);  // nothing left to remove
    EXPECT_EQ(c.electricShock(), nullptr);
}
