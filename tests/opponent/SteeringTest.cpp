// Red's marker steering with the real marker and its per-frame smoothing: it always arrives, at any frame
// rate and for any target the opponent can choose, and it stands still while Red is paused.
#include "launch/EnemyAI.h"
#include "launch/JumpTarget.h"
#include "match/FlankfallMaster.h"
#include "platform/random/Random.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Flankfall {
namespace {

struct Steering : ::testing::Test {
    ff::World world;
    FlankfallMaster* master = nullptr;
    JumpTarget* marker = nullptr;
    EnemyAI* ai = nullptr;

    void SetUp() override {
        ff::GameObject& masterObject = world.CreateObject("FlankfallMaster");
        master = &masterObject.AddComponent<FlankfallMaster>();
        ai = &masterObject.AddComponent<EnemyAI>();
        ff::GameObject& markerObject = world.CreateObject("JumpTarget");
        marker = &markerObject.AddComponent<JumpTarget>();
        marker->SetColorId(ColorId::Red);
        ai->LinkJumpTarget(marker);
        ai->SetEnabled(false);  // no throw loop: these tests run the steering alone
    }

    ff::Vec3 arrivedAt{0.0f};

    // Shows the marker at Red's edge and steers it to `target` with frames of `dt` seconds; the number of
    // frames the run took, or -1 when it had not ended after `limit` frames. The run ends the frame after
    // the shown marker arrived, where the throw goes: kept in arrivedAt.
    int SteerTo(ff::Vec3 target, float dt, int limit = 2000) {
        marker->Activate();
        world.Frame(dt);
        ai->SetTargetPosition(target);
        const ff::RoutineHandle run = ai->StartRoutine(ai->CoSteerAndLaunch());
        ff::Vec3 shown = marker->GetTargetPosition();
        for (int frame = 1; frame <= limit; ++frame) {
            world.Frame(dt);
            if (!run.IsRunning()) {
                arrivedAt = shown;
                return frame;
            }
            shown = marker->GetTargetPosition();
        }
        return -1;
    }
    float DistanceTo(ff::Vec3 target) const { return std::hypot(arrivedAt.x - target.x, arrivedAt.z - target.z); }
};

TEST_F(Steering, ArrivesAtEveryFrameRate) {
    const ff::Vec3 targets[] = {
        FlankfallMaster::GetTileLocation(0, 0), FlankfallMaster::GetTileLocation(4, 6),
        FlankfallMaster::GetTileLocation(2, 3), FlankfallMaster::GetTileLocation(4, 0)};
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f, 0.25f, 1.0f / 3.0f}) {
        for (const ff::Vec3& target : targets) {
            SCOPED_TRACE("dt " + std::to_string(dt) + " target " + std::to_string(target.x) + "," +
                         std::to_string(target.z));
            const int frames = SteerTo(target, dt);
            ASSERT_GT(frames, 0) << "the marker never settled on its target";
            EXPECT_LE(DistanceTo(target), EnemyAI::ARRIVAL_DISTANCE);
            // 10 units a second of Red's time, plus a few frames of the marker's trailing
            const float way = std::hypot(target.x, target.z - 7.0f);
            EXPECT_LT(float(frames) * dt, way / EnemyAI::TARGET_MOVE_SPEED + 0.5f + 6.0f * dt);
        }
    }
}

TEST_F(Steering, FallbackTargetsAreReachable) {
    ff::Random random(21);
    for (int draw = 0; draw < 20; ++draw) {
        const ff::Vec3 target = EnemyAI::ChooseTarget({}, 33, random);
        ASSERT_GT(SteerTo(target, 1.0f / 30.0f), 0) << target.x << "," << target.z;
    }
}

TEST_F(Steering, PausedRedDoesNotMove) {
    marker->Activate();
    world.Frame(1.0f / 60.0f);
    // as the master does for Red's own marker
    master->SetTeamColorPause(ColorId::Red, true);
    marker->SetGamePause(true);
    ai->SetTargetPosition(FlankfallMaster::GetTileLocation(2, 3));
    const ff::RoutineHandle run = ai->StartRoutine(ai->CoSteerAndLaunch());
    const ff::Vec3 before = marker->GetTargetPosition();
    for (int frame = 0; frame < 60; ++frame) world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(run.IsRunning());
    EXPECT_EQ(marker->GetTargetPosition(), before);
    master->SetTeamColorPause(ColorId::Red, false);
    marker->SetGamePause(false);
    for (int frame = 0; frame < 240 && run.IsRunning(); ++frame) world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(run.IsRunning());
}

}  // namespace
}  // namespace Flankfall
