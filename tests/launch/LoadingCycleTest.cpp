// The catapult's loading cycle in a real match: a soldier walks into the waiting line, jumps onto the
// spoon, is thrown at the release frame; and riders that are killed, turned or gone on the way are
// dropped rather than waited for or thrown.
#include "ThrowWorld.h"

#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

using ff::Vec3;
using namespace fftest;
using Status = Soldier::Status;

namespace {

struct LoadingCycle : ::testing::Test {
    ThrowWorld w;
    void SetUp() override {
        ASSERT_NE(w.master, nullptr);
        // starting tiles where the recall case's landing on (2, 1) flanks nothing, so it releases no one
        w.world.randomStreams().Seed(1);
        w.StartPlay();
        // Red stands still so only Blue's side moves
        w.master->SetTeamColorPause(ColorId::Red, true);
        w.SoldierNearCatapult(ColorId::Blue, -1.5f);
        w.SoldierNearCatapult(ColorId::Blue, 1.5f);
    }
    /// The Blue catapult's rider once it is seated, or null.
    Soldier* Seated(float seconds = 8.0f) {
        Catapult& c = w.BlueCatapult();
        if (!w.Until([&] { return c.IsReadyToLaunch(); }, seconds)) return nullptr;
        return c.seatedSoldier();
    }
};

}  // namespace

TEST_F(LoadingCycle, ASoldierInTheLineIsSeatedThenThrownAtTheReleaseFrame) {
    Catapult& c = w.BlueCatapult();
    Soldier* rider = Seated();
    ASSERT_NE(rider, nullptr) << "no Blue soldier reached the spoon";
    EXPECT_EQ(rider->GetStatus(), Status::RideOnSpoon);
    EXPECT_TRUE(rider->IsReadyOnSpoon());
    EXPECT_NEAR(glm::length(rider->transform().position() - c.GetSpoonCenterTr()->position()), 0.0f, 0.3f);
    const int cycles = c.cycleCount();

    const Vec3 target = FlankfallMaster::GetTileLocation(2, 1) + Vec3(0.0f, JumpTarget::BASE_POSITION_Y, 0.0f);
    c.LaunchOne(target);
    EXPECT_TRUE(c.isLaunchCommand());
    EXPECT_EQ(c.targetPosition(), target);
    // the throw plays; the rider leaves at the release, well before the next cycle
    ASSERT_TRUE(w.Until([&] { return rider->GetStatus() == Status::FlyAway; }, 0.6f));
    EXPECT_EQ(c.soldierToLaunch(), nullptr);
    EXPECT_EQ(c.cycleCount(), cycles);
    EXPECT_TRUE(c.IsReadyToLaunch());  // still, until the 1.2 s wait ends
    ASSERT_TRUE(w.Until([&] { return c.cycleCount() == cycles + 1; }, 1.2f));
    EXPECT_FALSE(c.IsReadyToLaunch());
    EXPECT_FALSE(c.isLaunchCommand());
    // and it lands where it was sent
    ASSERT_TRUE(w.Until([&] { return rider->GetStatus() != Status::FlyAway; }, 4.0f));
    const Vec3 landed = rider->transform().position();
    EXPECT_NEAR(landed.x, target.x, 1.0f);
    EXPECT_NEAR(landed.z, target.z, 1.0f);
}

TEST_F(LoadingCycle, ARiderThatIsGoneDeadOrTurnedIsDroppedAndTheNextOneIsSeated) {
    enum class Fate { Destroyed, Killed, Turned };
    for (Fate fate : {Fate::Destroyed, Fate::Killed, Fate::Turned}) {
        SCOPED_TRACE(int(fate));
        w.SoldierNearCatapult(ColorId::Blue, fate == Fate::Killed ? 2.0f : -2.0f);  // one more for the line
        Catapult& c = w.BlueCatapult();
        Soldier* rider = Seated();
        ASSERT_NE(rider, nullptr);
        const int cycles = c.cycleCount();
        ff::Ref<Soldier> first = rider;
        switch (fate) {
            case Fate::Destroyed:
                // the game reports a soldier gone before its body goes, so the team lists stay true
                w.master->SubmitDeathReport(rider, ColorId::Blue);
                w.world.Destroy(&rider->gameObject());
                break;
            case Fate::Killed: rider->PutDamage(1, 1000.0f, Vec3(0, 1, 0), 0.0f, nullptr); break;
            case Fate::Turned: rider->ChangeSides(ColorId::Red); break;
        }
        c.LaunchOne(Vec3(0.0f, 0.03f, 0.0f));  // a command already given does not throw it either
        w.Frames(2);
        EXPECT_EQ(c.cycleCount(), cycles + 1) << "the catapult kept waiting for its rider";
        EXPECT_FALSE(c.IsReadyToLaunch());
        EXPECT_FALSE(first && c.seatedSoldier() == first.get());
        if (Soldier* s = first.get()) {
            EXPECT_NE(s->GetStatus(), Status::FlyAway);
        }
        // the line is read again and another Blue soldier takes the spoon
        Soldier* next = Seated();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, first.get());
        EXPECT_EQ(next->GetColorId(), ColorId::Blue);
    }
}

TEST_F(LoadingCycle, ARiderKilledBetweenTheCommandAndTheReleaseIsNotThrown) {
    Catapult& c = w.BlueCatapult();
    Soldier* rider = Seated();
    ASSERT_NE(rider, nullptr);
    c.LaunchOne(FlankfallMaster::GetTileLocation(2, 2));
    w.Frames(1);  // the command is seen and the throw starts
    ASSERT_EQ(c.soldierToLaunch(), rider);
    rider->PutDamage(1, 1000.0f, Vec3(0, 1, 0), 0.0f, nullptr);
    w.Seconds(0.5f);  // past the release frame
    EXPECT_EQ(c.soldierToLaunch(), nullptr);
    EXPECT_EQ(rider->GetStatus(), Status::Dead);
}

TEST_F(LoadingCycle, WhenEveryLivingSoldierGuardsATileOneIsCalledBackToBeThrown) {
    Catapult& c = w.BlueCatapult();
    // one soldier lands on an empty cell and guards it
    w.master->ReverseTileOne(ColorId::Neutral, 2, 1, {1, 0, 0});
    Soldier* rider = Seated();
    ASSERT_NE(rider, nullptr);
    c.LaunchOne(FlankfallMaster::GetTileLocation(2, 1));
    ASSERT_TRUE(w.Until([&] { return rider->IsGuarding(); }, 4.0f)) << "the thrown soldier does not guard";
    // every other Blue soldier falls, so the guard is the side's only living soldier
    for (Soldier* s : w.Soldiers(ColorId::Blue))
        if (s != rider) s->PutDamage(1, 1000.0f, Vec3(0, 1, 0), 0.0f, nullptr);
    w.Frames(1);
    ASSERT_TRUE(rider->IsGuarding());
    EXPECT_FALSE(c.IsReadyToLaunch());
    // about every half second of team time the catapult checks; the guard is sent back
    ASSERT_TRUE(w.Until([&] { return rider->GetStatus() == Status::ToCatapult; }, 1.0f)) << "nobody was called back";
    EXPECT_TRUE(w.Until([&] { return c.IsReadyToLaunch() && c.seatedSoldier() == rider; }, 10.0f))
        << "the recalled soldier never took the spoon";
}

TEST_F(LoadingCycle, ACatapultTurningThroughAFullLineKeepsEverySoldierWaitingOnTheIsland) {
    Catapult& c = w.BlueCatapult();
    for (float x : {-3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f}) w.SoldierNearCatapult(ColorId::Blue, x);
    w.Seconds(4.0f);  // they gather behind and beside the catapult
    const Vec3 pivot = c.transform().position();
    float fastest = 0.0f;
    std::string who;
    int waitingSeen = 0;
    auto watch = [&] {
        for (Soldier* s : w.Soldiers(ColorId::Blue)) {
            if (!s->IsAlive() || s->GetStatus() != Status::ToCatapult) continue;
            const Vec3 p = s->transform().position();
            // the crowd: behind the board's end, round the catapult
            if (p.z > -7.0f || glm::length(Vec3(p.x - pivot.x, 0.0f, p.z - pivot.z)) > 4.5f) continue;
            ++waitingSeen;
            const Vec3 v = s->GetRigidbody()->velocity();
            const float speed = glm::length(Vec3(v.x, 0.0f, v.z));
            if (speed > fastest)
                fastest = speed,
                who = s->gameObject().name() + " (frame " + std::to_string(w.world.time().frameCount()) + ")";
            EXPECT_LT(std::fabs(p.x), 6.3f) << s->gameObject().name() << " is off the island";
            EXPECT_GT(p.y, -1.0f) << s->gameObject().name() << " is in the sea";
        }
    };
    // throws to the far corners of the near row, one after the other: the catapult swings through the line
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(w.Until(
            [&] {
                watch();
                return c.IsReadyToLaunch();
            },
            8.0f))
            << "throw " << i;
        const float side = i % 2 == 0 ? 4.0f : -4.0f;
        // a drag to the side and a release, watched frame by frame: the catapult turns as the marker goes
        const ff::Vec2 from(540, 1500), to = from + ThrowWorld::DragFor(side, 0.0f);
        auto feed = [&](ff::TouchPhase phase, ff::Vec2 p) {
            w.fw.input->InjectTouch(0, phase, ff::Vec2(p.x, float(ThrowWorld::HEIGHT) - p.y));
            watch();
            w.Frames(1);
        };
        feed(ff::TouchPhase::Began, from);
        for (int f = 1; f <= 4; ++f) feed(ff::TouchPhase::Moved, from + (to - from) * (float(f) / 4.0f));
        for (int f = 0; f < 12; ++f) feed(ff::TouchPhase::Stationary, to);
        feed(ff::TouchPhase::Ended, to);
        for (int f = 0; f < 90; ++f) {
            watch();
            w.Frames(1);
        }
    }
    EXPECT_GT(waitingSeen, 1000);
    EXPECT_LT(fastest, 5.0f) << who << " was thrown off by its catapult";
}
