// The soldier's core in a real world: serial names, the status machine's re-entrancy, the look-at, the
// landing-pose flag, the abyss, and the calls that must leave a soldier alone.
#include "SoldierWorld.h"

#include "launch/Catapult.h"
#include "match/Ids.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "units/AttackId.h"
#include "units/CollisionCounterForBattle.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace fftest {
namespace {

// The number is padded to at least four digits, so 7 gives "Soldier_Neutral_0007", and a longer
// number is printed whole. 32 characters hold the prefix of 16 with any int.
std::string SerialName(int serial) {
    char text[32];
    std::snprintf(text, sizeof text, "Soldier_Neutral_%04d", serial);
    return text;
}

// Heading in degrees: 0 along +z, 90 along +x. The result jumps between 180 and -180, so a
// difference of two headings has to be wrapped before it is compared.
float Yaw(const Soldier& s) {
    const ff::Vec3 f = s.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

/// A world with a Blue catapult at (0, 0, -9) whose waiting place is 2 units behind it, at (0, 0, -11).
struct CatapultWorld : SoldierWorld {
    Flankfall::Catapult* catapult = nullptr;
    CatapultWorld() {
        ff::GameObject& o = world.CreateObject("Catapult");
        o.transform().SetPosition({0.0f, 0.0f, -9.0f});
        catapult = &o.AddComponent<Flankfall::Catapult>();
        // The master's own lifecycle is off in these tests, so the catapult is entered by hand.
        // Slot 0 is Blue's.
        master->m_catapults[0] = catapult;
        world.Frame();
    }
};

TEST(SoldierCore, SerialNamesCountOnAcrossMatchesAndCarryTheNeutralColour) {
    int first = 0;
    {
        SoldierWorld match;
        Soldier* a = match.Spawn(ColorId::Blue, {0, 0, -11});
        Soldier* b = match.Spawn(ColorId::Red, {0, 0, 11});
        // The counter runs on through the whole test process, so the expected names are taken
        // relative to it. After two spawns the last id is b's, and a's is one less.
        first = Soldier::LastLocalId() - 1;
        EXPECT_EQ(a->gameObject().name(), SerialName(first));
        EXPECT_EQ(b->gameObject().name(), SerialName(first + 1));
    }
    SoldierWorld next;  // the next match: a fresh scene, the counter goes on
    Soldier* c = next.Spawn(ColorId::Red, {0, 0, 11});
    EXPECT_EQ(c->gameObject().name(), SerialName(first + 2));
}

TEST(SoldierCore, AFirstStepThatSwitchesAgainLeavesOnlyTheFinalRoutine) {
    SoldierWorld w;
    // Red gets three frames to become active, so it already stands within Blue's reach when Blue
    // wakes up.
    Soldier* red = w.Spawn(ColorId::Red, {0.6f, 0.0f, -11.0f});
    w.Frames(3);
    // the Blue soldier's battle sensor lists the enemy before its first status starts
    Soldier* blue = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
    w.Frames(1);
    ASSERT_TRUE(red->IsAlive());
    EXPECT_EQ(blue->GetStatus(), Status::Fight);
    EXPECT_TRUE(blue->GetUpdateCoroutine().IsRunning());
    // The routines are counted a frame after the switch, and again 30 frames later, so a leftover
    // of the first status would show up beside the fight.
    w.Frames(1);
    EXPECT_EQ(blue->RunningStatusRoutineCount(), 1);
    w.Frames(30);
    EXPECT_EQ(blue->RunningStatusRoutineCount(), 1);
    const ff::AnimatorStateInfo state = blue->GetAnimator()->GetCurrentStateInfo();
    // Which of the three blows plays at this moment does not matter to the test.
    EXPECT_TRUE(state.IsName("Fight Punch") || state.IsName("Fight Kick") || state.IsName("Fight Uppercut"))
        << "the fight clips play";
}

TEST(SoldierCore, AnEnemyArrivingBetweenSteeringUpdatesStartsTheFightThatFrame) {
    SoldierWorld w;
    Soldier* blue = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
    w.Frames(3);  // a steering update came with the first step; the next is 0.1 s away
    ASSERT_EQ(blue->GetStatus(), Status::ToCatapult);
    w.Spawn(ColorId::Red, {0.8f, 0.0f, -11.0f});
    // One frame is about 0.017 s, far less than the 0.1 s to the next steering update, so a fight
    // seen now cannot have waited for that update.
    w.Frames(1);
    // Checking the sensor first tells a missed trigger apart from a status that failed to react to
    // it.
    ASSERT_EQ(blue->m_collBattleCounter->GetCount(), 1);
    EXPECT_EQ(blue->GetStatus(), Status::Fight);
}

TEST(SoldierCore, SwitchingToTheCurrentStatusChangesNothing) {
    SoldierWorld w;
    Soldier* s = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
    w.Frames(2);
    ASSERT_EQ(s->GetStatus(), Status::ToCatapult);
    // A restarted walk would show the same status and the same routine count. Only the handle of
    // the old routine reveals that it was replaced.
    const ff::RoutineHandle walking = s->GetUpdateCoroutine();
    ff::Transform& body = s->m_bodyRootTr->transform();
    // The 30 degree turn is a marker: a real status switch would straighten it away.
    const ff::Quat tilted = ff::AngleAxis(30.0f, {0, 1, 0});
    body.SetLocalRotation(tilted);

    s->ComeBackToCatapult();
    // 15 frames are 0.25 s, longer than the 0.15 s that straightening takes, so an unwanted one
    // would have finished by now.
    w.Frames(15);
    EXPECT_TRUE(walking.IsRunning()) << "the walk goes on";
    EXPECT_EQ(s->RunningStatusRoutineCount(), 1);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // this close to 1 allows a difference of about 0.16 degrees.
    EXPECT_GT(std::fabs(glm::dot(body.localRotation(), tilted)), 1.0f - 1e-6f) << "no straightening either";

    // a real switch straightens the body within 0.15 s
    ff::GameObject& cup = w.world.CreateObject("Spoon");
    cup.transform().SetPosition({0.0f, 1.0f, -9.0f});
    ASSERT_TRUE(s->RideOnSpoon(cup.transform(), nullptr));
    EXPECT_FALSE(walking.IsRunning());
    // 10 frames are about 0.167 s, just past the 0.15 s of straightening.
    w.Frames(10);
    EXPECT_GT(std::fabs(glm::dot(body.localRotation(), ff::Quat(1, 0, 0, 0))), 1.0f - 1e-6f);
}

TEST(SoldierCore, ThoseNotOnTheBoardDoNotDanceAndTheDeadAreNotThrown) {
    SoldierWorld w;
    Soldier* s = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
    w.Frames(2);
    ff::GameObject& cup = w.world.CreateObject("Spoon");
    cup.transform().SetPosition({0.0f, 1.0f, -9.0f});
    ASSERT_TRUE(s->RideOnSpoon(cup.transform(), nullptr));
    s->WinnerDance();
    EXPECT_EQ(s->GetStatus(), Status::RideOnSpoon);
    w.Frames(20);

    s->PutDamage(Flankfall::BOMB_BLAST_ATTACK_ID, 100.0f, {0, 0, 1}, 0.0f, nullptr);
    // The calls below prove something only for a soldier that is really dead, so the test stops
    // here if the blow did not kill.
    ASSERT_EQ(s->GetStatus(), Status::Dead);
    s->LaunchFromCatapult(FlankfallMaster::GetTileLocation(2, 3));
    EXPECT_EQ(s->GetStatus(), Status::Dead) << "a corpse on the spoon stays where it is";
    s->ComeBackToCatapult();
    s->WinnerDance();
    EXPECT_EQ(s->GetStatus(), Status::Dead);
}

TEST(SoldierCore, ARiderSentBackToItsCatapultDropsFromTheSpoon) {
    SoldierWorld w;
    Soldier* s = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
    w.Frames(2);
    ff::GameObject& cup = w.world.CreateObject("Spoon");
    // The spoon hangs at height 1.5 to leave the rider a drop once it is released.
    cup.transform().SetPosition({0.0f, 1.5f, -9.0f});
    ASSERT_TRUE(s->RideOnSpoon(cup.transform(), nullptr));
    w.Seconds(0.5f);
    ASSERT_TRUE(s->IsReadyOnSpoon());
    s->ChangeSides(ColorId::Red);  // a coin reached the rider
    EXPECT_EQ(s->GetStatus(), Status::ToCatapult);
    // While kinematic, the body would not fall under gravity, so the flag must be cleared before
    // the landing below can happen.
    EXPECT_FALSE(s->GetRigidbody()->isKinematic());
    EXPECT_TRUE(w.Until([&] { return s->IsOnGround(); }, 120)) << "it falls to the ground";
}

TEST(SoldierCore, TheLookAtTurns540DegreesPerSecondOfTeamTime) {
    CatapultWorld w;
    // one unit in front of the waiting place, facing away from it: it turns on the spot (walk speed 0)
    Soldier* s = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -12.0f});
    // Turned to face -z while its target lies towards +z, the soldier has a full half turn ahead,
    // enough for several frames at the constant rate.
    s->transform().SetRotation(ff::AngleAxis(180.0f, {0, 1, 0}));
    w.Frames(1);
    w.Frames(1);
    const float a = Yaw(*s);
    w.Frames(1);
    // 540 / 60 is 9 degrees a frame. The remainder wraps the difference: from 179 to -172 the
    // plain subtraction gives -351, which becomes 9.
    EXPECT_NEAR(std::fabs(std::remainder(Yaw(*s) - a, 360.0f)), 9.0f, 0.01f) << "540 deg/s at 60 frames/s";

    w.master->SetTeamColorPause(ColorId::Blue, true);
    w.Frames(1);
    const float held = Yaw(*s);
    w.Frames(10);
    EXPECT_EQ(Yaw(*s), held) << "a paused team does not turn";
    w.master->SetTeamColorPause(ColorId::Blue, false);
    // A half turn takes 180 / 9 = 20 frames, so 40 leave ample time to finish it.
    w.Frames(40);
    EXPECT_NEAR(Yaw(*s), 0.0f, 0.5f) << "facing the waiting place at -11";
}

TEST(SoldierCore, WalkSpeedIsFullFrom3UnitsAndRampsDownToNothingWithin1) {
    // Pairs of distance and expected speed. Between 1 and 3 units the speed is (distance - 1) / 2,
    // so 2.5 gives 0.75; outside that range it is held at 0 or 1.
    const std::pair<float, float> cases[] = {{0.5f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.5f}, {2.5f, 0.75f}, {3.0f, 1.0f}, {6.0f, 1.0f}};
    for (auto [distance, speed] : cases) {
        // Each distance gets a fresh world, so the value read is that of a soldier's first step,
        // before it has walked any closer.
        CatapultWorld w;
        // behind the catapult's line, so the target is the waiting place at once
        Soldier* s = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f - distance});
        w.Frames(1);
        EXPECT_NEAR(s->GetAnimator()->GetFloat(Flankfall::Ids().ANIM_PARAM_WALK_SPEED), speed, 1e-4f) << distance;
    }
}

TEST(SoldierCore, ASoldierWalksFirstBesideTheCatapultOnItsOwnHalf) {
    for (float x : {-3.0f, 3.0f}) {
        CatapultWorld w;
        Soldier* s = w.Spawn(ColorId::Blue, {x, 0.25f, 0.0f});
        w.Frames(60);
        // The point lies on the soldier's own side of the catapult at x = 0. From x = -3 it is -2
        // - 1.8 = -3.8, and from x = 3 it is 3.8.
        const ff::Vec3 first((x < 0 ? -2.0f : 2.0f) + 0.6f * x, 0.0f, -10.0f);
        const ff::Vec3 p = s->transform().position();
        const ff::Vec3 to = glm::normalize(ff::Vec3(first.x - p.x, 0.0f, first.z - p.z));
        // The dot product of two unit vectors is the cosine of the angle between them, so the
        // heading may be off by less than 4 degrees.
        EXPECT_GT(glm::dot(s->transform().forward(), to), std::cos(glm::radians(4.0f))) << x;
        EXPECT_LT(p.z, -1.0f) << "the walk carries it towards the catapult";
        EXPECT_TRUE(s->GetAnimator()->GetCurrentStateInfo().IsName("Walk"));
    }
}

TEST(SoldierCore, TheLandingPoseFlagSeesTheGroundComingButNotATile) {
    // a tile-born soldier rises to height 2 and drops: once over open ground, once over a tile alone
    for (const bool overTile : {false, true}) {
        SoldierWorld w;
        // Without the slab the tile is the only thing below, so a flag seen in the air could come
        // from nothing else.
        if (overTile) w.world.Destroy(w.world.Find("Ground"));
        const ff::Vec3 from = overTile ? FlankfallMaster::GetTileLocation(2, 3) : ff::Vec3(0.0f, 0.0f, -12.0f);
        Soldier* s = w.Spawn(ColorId::Blue, from, true);
        const int falling = Flankfall::Ids().ANIM_PARAM_IS_FALLING;
        bool seenBeforeTouch = false;
        bool seenInAir = false;
        w.Frames(1);
        // The frame limit ends the loop if the birth never completes; the status check after it
        // then fails.
        while (s->GetStatus() == Status::BornFromTile && w.world.time().frameCount() < 400) {
            w.Frames(1);
            // Only free fall counts: frames in which the body is still kinematic or already stands
            // are left out.
            if (s->GetRigidbody()->isKinematic() || s->IsOnGround()) continue;
            const bool flag = s->GetAnimator()->GetBool(falling);
            (flag ? seenBeforeTouch : seenInAir) = true;
            // The distance the soldier would fall at its present speed during the landing clip: at
            // 3 units/s and 0.267 s it is 0.8 units.
            const float reach = std::fabs(s->GetRigidbody()->velocity().y) * Soldier::LANDING_ANIMATION_LENGTH;
            if (flag) {
                EXPECT_LE(s->transform().position().y, reach + 0.01f) << "only within 0.267 s of the ground";
            }
        }
        EXPECT_EQ(s->GetStatus(), Status::ToCatapult);
        // Shows that the loop really sampled free fall with the flag off, so the flag was not
        // simply on all the way down.
        EXPECT_TRUE(seenInAir);
        EXPECT_EQ(seenBeforeTouch, !overTile) << (overTile ? "over a tile" : "over the ground");
        w.Frames(1);
        EXPECT_TRUE(s->GetAnimator()->GetBool(falling)) << "standing counts as landed";
    }
}

TEST(SoldierCore, FallingBelowMinus10IsReportedAndRemovedInThatFrame) {
    SoldierWorld w;
    Soldier* s = w.Spawn(ColorId::Red, {30.0f, 0.0f, 0.0f});  // beside the island: nothing below
    ff::Ref<Soldier> ref(s);
    // Spawn does not enter the soldier in the master's list, so the test does, to have something
    // for the death report to remove.
    w.master->GetSoldierList(ColorId::Red).push_back(s);
    int frames = 0;
    // An object marked as destroyed can still be reached through the reference until the next
    // frame, so both conditions are checked.
    while (ref && !ref->gameObject().destroyed() && frames < 200) {
        w.Frames(1);
        ++frames;
        if (ref && !ref->gameObject().destroyed()) {
            EXPECT_GE(ref->transform().position().y, Soldier::ABYSS_HEIGHT) << "a soldier below -10 outlives its frame";
        }
    }
    EXPECT_LT(frames, 200);
    // reported as a death: the master's team list no longer holds it
    EXPECT_TRUE(w.master->GetSoldierList(ColorId::Red).empty());
    // The mark was set during the last frame; one more lets the object go, and the reference then
    // reads null.
    w.Frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace fftest
