// The stop clock in a match in play: the rise to height 4, the freeze of the other team for exactly 3 s of
// game time through the master's team pause, the hand's one turn, the vanishing, and two clocks sharing the
// one pause flag.

#include "ItemWorld.h"

#include "items/StopClock.h"
#include "launch/Catapult.h"
#include "launch/JumpTarget.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderComponent.h"

namespace fftest {
namespace {

using ff::Vec3;
using Flankfall::StopClock;

// Follows clocks from their release under a tile to their removal, reading the freeze from the
// master's pause flag and from what it holds: team time, animator speed, catapult, marker and a
// soldier in flight. A clock needs about 21 frames to rise, holds the pause for 180, then takes
// about 21 more to vanish, and the waits in these tests are chosen around those marks. Members of
// a team react one frame after the flag is set, so checks on them come a frame later than checks
// on the flag. Most tests use a bare world, while the catapults and markers need the whole scene.
struct ClockFixture : ::testing::Test {
    ItemWorld m;

    ff::Ref<StopClock> Spawn(ColorId owner, bool colour = true) {
        const Vec3 under = FlankfallMaster::GetTileLocation(2, 3) + Vec3(0, -2, 0);
        StopClock* clock = m.world.Instantiate("StopClock", under)->GetComponent<StopClock>();
        if (colour) clock->SetColorId(owner);
        return clock;
    }
    /// The hand's turn about its forward axis, in degrees 0..360.
    static float HandAngle(const StopClock& clock) {
        const ff::Quat q = clock.m_handObj->transform().localRotation();
        // For a turn about z alone, z and w are the sine and cosine of half the angle, so the
        // doubled arc tangent gives it back. A turn of -90 degrees has z = -0.707 and w = 0.707,
        // which gives -90 and is returned as 270; the same rotation with both signs flipped also
        // gives 270.
        const float a = glm::degrees(2.0f * std::atan2(q.z, q.w));
        return a < 0.0f ? a + 360.0f : a;
    }
};

TEST_F(ClockFixture, ABlueClockFreezesRedForThreeSecondsOfGameTimeWhileBluePlaysOn) {
    ff::Ref<StopClock> clock = Spawn(ColorId::Blue);
    std::vector<ff::RenderComponent*> hand;
    clock->m_handObj->GetComponentsInChildren(hand);
    ASSERT_FALSE(hand.empty());
    EXPECT_EQ(hand[0]->material().color(), clock->m_handColorTable[0]) << "the hand wears Blue";

    // Here -1 means not seen yet. Each mark is written once, at the first frame where the flag is
    // seen to change, so the differences between them are lengths in frames.
    int frame = 0, frozeAt = -1, releasedAt = -1;
    float angleAtHalf = -1.0f;
    bool blueRan = true, redHeld = true;
    while (clock && frame < 600) {
        m.world.Frame();
        ++frame;
        const bool paused = m.master->IsTeamPaused(ColorId::Red);
        if (paused && frozeAt < 0) {
            frozeAt = frame;
            EXPECT_NEAR(clock->transform().position().y, StopClock::RISE_HEIGHT, 1e-4f) << "up at its height";
        }
        if (!paused && frozeAt >= 0 && releasedAt < 0) releasedAt = frame;
        if (frozeAt >= 0 && releasedAt < 0 && frame > frozeAt) {
            // the team steps read the pause from the frame after it was set
            redHeld = redHeld && m.master->DeltaTime(ColorId::Red) == 0.0f;
            blueRan = blueRan && m.master->DeltaTime(ColorId::Blue) > 0.0f;
            // Ninety frames is half of the 180-frame freeze. Half a turn reads as 180 degrees
            // whichever way the hand goes, so this checks its pace and not its direction.
            if (frame == frozeAt + 90) angleAtHalf = HandAngle(*clock);
        }
    }
    EXPECT_FALSE(m.master->IsTeamPaused(ColorId::Blue));
    EXPECT_NEAR(float(frozeAt), 22.0f, 1.0f) << "frozen from the end of the 0.35 s rise";
    EXPECT_NEAR(float(releasedAt - frozeAt), 180.0f, 1.0f) << "3 s of game time";
    EXPECT_TRUE(redHeld);
    EXPECT_TRUE(blueRan);
    EXPECT_NEAR(angleAtHalf, 180.0f, 3.0f) << "half a turn at half time";
    EXPECT_NEAR(float(frame - releasedAt), 21.0f, 2.0f) << "spins and shrinks for 0.35 s, then goes";
    EXPECT_FALSE(clock);
}

TEST_F(ClockFixture, TwoClocksShareOnePauseAndTheFirstToFinishLiftsIt) {
    Spawn(ColorId::Blue);
    m.Seconds(1.0f);
    ff::Ref<StopClock> second = Spawn(ColorId::Blue);
    // Counted from the first release, the first clock freezes from about 0.35 s to 3.35 s and the
    // second from about 1.35 s to 4.35 s. This point is 3.3 s, just before the first one finishes.
    m.Seconds(2.3f);  // the first froze Red 0.35 s in and has 3 s of freeze in all
    EXPECT_TRUE(m.master->IsTeamPaused(ColorId::Red));
    EXPECT_TRUE(second->IsFreezing());
    // Now at 3.5 s: the first clock has cleared the shared flag while the second has most of a
    // second left to sweep.
    m.Seconds(0.2f);
    EXPECT_FALSE(m.master->IsTeamPaused(ColorId::Red)) << "the freeze ends 3 s after the first clock began it";
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsFreezing()) << "the second still sweeps";
    // At 4.5 s the second sweep is over too, and its closing spin ends at about 4.7 s, before the
    // last check at 5 s.
    m.Seconds(1.0f);
    EXPECT_FALSE(second->IsFreezing());
    EXPECT_FALSE(m.master->IsTeamPaused(ColorId::Red)) << "its release changes nothing";
    m.Seconds(0.5f);
    EXPECT_FALSE(second) << "and it vanishes";
}

TEST(StopClockInTheMatch, HoldsRedsSoldiersCatapultAndMarkerForThreeSecondsWhileBluePlaysOn) {
    ItemWorld m(true, ItemWorld::Scene::Whole);
    Flankfall::Catapult* redCatapult = m.master->GetCatapult(ColorId::Red);
    Flankfall::Catapult* blueCatapult = m.master->GetCatapult(ColorId::Blue);
    ASSERT_TRUE(redCatapult && blueCatapult && m.master->GetJumpTarget(ColorId::Red));
    // An empty list would make `held` return true without looking at a soldier, so Red must have
    // some for the later check to mean anything.
    ASSERT_FALSE(m.master->GetSoldierList(ColorId::Red).empty());
    auto held = [&](ColorId team) {
        bool all = true;
        for (const auto& s : m.master->GetSoldierList(team)) {
            if (s) all = all && s->GetAnimator()->speed() == 0.0f;
        }
        return all;
    };

    ff::Ref<StopClock> clock =
        m.Release<StopClock>(Treasure::StopTimer, FlankfallMaster::GetTileLocation(2, 3) + Vec3(0, -2, 0), ColorId::Blue);
    ASSERT_TRUE(clock);
    clock->SetColorId(ColorId::Blue);
    int frame = 0;
    while (!m.master->IsTeamPaused(ColorId::Red) && frame < 60) {
        m.world.Frame();
        ++frame;
    }
    m.Frames(1);
    EXPECT_NE(redCatapult->electricShock(), nullptr) << "Red's catapult shows the shock";
    EXPECT_EQ(blueCatapult->electricShock(), nullptr);
    EXPECT_TRUE(m.master->GetJumpTarget(ColorId::Red)->isPaused());
    EXPECT_FALSE(m.master->GetJumpTarget(ColorId::Blue)->isPaused());
    EXPECT_TRUE(held(ColorId::Red));
    EXPECT_FALSE(m.master->GetSoldierList(ColorId::Blue).empty());
    for (const auto& s : m.master->GetSoldierList(ColorId::Blue)) EXPECT_EQ(s->GetAnimator()->speed(), 1.0f);

    // With the frame above this makes 175 frames since the pause was seen, short of 180; the next
    // wait adds 9 and reaches 184, past the end.
    m.Seconds(2.9f);
    EXPECT_TRUE(m.master->IsTeamPaused(ColorId::Red)) << "still within its 3 s";
    EXPECT_NE(redCatapult->electricShock(), nullptr);
    m.Seconds(0.15f);
    EXPECT_FALSE(m.master->IsTeamPaused(ColorId::Red));
    EXPECT_EQ(redCatapult->electricShock(), nullptr);
    EXPECT_FALSE(m.master->GetJumpTarget(ColorId::Red)->isPaused());
    for (const auto& s : m.master->GetSoldierList(ColorId::Red)) EXPECT_EQ(s->GetAnimator()->speed(), 1.0f);
}

TEST_F(ClockFixture, AFlyingSoldierHangsInTheAirAndFliesOnWithItsVelocity) {
    Flankfall::Soldier& soldier = m.AddSoldier(ColorId::Red, FlankfallMaster::GetTileLocation(2, 6));
    m.Seconds(0.5f);
    Spawn(ColorId::Blue);
    // The clock needs about 22 frames to freeze Red, so launching after 8 leaves some 14 frames
    // for the soldier to be well into its flight when the pause comes.
    m.Frames(8);
    soldier.LaunchFromCatapult(FlankfallMaster::GetTileLocation(2, 0));
    Vec3 before(0.0f);
    while (!m.master->IsTeamPaused(ColorId::Red)) {
        // Read ahead of every step, so after the loop it holds the velocity the soldier had going
        // into the frame that set the pause.
        before = soldier.GetRigidbody()->velocity();
        m.world.Frame();
    }
    ASSERT_EQ(soldier.GetStatus(), Flankfall::Soldier::Status::FlyAway);
    ASSERT_GT(glm::length(before), 1.0f);
    m.Frames(1);
    const Vec3 hung = soldier.transform().position();
    m.Seconds(2.5f);
    EXPECT_LT(glm::length(soldier.transform().position() - hung), 0.05f) << "held in the air";
    while (m.master->IsTeamPaused(ColorId::Red)) m.world.Frame();
    m.Frames(1);
    const Vec3 after = soldier.GetRigidbody()->velocity();
    EXPECT_NEAR(after.x, before.x, 0.3f);
    EXPECT_NEAR(after.z, before.z, 0.3f);
    // The vertical margin is twice the sideways one, leaving room for gravity in the free steps
    // between the two readings.
    EXPECT_NEAR(after.y, before.y, 0.6f) << "flies on as it flew";
    m.Frames(10);
    EXPECT_GT(glm::length(soldier.transform().position() - hung), 0.5f);
}

TEST(StopClockOwner, FreezesTheOtherTeamAndBlueWhenItsColourWasNeverSet) {
    struct Case {
        ColorId owner;
        bool coloured;
        ColorId frozen;
    };
    for (const Case c : {Case{ColorId::Blue, true, ColorId::Red}, Case{ColorId::Red, true, ColorId::Blue},
                         Case{ColorId::Neutral, false, ColorId::Blue}}) {
        // A fresh match for each case keeps one clock's pause from showing up in the next.
        ItemWorld m;
        const Vec3 under = FlankfallMaster::GetTileLocation(0, 0) + Vec3(0, -2, 0);
        StopClock* clock = m.world.Instantiate("StopClock", under)->GetComponent<StopClock>();
        if (c.coloured) clock->SetColorId(c.owner);
        // One second lies after the rise and well inside the 3 s freeze.
        m.Seconds(1.0f);
        EXPECT_TRUE(m.master->IsTeamPaused(c.frozen)) << Flankfall::ToString(c.owner);
        EXPECT_FALSE(m.master->IsTeamPaused(Flankfall::Opponent(c.frozen))) << Flankfall::ToString(c.owner);
    }
}

}  // namespace
}  // namespace fftest
