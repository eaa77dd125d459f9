// Ten soldiers die at once on the full board and settle as ragdolls. Prints the frame time (median, p99,
// max) over the four seconds after the deaths, the frame of the deaths itself (ten ragdolls copied), and,
// for comparison, the same stretch with the ten standing alive.
#include "framework/InitializeSystem.h"
#include "framework/SceneNames.h"
#include "match/FlankfallMaster.h"
#include "match/Ids.h"
#include "match/MatchTemplates.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"
#include "units/AttackId.h"
#include "units/RagdollMaker.h"
#include "units/Soldier.h"
#include "units/UnitTemplates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Flankfall::ColorId;
using Flankfall::FlankfallMaster;
using Flankfall::Soldier;

constexpr int ROUNDS = 8;
constexpr int SOLDIERS = 10;
// At the fixed 1/60 s step these are the four seconds named in the printed label, so a change here
// makes that label wrong. The standing measurement takes a quarter of it per round: 60 frames, or
// 480 samples over eight rounds against 1920 for settling.
constexpr int SETTLE_FRAMES = 240;

// Owns the services and lends the world plain pointers to them. Member order matters: physics is
// built from world, and since destruction runs in reverse, input and physics go before the world
// they refer to, while screen and session outlive it.
struct Stage {
    ff::Screen screen;
    std::unique_ptr<ff::Session> session;
    ff::World world;
    ff::PhysicsWorld physics{world};
    ff::Resources resources;
    std::unique_ptr<ff::Input> input;

    Stage() {
        screen.SetSize(540, 960);
        screen.SetSystemLanguage("English");
        session = std::make_unique<ff::Session>(ff::LaunchOptions{});
        world.time().SetFixedStep(true);
        world.Provide<ff::Screen>(&screen);
        world.Provide<ff::Session>(session.get());
        world.randomStreams().Seed(9);
        world.Provide<ff::Resources>(&resources);
        input = std::make_unique<ff::Input>(world, screen);
        BaseSystem::InitializeSystem::RuntimeInitializeApplication(world);
        Flankfall::RegisterMatchTemplates(world);
        Flankfall::RegisterUnitTemplates(world);
        world.RegisterScene(std::string(ProjectName::SceneNames::MATCH), [](ff::World& w) {
            w.Build([&] {
                ff::GameObject& o = w.CreateObject("FlankfallMaster");
                o.AddComponent<FlankfallMaster>().m_soldierPrefab = "";
                o.AddComponent<Flankfall::RagdollMaker>();
                o.AddComponent<Flankfall::Ids>();
                ff::GameObject& island = w.CreateObject("Island");
                island.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_GROUND);
                // The box is 1 high and centred at -0.78, so its top face lies at y = -0.28.
                island.transform().SetPosition({0.0f, -0.78f, 0.0f});
                island.AddComponent<ff::BoxCollider>().SetSize({12.6f, 1.0f, 40.0f});
            });
        });
        world.LoadSceneNow(ProjectName::SceneNames::MATCH);
        for (int i = 0; i < 90; ++i) world.Frame();  // the board and its starting tiles
    }
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
    std::vector<double> frames;
    // Needs at least one sample, and sorts in place, so the order of the frames is lost. With an
    // even count the median is the upper of the two middle values. The eight death samples give
    // index 4 for the median and 8 * 99 / 100 = 7 for p99, which is also the maximum.
    void Print(const char* what) {
        std::sort(frames.begin(), frames.end());
        const double median = frames[frames.size() / 2];
        const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        std::printf("%-34s frames %5zu  median %.3f ms  p99 %.3f ms  max %.3f ms\n", what, frames.size(), median, p99,
                    frames.back());
    }
};

}  // namespace

int main() {
    Stage stage;
    ff::World& world = stage.world;
    Figures settling, alive, deaths;
    for (int round = 0; round < ROUNDS; ++round) {
        // ten soldiers spread over the board, one per cell, two rows apart
        std::vector<ff::Ref<Soldier>> soldiers;
        for (int i = 0; i < SOLDIERS; ++i) {
            // Even rounds fill rows 1 and 4, odd rounds rows 2 and 5, with five soldiers across
            // each.
            const ff::Vec3 at =
                FlankfallMaster::GetTileLocation(i % 5, (i / 5) * 3 + 1 + round % 2) + ff::Vec3(0, 0.25f, 0);
            ff::GameObject* o = world.Instantiate("Soldier", at);
            if (!o) {
                std::fprintf(stderr, "no Soldier template\n");
                return 1;
            }
            Soldier* s = o->GetComponent<Soldier>();
            s->SetColorId(i % 2 ? ColorId::Red : ColorId::Blue);
            soldiers.emplace_back(s);
        }
        // Half a second untimed, which keeps the cost of creating the soldiers out of the standing
        // samples.
        for (int f = 0; f < 30; ++f) world.Frame();
        for (int f = 0; f < SETTLE_FRAMES / 4; ++f) {
            const auto t0 = Clock::now();
            world.Frame();
            alive.frames.push_back(Ms(Clock::now() - t0));
        }

        // The clock starts before the damage calls, so work done inside PutDamage counts as well
        // as the frame that follows.
        const auto t0 = Clock::now();
        for (size_t i = 0; i < soldiers.size(); ++i) {
            // a blast: every part thrown with impulse 2, each body a different way
            const float a = float(i) * 0.7f;
            // The angles run from 0 to 6.3 rad, about one full turn, so the last body flies almost
            // the same way as the first. The direction is not of unit length: with the 0.4 upward
            // it measures about 1.08.
            if (Soldier* s = soldiers[i].get())
                s->PutDamage(Flankfall::BOMB_BLAST_ATTACK_ID, 10.0f, {std::sin(a), 0.4f, std::cos(a)}, 2.0f, nullptr);
        }
        world.Frame();
        deaths.frames.push_back(Ms(Clock::now() - t0));

        for (int f = 0; f < SETTLE_FRAMES; ++f) {
            const auto t1 = Clock::now();
            world.Frame();
            settling.frames.push_back(Ms(Clock::now() - t1));
        }
        for (auto& s : soldiers) {
            if (Soldier* p = s.get()) world.Destroy(&p->gameObject());
        }
        // Runs outside the timers, so what it spends after the removals enters no figure.
        world.Frame();
    }
    std::printf("ten ragdolls on the full board (%d rounds, fixed 1/60 s step)\n", ROUNDS);
    alive.Print("ten soldiers standing");
    deaths.Print("the frame of the ten deaths");
    settling.Print("ten ragdolls settling (4 s)");
    return 0;
}
