// Side changes, coin chasing, the winners' dance, the body's tilt and root motion.
#include "CombatWorld.h"

#include "items/Coin.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "units/CollisionCounterForBattle.h"

namespace fftest {
namespace {

using Status = Soldier::Status;

TEST(SideChange, ATurnedSoldierWalksForItsNewSideAndSeesItsFormerSideAsEnemies) {
    CombatWorld w;
    Soldier& turned = w.Spawn(ColorId::Red, {0, 0.25f, 0});
    w.Frames(2);
    turned.ChangeSides(ColorId::Blue);
    EXPECT_EQ(turned.GetColorId(), ColorId::Blue);
    EXPECT_EQ(turned.GetStatus(), Status::ToCatapult);

    Soldier& red = w.Spawn(ColorId::Red, {5, 0.25f, 0});
    Soldier& blue = w.Spawn(ColorId::Blue, {-5, 0.25f, 0});
    w.Frames(2);
    blue.transform().SetPosition({0.9f, 0, 0});  // a new teammate walks in: not listed
    w.Frames(2);
    EXPECT_EQ(turned.m_collBattleCounter->GetCount(), 0);
    EXPECT_EQ(turned.GetStatus(), Status::ToCatapult);
    red.transform().SetPosition({0, 0, 0.9f});  // a soldier of its former side: an enemy now
    w.Frames(2);
    ASSERT_EQ(turned.m_collBattleCounter->GetCount(), 1);
    EXPECT_EQ(turned.m_collBattleCounter->GetEnemiesList().front().get(), &red);
    EXPECT_EQ(turned.GetStatus(), Status::Fight);
}

// A coin lying still at `position` (its own routine switched off: only its place matters here).
Flankfall::Coin& StillCoin(CombatWorld& w, ff::Vec3 position) {
    ff::GameObject& o = w.world.CreateObject("coin");
    o.transform().SetPosition(position);
    Flankfall::Coin& coin = o.AddComponent<Flankfall::Coin>();
    coin.SetEnabled(false);
    return coin;
}

TEST(Coins, ANearerCoinLuresAWalkerButNotAChaser) {
    CombatWorld w;
    Soldier& s = w.Spawn(ColorId::Red, {0, 0.25f, 0});
    w.Frames(2);
    Flankfall::Coin& far = StillCoin(w, {3, 0.1f, 0});
    Flankfall::Coin& near = StillCoin(w, {0, 0.1f, 2});
    s.TemptationByCoin(&far);
    EXPECT_EQ(s.GetStatus(), Status::ChaseCoin);
    s.TemptationByCoin(&near);  // already chasing: keeps its coin
    w.Frames(20);
    EXPECT_GT(s.transform().forward().x, 0.9f);  // it turned to the far coin

    // the coin goes away: back to the catapult, then a nearer coin wins over a farther one
    w.world.Destroy(&far.gameObject());
    w.Frames(2);
    EXPECT_EQ(s.GetStatus(), Status::ToCatapult);
    Flankfall::Coin& farther = StillCoin(w, {-4, 0.1f, -4});
    s.TemptationByCoin(&near);
    s.TemptationByCoin(&farther);
    w.Frames(20);
    EXPECT_GT(s.transform().forward().z, 0.9f);  // after the near one
}

TEST(WinnerDance, AWalkerDancesAndADeadOneDoesNot) {
    CombatWorld w;
    ff::GameObject& camera = w.world.CreateObject("MainCamera");
    camera.SetTag("MainCamera");
    camera.AddComponent<ff::Camera>();
    camera.transform().SetPosition({6, 8, -6});
    Soldier& dancer = w.Spawn(ColorId::Blue, {0, 0.25f, 0});
    Soldier& dead = w.Spawn(ColorId::Blue, {3, 0.25f, 0});
    w.Frames(2);
    dead.PutDamage(1, 10.0f, {0, 0, 1}, 0.0f, nullptr);
    dancer.WinnerDance();
    dead.WinnerDance();
    w.Seconds(0.5f);
    EXPECT_EQ(dancer.GetStatus(), Status::WinnerDance);
    EXPECT_TRUE(dancer.IsApplyingRootMotion());
    const ff::Animator& a = *dancer.GetAnimator();
    EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Twist Dance") || a.GetNextStateInfo().IsName("Twist Dance"));
    EXPECT_EQ(dead.GetStatus(), Status::Dead);
    // it turns to face the camera, and follows it when it moves
    const auto facing = [&](ff::Vec3 to) {
        ff::Vec3 d = to - dancer.transform().position();
        d.y = 0.0f;
        return glm::dot(dancer.transform().forward(), glm::normalize(d));
    };
    EXPECT_GT(facing(camera.transform().position()), 0.95f);
    camera.transform().SetPosition({-6, 8, 6});
    w.Seconds(1.0f);
    EXPECT_GT(facing(camera.transform().position()), 0.95f);
}

TEST(BodyMotion, AStatusChangeStraightensATiltedBodySmoothlyWithinItsTime) {
    CombatWorld w;
    Soldier& s = w.Spawn(ColorId::Blue, {0, 0.25f, 0});
    w.Frames(2);
    ff::Transform& body = s.m_bodyRootTr->transform();
    body.SetLocalRotation(ff::AngleAxis(45.0f, {0, 1, 0}));
    s.WinnerDance();  // any status change straightens the body over 0.15 s of game time
    auto tilt = [&] { return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(body.localRotation().w)))); };
    w.Frames(4);
    EXPECT_GT(tilt(), 5.0f);
    EXPECT_LT(tilt(), 40.0f);
    // a second change while the first is on its way starts another; each ends at its own target
    s.ComeBackToCatapult();
    w.Frames(10);
    EXPECT_LT(tilt(), 0.01f);
}

TEST(BodyMotion, RootMotionMovesTheBodyOnlyWhileItsFlagIsOn) {
    CombatWorld w;
    Soldier& walker = w.Spawn(ColorId::Blue, {-2, 0.25f, 0});
    Soldier& dead = w.Spawn(ColorId::Red, {2, 0.25f, 0});
    w.Frames(2);
    dead.PutDamage(1, 10.0f, {0, 0, 1}, 0.0f, nullptr);  // its own body is held still from now on
    w.Frames(1);
    ASSERT_TRUE(walker.IsApplyingRootMotion());
    ASSERT_FALSE(dead.IsApplyingRootMotion());
    const ff::Vec3 walkerAt = walker.transform().position();
    const ff::Vec3 deadAt = dead.transform().position();
    walker.ApplyAnimationMove({0, 0, 0.3f}, ff::Quat(1, 0, 0, 0));
    dead.ApplyAnimationMove({0, 0, 0.3f}, ff::Quat(1, 0, 0, 0));
    w.Frames(1);
    EXPECT_NEAR(walker.transform().position().z - walkerAt.z, 0.3f, 0.05f);
    EXPECT_NEAR(glm::distance(dead.transform().position(), deadAt), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace fftest
