#pragma once
// A match scene holding the master (with its ragdoll maker), the animation ids and the effects bank on a
// real board of tiles, with Bullet physics, the framework's input manager and fades, stepped at the fixed
// 1/60 s. Soldiers are real copies of the "Soldier" template placed by the test; the master places none.

#include "framework/InitializeSystem.h"
#include "framework/SceneNames.h"
#include "match/FlankfallMaster.h"
#include "match/Ids.h"
#include "match/MatchTemplates.h"
#include "match/Tile.h"
#include "tests/framework/TestServices.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/StoreReview.h"
#include "platform/storage/DataFolder.h"
#include "presentation/sound/SoundController.h"
#include "presentation/effects/VfxBank.h"
#include "tests/storage/TempFolder.h"
#include "units/RagdollMaker.h"
#include "units/Soldier.h"
#include "units/UnitTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace fftest {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;
using Flankfall::Soldier;

struct CombatWorld {
    TempFolder folder;
    ff::EngineServices services{MatchServices(folder.path(), 5)};
    ff::World& world = services.world();
    ff::Screen& screen = *services.screen();
    ff::Session* session = services.session();
    ff::PhysicsWorld& physics = *services.physics();
    ff::Resources& resources = *services.resources();
    ff::DataFolder& data = *services.dataFolder();
    ff::Analytics& analytics = *services.analytics();
    ff::Input* input = services.input();
    ff::StoreReview* store = services.storeReview();
    int m_spawned = 0;

    CombatWorld() {
        BaseSystem::InitializeSystem::RuntimeInitializeApplication(world);
        Flankfall::RegisterMatchTemplates(world);
        Flankfall::RegisterUnitTemplates(world);
        Flankfall::RegisterVfxTemplates(world);
        ProjectName::RegisterSoundControllerTemplate(world);
        world.RegisterScene(std::string(ProjectName::SceneNames::MATCH), [](ff::World& w) {
            w.Build([&] {
                ff::GameObject& o = w.CreateObject("FlankfallMaster");
                FlankfallMaster& m = o.AddComponent<FlankfallMaster>();
                m.m_soldierPrefab = "";  // the tests place their own soldiers
                o.AddComponent<Flankfall::RagdollMaker>();
                o.AddComponent<Flankfall::Ids>();
                w.Instantiate(Flankfall::VfxBank::TEMPLATE_NAME);
                // the island under the board, as the arena lays it (its top 0.28 below the board's surface)
                ff::GameObject& island = w.CreateObject("Island");
                island.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_GROUND);
                island.transform().SetPosition({0.0f, -0.78f, 0.0f});
                island.AddComponent<ff::BoxCollider>().SetSize({12.6f, 1.0f, 40.0f});
            });
        });
        world.LoadSceneNow(ProjectName::SceneNames::MATCH);
        Seconds(1.2f);  // the board and its four starting tiles are laid
    }

    FlankfallMaster& master() const { return *FlankfallMaster::Instance(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    /// Steps whole frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(int(std::ceil(seconds * 60.0f - 1e-3f))); }
    /// Steps until `done` holds; false when `maxFrames` pass first.
    bool Until(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Frame();
        }
        return done();
    }
    void Tap() {
        input->InjectTouch(0, ff::TouchPhase::Began, {270, 480});
        world.Frame();
        input->InjectTouch(0, ff::TouchPhase::Ended, {270, 480});
        world.Frame();
    }
    /// Taps until the match is being played (fight blows count only then).
    bool StartPlay() {
        for (int i = 0; i < 40 && !master().IsGamePlaying(); ++i) {
            Tap();
            Seconds(0.25f);
        }
        return master().IsGamePlaying();
    }
    /// A soldier of `team` standing at `position`, facing `facing` (degrees about up). It wakes in its
    /// first frame: walking back to a catapult the scene does not have, it stands where it is.
    Soldier& Spawn(ColorId team, ff::Vec3 position, float facing = 0.0f) {
        ff::GameObject* o = world.Instantiate("Soldier", position, ff::AngleAxis(facing, {0, 1, 0}));
        EXPECT_NE(o, nullptr);
        Soldier& s = *o->GetComponent<Soldier>();
        s.SetColorId(team);
        return s;
    }
    /// Spawns a soldier away from everyone, lets it wake (its battle sensor takes its colour when it is
    /// first active), then puts it at `position`: whoever's sensor it is inside then lists it.
    Soldier& SpawnAt(ColorId team, ff::Vec3 position, float facing = 0.0f) {
        Soldier& s = Spawn(team, {0, 0, -40.0f + 3.0f * float(m_spawned++)}, facing);
        if (ff::Rigidbody* body = s.GetRigidbody()) body->SetUseGravity(false);  // waits off the board
        Frames(1);
        if (ff::Rigidbody* body = s.GetRigidbody()) body->SetUseGravity(true);
        s.transform().SetPosition(position);
        return s;
    }
    /// A soldier thrown from just above the centre of `cell`: it lands there, claims the tile, hops and
    /// guards. Returns once it guards (or after three seconds).
    Soldier& Guard(ColorId team, int x, int z) {
        const ff::Vec3 centre = FlankfallMaster::GetTileLocation(x, z);
        // the cell is the enemy's, so the landing claims it
        const ColorId enemy = team == ColorId::Blue ? ColorId::Red : ColorId::Blue;
        if (master().GetTileColor({x, z}) != enemy) master().ReverseTileOne(enemy, x, z, {1, 0, 0});
        Seconds(0.7f);
        // a short, flat throw: 1.8 units in 0.2 s from 0.7 up
        Soldier& s = Spawn(team, centre + ff::Vec3(0, 0.7f, -1.8f));
        world.Frame();
        s.LaunchFromCatapult(centre);
        for (int i = 0; i < 180 && s.GetStatus() != Soldier::Status::GuardTheTile; ++i) world.Frame();
        Seconds(0.6f);  // the pass-through of the claimed tile is over
        EXPECT_EQ(s.GetStatus(), Soldier::Status::GuardTheTile);
        return s;
    }
};

}  // namespace fftest
