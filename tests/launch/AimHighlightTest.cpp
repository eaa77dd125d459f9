// What the player is shown while aiming, against what the rules then do: the framed cell is the cell the
// released soldier claims, wherever on the board (edges and corners too) and however fast the drag; the mark
// is drawn over the board even at its resting place outside the range; the ready ring beside the catapult
// shows exactly while a release would throw nothing.
#include "ThrowWorld.h"

#include "launch/CatapultModel.h"
#include "match/Tile.h"

#include <gtest/gtest.h>

#include <optional>

using ff::Vec2;
using ff::Vec3;
using namespace fftest;
using Flankfall::CatapultReadyRing;
using Flankfall::IVec2;

namespace {

struct AimWorld {
    ThrowWorld w;
    bool Ready() {
        if (!w.master) return false;
        w.StartPlay();
        w.master->SetTeamColorPause(ColorId::Red, true);  // Red's throws would cross ours
        w.SoldierNearCatapult(ColorId::Blue);
        return w.Until([&] { return w.BlueMarker().IsActive(); }, 8.0f);
    }
    void Feed(ff::TouchPhase phase, Vec2 p) {
        w.fw.input->InjectTouch(0, phase, Vec2(p.x, float(ThrowWorld::HEIGHT) - p.y));
    }
    const CatapultReadyRing& Ring() { return *w.BlueCatapult().gameObject().GetComponent<CatapultReadyRing>(); }
};

}  // namespace

TEST(AimHighlight, TheFramedCellIsTheCellTheReleasedSoldierClaims) {
    struct Case {
        const char* what;
        float dx, dz;  // board units of drag from the resting place
        int frames;    // frames the drag takes
        int hold;      // frames held still before the lift; -1: lifted on the frame after the touch
        IVec2 cell;    // where it must land, as the board's cells are cut
        bool claims;   // the soldier stays on that cell (one thrown onto the board's very edge may not)
    };
    const Case cases[] = {
        {"a quick tap: the marker has just left Blue's edge", 0.0f, 0.0f, 0, 1, {2, 0}, true},
        {"held still: the nearest row", 0.0f, 0.0f, 0, 10, {2, 0}, true},
        {"the far left corner, dragged past the range", -9.0f, 15.0f, 6, 30, {0, 6}, true},
        {"the far right corner", 9.0f, 15.0f, 6, 30, {4, 6}, true},
        {"the right edge, mid board", 9.0f, 6.0f, 6, 30, {4, 3}, true},
        // on the seam between two columns: the rules aim at the right one; the soldier may settle over the
        // line and claim nothing, but never the neighbour
        {"on a seam between two columns", 1.0f, 4.0f, 4, 40, {3, 2}, false},
        {"lifted right after a fast drag: the shown marker still lags", 0.0f, 9.0f, 3, 0, {2, 3}, true},
        // lifted on the very next frame, the throw goes to the resting place on the board's edge line: the
        // rules aim it at the edge row, which the frame shows, though the soldier may land just off it
        {"a touch lifted on the next frame", 0.0f, 0.0f, 0, -1, {2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AimWorld a;
        ASSERT_TRUE(a.Ready()) << "Blue's marker never showed";
        JumpTarget& marker = a.w.BlueMarker();
        const Vec2 from(540.0f, 1500.0f);
        const Vec2 by = ThrowWorld::DragFor(c.dx, c.dz);
        a.Feed(ff::TouchPhase::Began, from);
        a.w.Frames(1);
        if (c.hold >= 0) {
            a.w.Frames(1);
            for (int i = 1; i <= c.frames; ++i) {
                a.Feed(ff::TouchPhase::Moved, from + by * (float(i) / float(c.frames)));
                a.w.Frames(1);
            }
            a.w.Frames(c.hold);
        }
        // the last picture before the finger lifts
        const std::optional<IVec2> framed = marker.HighlightedCell();
        ASSERT_TRUE(framed.has_value()) << "no cell framed while aiming";
        Soldier* rider = a.w.BlueCatapult().seatedSoldier();
        ASSERT_NE(rider, nullptr);
        a.Feed(ff::TouchPhase::Ended, from + by);
        a.w.Frames(1);
        ASSERT_TRUE(a.w.BlueCatapult().isLaunchCommand());
        EXPECT_EQ(FlankfallMaster::GetWorldToTileLocation(a.w.BlueCatapult().targetPosition()), framed)
            << "the throw went to " << a.w.BlueCatapult().targetPosition().x << ", "
            << a.w.BlueCatapult().targetPosition().z;
        EXPECT_EQ(*framed, c.cell) << "framed " << framed->x << ", " << framed->y;

        const bool claimed = a.w.Until([&] { return rider->GetProtectingTile() != nullptr; }, 5.0f);
        if (c.claims) {
            EXPECT_TRUE(claimed) << "the soldier claimed no cell";
        }
        if (claimed) {
            EXPECT_EQ(rider->GetProtectingTile()->Location(), framed);
        }
    }
}

TEST(AimHighlight, TheMarkIsDrawnOverTheBoardAndTheFrameOnlyWhileAiming) {
    AimWorld a;
    ASSERT_TRUE(a.Ready());
    JumpTarget& marker = a.w.BlueMarker();
    // at rest the marker stands one unit outside the range, on the board's edge; the mark over the edge row
    ASSERT_EQ(marker.GetTargetPosition(), Vec3(0.0f, JumpTarget::BASE_POSITION_Y, -7.0f));
    EXPECT_NEAR(marker.DrawnMarkPosition().z, -6.0f, 1e-5f);
    EXPECT_NEAR(marker.DrawnMarkPosition().x, 0.0f, 1e-5f);
    EXPECT_EQ(marker.HighlightedCell(), std::optional<IVec2>(IVec2{2, 0}));
    // inside the range the mark is drawn where the marker is
    a.Feed(ff::TouchPhase::Began, {540.0f, 1500.0f});
    a.w.Frames(2);
    a.Feed(ff::TouchPhase::Moved, Vec2(540.0f, 1500.0f) + ThrowWorld::DragFor(1.3f, 3.0f));
    a.w.Frames(3);
    EXPECT_NEAR(marker.DrawnMarkPosition().x, marker.GetTargetPosition().x, 1e-5f);
    EXPECT_NEAR(marker.DrawnMarkPosition().z, marker.GetTargetPosition().z, 1e-5f);
    a.Feed(ff::TouchPhase::Ended, Vec2(540.0f, 1500.0f) + ThrowWorld::DragFor(1.3f, 3.0f));
    a.w.Frames(2);
    // thrown: the frame goes with the arc, half a second later, though the marker stays another 1.5 s
    EXPECT_TRUE(marker.HighlightedCell().has_value());
    a.w.Seconds(0.55f);
    EXPECT_TRUE(marker.IsActive());
    EXPECT_FALSE(marker.HighlightedCell().has_value());
}

TEST(ReadyRing, ShowsExactlyWhileAReleaseWouldThrowNothing) {
    AimWorld a;
    ASSERT_TRUE(a.Ready());
    const auto* aim = a.w.master->gameObject().GetComponent<Flankfall::JumpTargetController>();
    Catapult& catapult = a.w.BlueCatapult();
    // a touch is taken, and its release throws, only while the aim control has the marker out for a seated
    // rider and no throw is under way
    auto takesAThrow = [&] {
        return catapult.IsReadyToLaunch() && aim->isTgtActivated() && !catapult.isLaunchCommand();
    };
    a.w.Frames(1);
    EXPECT_FALSE(a.Ring().IsShown()) << "ready, marker out: no ring";

    a.Feed(ff::TouchPhase::Began, {540.0f, 1500.0f});
    a.w.Frames(4);
    a.Feed(ff::TouchPhase::Ended, {540.0f, 1500.0f});
    a.w.Frames(1);
    ASSERT_TRUE(catapult.isLaunchCommand());
    EXPECT_TRUE(a.Ring().IsShown()) << "shown from the frame of the throw";
    a.w.SoldierNearCatapult(ColorId::Blue);  // the next rider, a walk away

    int shownFrames = 0;
    float lastFill = 0.0f;
    bool neverEmptied = true, tapped = false;
    for (int frame = 0; frame < 60 * 8 && a.Ring().IsShown(); ++frame) {
        ++shownFrames;
        neverEmptied = neverEmptied && a.Ring().Fill() >= lastFill;
        lastFill = a.Ring().Fill();
        if (frame == 60 && !tapped) {
            // a tap in the window is lost, as the ring said it would be
            tapped = true;
            const Vec3 aimedAt = catapult.targetPosition();
            a.Feed(ff::TouchPhase::Began, {540.0f, 1500.0f});
            a.w.Frames(1);
            EXPECT_FALSE(aim->isTargeting());
            a.Feed(ff::TouchPhase::Ended, {540.0f, 1500.0f});
            a.w.Frames(1);
            EXPECT_EQ(catapult.targetPosition(), aimedAt);
        }
        a.w.Frames(1);
        EXPECT_EQ(a.Ring().IsShown(), !takesAThrow()) << "frame " << frame;
    }
    EXPECT_TRUE(tapped);
    EXPECT_GE(shownFrames, 119) << "the marker is away two seconds after a throw";
    EXPECT_TRUE(neverEmptied) << "the ring emptied while it waited";
    EXPECT_GT(lastFill, 0.9f);
    EXPECT_LE(lastFill, CatapultReadyRing::HOLD_FILL + 1e-5f);

    // gone: a tap now throws
    ASSERT_FALSE(a.Ring().IsShown());
    a.Feed(ff::TouchPhase::Began, {540.0f, 1500.0f});
    a.w.Frames(1);
    a.Feed(ff::TouchPhase::Ended, {540.0f, 1500.0f});
    a.w.Frames(1);
    EXPECT_TRUE(catapult.isLaunchCommand());
}
