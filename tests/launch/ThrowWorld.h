#pragma once
// A whole match as the game builds it: every scene and template of the game, the framework with its
// input manager (touch pass), Bullet physics, the animation system, OpenAL loopback, seeded random
// streams, stepped at the fixed 1/60 s. Touches go through the real input path.

#include "framework/InputManager.h"
#include "framework/SceneNames.h"
#include "launch/Catapult.h"
#include "launch/JumpTarget.h"
#include "launch/JumpTargetController.h"
#include "match/FlankfallMaster.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "scenes/GameContent.h"
#include "tests/framework/FrameworkWorld.h"
#include "units/Soldier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace fftest {

using Flankfall::Catapult;
using Flankfall::ColorId;
using Flankfall::FlankfallMaster;
using Flankfall::JumpTarget;
using Flankfall::Soldier;

struct ThrowWorld {
    static constexpr int WIDTH = 1080, HEIGHT = 1920;
    static ff::ServiceOptions Services() {
        ff::ServiceOptions s = FrameworkWorld::Services(WIDTH, HEIGHT, /*touch=*/true);
        s.audio = ff::AudioMode::Loopback;
        s.audioOptional = true;
        s.random = true;
        s.seed = 5;
        s.resources = s.animation = s.physics = true;
        return s;
    }

    FrameworkWorld fw{Services()};
    ff::World& world = fw.world;
    ff::PhysicsWorld& physics = *fw.services.physics();
    ff::AnimationSystem& animation = *fw.services.animation();
    ff::Resources& resources = *fw.services.resources();
    ff::AudioDevice* audio = fw.services.audio();
    FlankfallMaster* master = nullptr;

    ThrowWorld() {
        FlankfallMaster::ResetRunCounters();
        fw.StartFramework();
        Flankfall::InstallGameContent(world);
        EXPECT_TRUE(world.LoadSceneNow(ProjectName::SceneNames::MATCH));
        master = FlankfallMaster::Instance();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    /// Whole frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(int(std::ceil(seconds * 60.0f - 1e-3f))); }
    /// Steps until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            if (done()) return true;
            world.Frame();
        }
        return done();
    }

    /// Taps until the start gate takes a touch and play begins.
    void StartPlay() {
        ASSERT_NE(master, nullptr);
        for (int i = 0; i < 600 && !master->IsGamePlaying(); ++i) {
            if (i % 6 == 0) fw.input->InjectTouch(0, ff::TouchPhase::Began, {540, 300});
            if (i % 6 == 3) fw.input->InjectTouch(0, ff::TouchPhase::Ended, {540, 300});
            world.Frame();
        }
        ASSERT_TRUE(master->IsGamePlaying()) << "the match never came into play";
        fw.input->InjectTouch(0, ff::TouchPhase::Ended, {540, 300});  // no finger left down
        Frames(2);
    }

    Catapult& BlueCatapult() { return *master->GetCatapult(ColorId::Blue); }
    JumpTarget& BlueMarker() { return *master->GetJumpTarget(ColorId::Blue); }
    std::vector<Soldier*> Soldiers(ColorId team) {
        std::vector<Soldier*> out;
        for (const auto& s : master->GetSoldierList(team))
            if (s) out.push_back(s.get());
        return out;
    }
    /// A soldier of the team put down beside its catapult: it walks into the waiting line.
    Soldier* SoldierNearCatapult(ColorId team, float x = 1.5f) {
        const float z = team == ColorId::Blue ? -8.0f : 8.0f;
        if (Soldier* s = master->PopupNewSoldierFromTile(team, ff::Vec3(x, 0.5f, z), ff::Quat(1, 0, 0, 0))) return s;
        ff::GameObject* o = world.Instantiate("Soldier", ff::Vec3(x, 0.5f, z));
        Soldier* s = o ? o->GetComponent<Soldier>() : nullptr;
        if (s) s->SetColorId(team);
        return s;
    }

    /// A finger put down at `from` (pixels, origin top-left as the game reads them), held a frame, moved by
    /// `by` over `frames` frames, held `hold` frames and lifted.
    void Drag(ff::Vec2 from, ff::Vec2 by, int frames, int hold) {
        auto feed = [&](ff::TouchPhase phase, ff::Vec2 p) {
            fw.input->InjectTouch(0, phase, ff::Vec2(p.x, float(HEIGHT) - p.y));  // the platform counts from the bottom
            world.Frame();
        };
        feed(ff::TouchPhase::Began, from);
        world.Frame();  // held still once: the marker steps in from its edge to the nearest cell row
        for (int i = 1; i <= frames; ++i) feed(ff::TouchPhase::Moved, from + by * (float(i) / float(frames)));
        for (int i = 0; i < hold; ++i) world.Frame();
        feed(ff::TouchPhase::Ended, from + by);
    }
    /// The finger movement that carries Blue's marker by (dx, dz) board units with the default coefficients.
    static ff::Vec2 DragFor(float dx, float dz) {
        return {dx * float(HEIGHT) / 40.0f, -dz * float(HEIGHT) / 60.0f};
    }
};

}  // namespace fftest
