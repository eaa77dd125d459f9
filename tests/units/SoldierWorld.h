#pragma once
// A world for soldier tests: Bullet physics, the animation system, the real "Soldier" template and a
// master holding the real board (its match lifecycle switched off, its team clock running), stepped at the
// fixed 1/60 s. A ground slab on the ground layer lies under the board and its camps.

#include "match/FlankfallMaster.h"
#include "match/Ids.h"
#include "match/MatchTemplates.h"
#include "match/Tile.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/physics/Collider.h"
#include "tests/framework/TestServices.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"
#include "units/Soldier.h"
#include "units/UnitTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace fftest {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;
using Flankfall::Soldier;
using Status = Flankfall::Soldier::Status;

/// Runs the master's per-frame step (its team time) while the rest of its lifecycle stays off.
struct MasterClock : ff::Component {
    ff::Ref<FlankfallMaster> master;
    void Update() override {
        if (FlankfallMaster* m = master.get()) m->Update();
    }
};

struct SoldierWorld {
    ff::EngineServices services{RulesServices(5, /*animation=*/true)};
    ff::World& world = services.world();
    ff::PhysicsWorld& physics = *services.physics();
    ff::AnimationSystem& animation = *services.animation();
    ff::Resources& resources = *services.resources();
    FlankfallMaster* master = nullptr;

    explicit SoldierWorld(bool withBoard = true) {
        Flankfall::RegisterMatchTemplates(world);
        Flankfall::RegisterUnitTemplates(world);
        ff::GameObject& o = world.CreateObject("FlankfallMaster");
        o.AddComponent<Flankfall::Ids>();
        master = &o.AddComponent<FlankfallMaster>();
        master->SetEnabled(false);
        o.AddComponent<MasterClock>().master = master;
        if (withBoard) master->BuildBoard();
        ff::GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_GROUND);
        ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<ff::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
        world.Frame();
    }

    /// A copy of the template at `position`, coloured as the master colours its soldiers. It becomes
    /// active (and starts its first status) in the next frame.
    Soldier* Spawn(ColorId color, ff::Vec3 position, bool bornFromTile = false) {
        ff::GameObject* o = world.Instantiate("Soldier", position);
        if (!o) return nullptr;
        Soldier* s = o->GetComponent<Soldier>();
        s->SetColorId(color);
        if (bornFromTile) s->TakeActionBornFromTile();
        return s;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    /// Whole frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(int(std::ceil(seconds * 60.0f - 1e-3f))); }
    /// Steps until `done` holds; false when `maxFrames` pass first.
    bool Until(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Frame();
        }
        return done();
    }
};

}  // namespace fftest
