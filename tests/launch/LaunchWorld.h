#pragma once
// A world with Bullet physics, the animation system, seeded random streams and the launch templates, stepped at the fixed
// 1/60 s; no master unless a test builds the match. Helpers place a catapult and a marker the way the
// match sets them up.

#include "launch/Catapult.h"
#include "launch/JumpLocus.h"
#include "launch/JumpTarget.h"
#include "launch/LaunchTemplates.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/math/Rotation.h"
#include "tests/framework/TestServices.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fftest {

using Flankfall::Catapult;
using Flankfall::ColorId;
using Flankfall::JumpLocus;
using Flankfall::JumpTarget;

struct LaunchWorld {
    ff::EngineServices services{RulesServices(11, /*animation=*/true)};
    ff::World& world = services.world();
    ff::PhysicsWorld& physics = *services.physics();
    ff::AnimationSystem& animation = *services.animation();
    ff::Resources& resources = *services.resources();

    LaunchWorld() {
        Flankfall::RegisterLaunchTemplates(world);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    /// Whole frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(int(std::ceil(seconds * 60.0f - 1e-3f))); }

    /// A catapult of the team at its end of the board, facing the board.
    Catapult& MakeCatapult(ColorId team) {
        const bool blue = team == ColorId::Blue;
        ff::GameObject* o = world.Instantiate("Catapult", ff::Vec3(0.0f, 0.0f, blue ? -9.6f : 9.6f),
                                              ff::AngleAxis(blue ? 0.0f : 180.0f, {0, 1, 0}));
        EXPECT_NE(o, nullptr);
        Catapult& c = *o->GetComponent<Catapult>();
        c.m_myColorId = team;
        return c;
    }
    /// A marker set up as the match does it: coloured, linked to the catapult, hidden.
    JumpTarget& MakeMarker(ColorId team, Catapult* catapult) {
        ff::GameObject* o = world.Instantiate("JumpTarget");
        EXPECT_NE(o, nullptr);
        JumpTarget& t = *o->GetComponent<JumpTarget>();
        t.SetColorId(team);
        if (catapult) catapult->LinkJumpTarget(&t);
        t.Inactivate();
        return t;
    }
};

}  // namespace fftest
