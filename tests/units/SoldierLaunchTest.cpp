// The soldier's way onto the board in a real world: the walk towards the catapult, the spoon jump, the
// flight, the touchdown, the claim on the aimed cell only, the hop, and the spring out of a tile.
#include "SoldierWorld.h"

#include "platform/animation/Animator.h"
#include "match/Ids.h"
#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fftest {
namespace {

// Height of a tile's upper face above the location the master gives for its cell; throws are aimed
// at that face.
constexpr float TILE_TOP = 0.22f;

ff::Vec3 CellTop(int x, int z) { return FlankfallMaster::GetTileLocation(x, z) + ff::Vec3(0, TILE_TOP, 0); }

// Speed or distance over the ground, with height left out: (3, 7, 4) gives 5.
float Horizontal(ff::Vec3 v) { return std::hypot(v.x, v.z); }

/// Records the soldier's velocity in each frame's per-frame step, after physics and before the routines.
struct VelocityProbe : ff::Component {
    ff::Ref<Soldier> soldier;
    // Overwritten every frame. Once a loop stops at the touchdown, it still holds the velocity
    // that frame had before the soldier's routine cut it.
    ff::Vec3 beforeRoutines{0.0f};
    void Update() override {
        if (Soldier* s = soldier.get()) beforeRoutines = s->GetRigidbody()->velocity();
    }
};

struct LaunchTest : ::testing::Test {
    SoldierWorld w;
    // Null until Seated() has run; tests that build their own cup leave it unused.
    ff::GameObject* spoon = nullptr;

    /// A Blue soldier standing behind the board, seated on a spoon 1.2 above the ground at z = -9.
    Soldier* Seated() {
        Soldier* s = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
        w.Frames(2);
        spoon = &w.world.CreateObject("Spoon");
        spoon->transform().SetPosition({0.0f, 1.2f, -9.0f});
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function that returns
        // void.
        EXPECT_TRUE(s->RideOnSpoon(spoon->transform(), nullptr));
        // The jump takes 18 frames, so 60 is a generous limit. The result of Until is not looked
        // at here, so a soldier that never sits down shows up in the caller's checks.
        w.Until([&] { return s->IsReadyOnSpoon(); }, 60);
        return s;
    }
};

TEST_F(LaunchTest, TheSpoonJumpArcs25UnitsHighAndTakes03SecondsOfTeamTime) {
    Soldier* s = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
    w.Frames(2);
    ff::GameObject& cup = w.world.CreateObject("Spoon");
    cup.transform().SetPosition({0.0f, 1.0f, -9.0f});
    const ff::Vec3 start = s->transform().position();
    ASSERT_TRUE(s->RideOnSpoon(cup.transform(), nullptr));
    EXPECT_FALSE(s->RideOnSpoon(cup.transform(), nullptr)) << "only a walking soldier takes the spoon";
    EXPECT_TRUE(s->GetRigidbody()->isKinematic());

    float peakAboveLine = 0.0f;
    int frames = 0;
    while (!s->IsReadyOnSpoon() && frames < 60) {
        w.Frames(1);
        ++frames;
        const ff::Vec3 p = s->transform().position();
        // Share of the way covered, measured along z from -11 to -9: at z = -10 it is 0.5. The
        // next line subtracts the straight line from the start to the cup at that share, so the
        // peak is the height of the arc alone and not the climb to the cup.
        const float k = std::clamp((start.z - p.z) / (start.z - (-9.0f)), 0.0f, 1.0f);
        peakAboveLine = std::max(peakAboveLine, p.y - (start.y + (1.0f - start.y) * k));
    }
    // Counted in frames and not in seconds, so a single extra or missing step fails the test.
    EXPECT_EQ(frames, 18) << "0.3 s at 60 frames per second";
    EXPECT_NEAR(peakAboveLine, 2.5f, 0.02f);
    EXPECT_NEAR(glm::distance(s->transform().position(), cup.transform().position()), 0.0f, 1e-4f);

    // it rides the spoon wherever the arm takes it
    cup.transform().SetPosition({0.5f, 2.0f, -9.5f});
    w.Frames(1);
    EXPECT_NEAR(glm::distance(s->transform().position(), cup.transform().position()), 0.0f, 1e-4f);
}

TEST_F(LaunchTest, APausedTeamStandsStillInMidArc) {
    Soldier* s = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
    w.Frames(2);
    ff::GameObject& cup = w.world.CreateObject("Spoon");
    cup.transform().SetPosition({0.0f, 1.0f, -9.0f});
    ASSERT_TRUE(s->RideOnSpoon(cup.transform(), nullptr));
    // A third of the 18-frame jump, which leaves the soldier well up in the arc.
    w.Frames(6);
    w.master->SetTeamColorPause(ColorId::Blue, true);
    // One frame for the pause to take hold before the position is noted; after that it must not
    // change at all, hence the exact comparison.
    w.Frames(1);
    const ff::Vec3 held = s->transform().position();
    w.Frames(30);
    EXPECT_EQ(s->transform().position(), held);
    EXPECT_FALSE(s->IsReadyOnSpoon());
    w.master->SetTeamColorPause(ColorId::Blue, false);
    // 12 frames of the jump are left after the first 6, and two more give slack. Had the 30 paused
    // frames counted, the soldier would already have been seated before this.
    w.Frames(14);
    EXPECT_TRUE(s->IsReadyOnSpoon());
}

TEST_F(LaunchTest, TheThrowFliesAt9UnitsPerSecondAndTouchesDownAfterDistanceOver9) {
    Soldier* s = Seated();
    const ff::Vec3 target = CellTop(3, 4);
    const ff::Vec3 start = spoon->transform().position();
    // The probe is needed because velocity() read after a frame already includes what the
    // soldier's routine did to it.
    auto& probe = w.world.CreateObject("Probe").AddComponent<VelocityProbe>();
    probe.soldier = s;

    s->LaunchFromCatapult(target);
    EXPECT_EQ(s->GetStatus(), Status::FlyAway);
    EXPECT_FALSE(s->GetRigidbody()->isKinematic());
    // The throw fixes the speed over the ground and not the flight time, so a cell farther away
    // takes longer: 9 units take 1 s, 4.5 units half of that.
    EXPECT_NEAR(Horizontal(s->GetRigidbody()->velocity()), 9.0f, 1e-3f);

    int frames = 0;
    // Ends in the very frame the ground is felt, which the comparison with the probe relies on.
    // The 300 frames, 5 s, stop it if the soldier never lands.
    while (!s->IsOnGround() && frames < 300) {
        w.Frames(1);
        ++frames;
        if (s->GetRigidbody()->velocity().y > 0.0f) {
            EXPECT_FALSE(s->GetAnimator()->GetBool(Flankfall::Ids().ANIM_PARAM_IS_FALLING)) << "no landing pose on the way up";
        }
        if (frames == 30) {
            EXPECT_NEAR(Horizontal(s->GetRigidbody()->velocity()), 9.0f, 0.01f) << "no drag in the air";
        }
    }
    const float flight = Horizontal(target - start) / 9.0f;
    // A tolerance of 0.05 s is three frames.
    EXPECT_NEAR(float(frames) / 60.0f, flight, 0.05f);
    // the frame the ground is felt, the routine keeps a fifth of the horizontal speed
    const ff::Vec3 before = probe.beforeRoutines;
    const ff::Vec3 after = s->GetRigidbody()->velocity();
    EXPECT_NEAR(after.x, 0.2f * before.x, 1e-3f);
    EXPECT_NEAR(after.z, 0.2f * before.z, 1e-3f);
    // Only the horizontal parts are scaled; the fall speed passes through unchanged, hence the
    // exact comparison.
    EXPECT_EQ(after.y, before.y);
    EXPECT_LT(glm::distance(ff::Vec2(s->transform().position().x, s->transform().position().z), ff::Vec2(target.x, target.z)), 0.35f);
}

}  // namespace
}  // namespace fftest

namespace fftest {
namespace {

TEST_F(LaunchTest, AFlyingBodyHangsWhilePausedAndGoesOnWithItsOwnVelocity) {
    Soldier* s = Seated();
    s->LaunchFromCatapult(CellTop(2, 5));
    w.Frames(20);
    ff::Rigidbody* body = s->GetRigidbody();
    // Noted before the pause, to be compared once it is lifted.
    const ff::Vec3 velocity = body->velocity();
    // Two switches are thrown: the soldier's own pause and the one for its whole team. Both are
    // lifted again below.
    s->SetGamePause(true);
    w.master->SetTeamColorPause(ColorId::Blue, true);
    w.Frames(1);
    const ff::Vec3 held = s->transform().position();
    w.Frames(40);
    EXPECT_LT(glm::distance(s->transform().position(), held), 1e-4f) << "hangs in the air";
    EXPECT_EQ(s->GetAnimator()->speed(), 0.0f);
    s->SetGamePause(false);
    w.master->SetTeamColorPause(ColorId::Blue, false);
    // Checked before another frame runs, so lifting the pause must itself give the velocity back,
    // and exactly.
    EXPECT_EQ(body->velocity(), velocity);
    EXPECT_EQ(s->GetAnimator()->speed(), 1.0f);
    w.Frames(1);
    // At 9 units per second one frame covers 0.15, so more than 0.1 means full speed at once, not
    // a fresh start from rest.
    EXPECT_GT(glm::distance(s->transform().position(), held), 0.1f);
}

TEST_F(LaunchTest, ATileBornSoldierRisesTo2In035SecondsThenWalksOnlyOnceItStands) {
    // Starts 2 units below the cell. The last argument picks the birth from a tile, which the
    // status check after the first frame confirms.
    Soldier* s = w.Spawn(ColorId::Red, FlankfallMaster::GetTileLocation(2, 3) + ff::Vec3(0, -2.0f, 0), true);
    w.Frames(1);
    ASSERT_EQ(s->GetStatus(), Status::BornFromTile);
    EXPECT_TRUE(s->GetRigidbody()->isKinematic());
    float previous = s->transform().position().y;
    float firstStep = -1.0f;
    for (int i = 0; i < 21; ++i) {
        w.Frames(1);
        const float y = s->transform().position().y;
        // The rise may slow down but never dips.
        EXPECT_GE(y, previous) << "frame " << i;
        if (i == 0) firstStep = y - previous;
        previous = y;
    }
    // 0.35 s at 60 frames per second is 21 frames, the length of the loop above.
    EXPECT_NEAR(previous, 2.0f, 1e-4f) << "21 frames = 0.35 s";
    EXPECT_GT(firstStep, 0.1f) << "the rise starts fast";
    EXPECT_EQ(s->GetStatus(), Status::BornFromTile);
    // One frame after the top the body is handed back to physics and drops from height 2.
    w.Frames(1);
    EXPECT_FALSE(s->GetRigidbody()->isKinematic());
    // Reaching the top does not end the birth: the status changes once the soldier stands, so it
    // has to fall to the ground first, within 2 s.
    EXPECT_TRUE(w.Until([&] { return s->GetStatus() != Status::BornFromTile; }, 120));
    EXPECT_EQ(s->GetStatus(), Status::ToCatapult);
    EXPECT_TRUE(s->IsOnGround());
    EXPECT_LT(s->transform().position().y, 0.5f);
}

}  // namespace
}  // namespace fftest

namespace fftest {
namespace {

TEST(SoldierLanding, ALandingClaimsOnlyTheAimedCellAndNotOneItsSideOwns) {
    // One throw each: where it is aimed, what is set up beforehand, and whether the landing may
    // take the cell.
    struct Case {
        const char* what;
        ff::Vec3 target;
        bool ownedAlready;
        bool wallBefore;  // bounces the soldier back onto the cell in front
        bool claims;
    };
    const Case cases[] = {
        {"a neutral cell", CellTop(3, 4), false, false, true},
        {"a cell Blue owns", CellTop(3, 4), true, false, false},
        {"a point beside the board", {7.0f, 0.0f, 0.0f}, false, false, false},
        {"a bounce onto the cell in front", CellTop(3, 4), false, true, false},
    };
    for (const Case& c : cases) {
        // A new world for every case, so no tile colour, wall or soldier carries over to the next.
        SoldierWorld fresh;
        if (c.ownedAlready) fresh.master->ReverseTileOne(ColorId::Blue, 3, 4, {1, 0, 0});
        if (c.wallBefore) {
            ff::GameObject& wall = fresh.world.CreateObject("Wall");
            // A thin wall across the flight path, 3 wide and 3 high, which stops the soldier short
            // of the aimed cell.
            wall.transform().SetPosition({2.0f, 1.5f, 0.8f});
            wall.AddComponent<ff::BoxCollider>().SetSize({3.0f, 3.0f, 0.1f});
        }
        Soldier* s = fresh.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
        fresh.Frames(2);
        ff::GameObject& cup = fresh.world.CreateObject("Spoon");
        cup.transform().SetPosition({0.0f, 1.2f, -9.0f});
        ASSERT_TRUE(s->RideOnSpoon(cup.transform(), nullptr));
        // Longer than the 0.3 s jump, so the soldier sits on the spoon before the throw.
        fresh.Seconds(0.4f);
        s->LaunchFromCatapult(c.target);
        // Waits for either outcome. A soldier that claims a cell keeps the status FlyAway during
        // its hop, so its landing shows in the protecting tile; one that claims nothing shows it
        // by leaving FlyAway.
        ASSERT_TRUE(fresh.Until([&] { return s->GetStatus() != Status::FlyAway || s->GetProtectingTile(); }, 200)) << c.what;
        if (!c.claims) {
            EXPECT_EQ(s->GetStatus(), Status::ToCatapult) << c.what;
            EXPECT_EQ(s->GetProtectingTile(), nullptr) << c.what;
            // The aimed cell keeps the colour it had before the throw. The next check covers the
            // cell in front, where the bounce ends: coming down there by accident must not claim
            // it either.
            EXPECT_EQ(fresh.master->GetTileColor({3, 4}), c.ownedAlready ? ColorId::Blue : ColorId::Neutral) << c.what;
            EXPECT_EQ(fresh.master->GetTileColor({3, 3}), ColorId::Neutral) << c.what;
            continue;
        }
        // the cell is the thrower's the moment it lands; then the 0.65 s hop, 1.5 high, and the guard
        EXPECT_EQ(fresh.master->GetTileColor({3, 4}), ColorId::Blue);
        // Cells are indexed by x and then z, like the arguments of CellTop.
        Flankfall::Tile* tile = fresh.master->GetTileCell()[3][4].m_tile.get();
        EXPECT_EQ(s->GetProtectingTile(), tile);
        // it passes through the tile turning under it for one second
        ff::Collider& slab = *tile->gameObject().GetComponent<ff::Collider>();
        ff::Collider& capsule = *s->GetCapsuleCollider();
        EXPECT_TRUE(fresh.physics.IsIgnoringCollision(capsule, slab));
        // the hop's first step ran in the landing frame
        const float base = s->transform().position().y - 1.5f * std::sin(3.14159265f * (1.0f / 60.0f) / 0.65f);
        float peak = 0.0f;
        int frames = 0;
        while (s->GetStatus() == Status::FlyAway && frames < 100) {
            fresh.Frames(1);
            ++frames;
            peak = std::max(peak, s->transform().position().y - base);
        }
        EXPECT_EQ(s->GetStatus(), Status::GuardTheTile);
        // 0.65 * 60 = 39 frames, give or take one.
        EXPECT_NEAR(float(frames), 39.0f, 1.0f) << "0.65 s";
        EXPECT_NEAR(peak, 1.5f, 0.01f);
        // nothing holds it while it passes through, yet the guard does not sink into its tile
        float lowest = s->transform().position().y;
        // The hop's 39 frames and these 19 make 58 of the 60 for which the tile is passed through,
        // so the collision is still ignored afterwards; the two frames after that reach the full
        // second.
        for (int i = 0; i < 19; ++i) {
            fresh.Frames(1);
            lowest = std::min(lowest, s->transform().position().y);
        }
        EXPECT_NEAR(lowest, base, 0.02f) << "the guard stays on its tile while passing through it";
        EXPECT_TRUE(fresh.physics.IsIgnoringCollision(capsule, slab));
        fresh.Frames(2);
        EXPECT_FALSE(fresh.physics.IsIgnoringCollision(capsule, slab)) << "after 1 s the tile holds it again";
        fresh.Seconds(0.6f);
        EXPECT_TRUE(s->GetAnimator()->GetCurrentStateInfo().IsName("Pray")) << "a guard kneels and prays";
    }
}

TEST_F(LaunchTest, AnEnemyAheadStartsTheFlyingKickAndTheClaimWaitsForTheGround) {
    Soldier* s = Seated();
    Soldier* red = w.Spawn(ColorId::Red, CellTop(2, 4));
    // One frame for the red soldier to take its place before it is frozen.
    w.Frames(1);
    // Kinematic, so it neither walks off nor gets pushed and stays in the path to the cell behind
    // it.
    red->GetRigidbody()->SetKinematic(true);
    s->LaunchFromCatapult(CellTop(2, 5));
    bool kicked = false;
    for (int i = 0; i < 200 && s->GetStatus() == Status::FlyAway; ++i) {
        w.Frames(1);
        const ff::Quat body = s->m_bodyRootTr->transform().localRotation();
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // and its sign means nothing, hence fabs. An unturned body gives cos 22.5 = 0.92; the
        // limit lets through about half a degree of error.
        if (std::fabs(glm::dot(body, ff::AngleAxis(45.0f, {0, 1, 0}))) > 1.0f - 1e-5f) kicked = true;
        // Looked at in every frame, so a claim made while still in the air is caught when it
        // happens.
        if (s->GetStatus() != Status::FlyAway || s->GetProtectingTile()) {
            EXPECT_TRUE(s->IsOnGround()) << "a kicking soldier claims only on the ground or a tile";
        }
    }
    EXPECT_TRUE(kicked) << "the body turned 45 degrees for the kick";
}

}  // namespace
}  // namespace fftest
