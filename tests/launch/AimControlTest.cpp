// The player's aim: the marker shown at Blue's edge when the catapult is ready, drags moving it by the
// coefficients over the screen height, the release throwing to the shown marker, a touch that vanishes
// ending the drag, and a whole throw from a scripted finger to the tiles it turns.
#include "ThrowWorld.h"

#include "match/Tile.h"

#include <gtest/gtest.h>

using ff::Vec2;
using ff::Vec3;
using namespace fftest;
using Status = Soldier::Status;

namespace {

struct AimControl : ::testing::Test {
    ThrowWorld w;
    void SetUp() override {
        ASSERT_NE(w.master, nullptr);
        w.StartPlay();
        w.master->SetTeamColorPause(ColorId::Red, true);
        w.SoldierNearCatapult(ColorId::Blue);
        ASSERT_TRUE(w.Until([&] { return w.BlueMarker().IsActive(); }, 8.0f)) << "Blue's marker never showed";
        w.Frames(1);
    }
    char Cell(int x, int z) const {
        return Flankfall::CellLetter(w.master->GetTileCell()[size_t(x)][size_t(z)].m_colorId);
    }
};

/// Clears a touch sample every frame after the input manager has refreshed it.
struct SampleClearer : ff::Component {
    const BaseSystem::TouchInfo* sample = nullptr;
    void Update() override {
        if (sample) const_cast<BaseSystem::TouchInfo*>(sample)->Initialize();
    }
};

}  // namespace

TEST_F(AimControl, TheMarkerWaitsAtBluesEdgeWhileTheCatapultIsReady) {
    EXPECT_TRUE(w.BlueCatapult().IsReadyToLaunch());
    EXPECT_EQ(w.BlueMarker().GetTargetPosition(), Vec3(0.0f, JumpTarget::BASE_POSITION_Y, -7.0f));
}

TEST_F(AimControl, DragsMoveTheMarkerByTheCoefficientsOverTheScreenHeight) {
    JumpTarget& marker = w.BlueMarker();
    // a tenth of the screen height to the right is 4 units of x; a sixtieth upwards is 1 unit of z
    const Vec2 from(300.0f, 1500.0f);
    w.fw.input->InjectTouch(0, ff::TouchPhase::Began, {from.x, ThrowWorld::HEIGHT - from.y});
    w.Frames(2);
    EXPECT_NEAR(marker.commandedPosition().z, -6.0f, 1e-4f);  // the first held frame clamps into the range
    const Vec2 to = from + Vec2(ThrowWorld::HEIGHT / 10.0f, -ThrowWorld::HEIGHT / 60.0f);
    w.fw.input->InjectTouch(0, ff::TouchPhase::Moved, {to.x, ThrowWorld::HEIGHT - to.y});
    w.Frames(1);
    EXPECT_NEAR(marker.commandedPosition().x, 4.0f, 1e-3f);
    EXPECT_NEAR(marker.commandedPosition().z, -5.0f, 1e-3f);
    // moving back down and left by the same amount undoes it
    w.fw.input->InjectTouch(0, ff::TouchPhase::Moved, {from.x, ThrowWorld::HEIGHT - from.y});
    w.Frames(1);
    EXPECT_NEAR(marker.commandedPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(marker.commandedPosition().z, -6.0f, 1e-3f);
}

TEST_F(AimControl, TheReleaseThrowsToTheShownMarkerAndTheMarkerHidesAfterwards) {
    Catapult& c = w.BlueCatapult();
    w.Drag({500, 1400}, ThrowWorld::DragFor(2.0f, 8.0f), 6, 0);  // released right after a fast drag
    // the throw goes where the marker was shown, which still lagged the commanded point
    EXPECT_TRUE(c.isLaunchCommand());
    EXPECT_LT(c.targetPosition().z, w.BlueMarker().commandedPosition().z);
    EXPECT_GT(c.targetPosition().z, -6.0f);
    const auto* aim = w.master->gameObject().GetComponent<Flankfall::JumpTargetController>();
    w.Frames(1);  // the controller lets the marker react a frame after the command
    EXPECT_FALSE(aim->isTargeting());
    EXPECT_FALSE(aim->isTgtActivated());
    // shown two seconds after the command, then hidden (until the next rider brings it back)
    w.Seconds(1.9f);
    EXPECT_TRUE(w.BlueMarker().IsActive());
    EXPECT_TRUE(w.Until([&] { return !w.BlueMarker().IsActive(); }, 0.2f));
}

TEST_F(AimControl, ATouchThatVanishesWithoutAnEndIsARelease) {
    Catapult& c = w.BlueCatapult();
    JumpTarget& marker = w.BlueMarker();
    auto* aim = w.master->gameObject().GetComponent<Flankfall::JumpTargetController>();
    const ff::Vec2 from(700.0f, 1500.0f);
    w.fw.input->InjectTouch(0, ff::TouchPhase::Began, {from.x, ThrowWorld::HEIGHT - from.y});
    w.Frames(2);
    const ff::Vec2 to = from + ThrowWorld::DragFor(-2.0f, 4.0f);
    w.fw.input->InjectTouch(0, ff::TouchPhase::Moved, {to.x, ThrowWorld::HEIGHT - to.y});
    w.Frames(8);
    ASSERT_TRUE(aim->isTargeting());
    const ff::Vec3 aimed = marker.commandedPosition();
    ASSERT_NEAR(aimed.x, -2.0f, 1e-3f);
    // the sample the controller follows is cleared (Illegal, at (0, 0)) as a record does when its finger
    // drops out of the frame's touches; it never reads as ended
    auto& clearer = w.world.CreateObject("Clearer").AddComponent<SampleClearer>();
    clearer.sample = BaseSystem::InputManager::instance()->GetTouchInfo(0);
    w.Frames(1);
    EXPECT_EQ(marker.commandedPosition(), aimed) << "the vanished touch was applied as a drag to (0, 0)";
    EXPECT_TRUE(c.isLaunchCommand());
    EXPECT_NEAR(c.targetPosition().x, -2.0f, 0.1f);
    w.Frames(1);
    EXPECT_FALSE(aim->isTargeting());
    EXPECT_FALSE(aim->isTgtActivated());
}

TEST_F(AimControl, AScriptedDragLandsASoldierThatClaimsItsCellAndFlanksTheRow) {
    // row 3: Blue at the left end, Red beside it waiting to be flanked from the right
    w.master->ReverseTileOne(ColorId::Blue, 0, 3, {1, 0, 0});
    w.master->ReverseTileOne(ColorId::Red, 1, 3, {1, 0, 0});
    w.master->ReverseTileOne(ColorId::Red, 2, 3, {1, 0, 0});
    ASSERT_NE(Cell(3, 3), 'B');
    Soldier* rider = w.BlueCatapult().seatedSoldier();
    ASSERT_NE(rider, nullptr);
    // from (0, -7): the first frame clamps to z = -6; then +2 along x and +6 along z puts it on cell (3, 3)
    w.Drag({540, 1500}, ThrowWorld::DragFor(2.0f, 6.0f), 10, 20);
    EXPECT_NEAR(w.BlueCatapult().targetPosition().x, 2.0f, 0.05f);
    EXPECT_NEAR(w.BlueCatapult().targetPosition().z, 0.0f, 0.05f);
    ASSERT_TRUE(w.Until([&] { return Cell(3, 3) == 'B'; }, 4.0f)) << "the thrown soldier claimed nothing";
    EXPECT_EQ(Cell(2, 3), 'R');  // flips follow 0.5 s later, one every 0.2 s
    w.Seconds(0.55f);
    EXPECT_EQ(Cell(2, 3), 'B');
    EXPECT_EQ(Cell(1, 3), 'R');
    w.Seconds(0.2f);
    EXPECT_EQ(Cell(1, 3), 'B');
    EXPECT_EQ(rider->GetColorId(), ColorId::Blue);

    // and again: the marker comes back at the edge once the catapult has its next rider
    w.SoldierNearCatapult(ColorId::Blue);
    ASSERT_TRUE(w.Until([&] { return !w.BlueMarker().IsActive(); }, 2.5f));
    ASSERT_TRUE(w.Until([&] { return w.BlueMarker().IsActive(); }, 10.0f));
    EXPECT_TRUE(w.BlueCatapult().IsReadyToLaunch());
    EXPECT_EQ(w.BlueMarker().GetTargetPosition(), Vec3(0.0f, JumpTarget::BASE_POSITION_Y, -7.0f));
}
