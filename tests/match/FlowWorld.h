#pragma once
// The match lifecycle in a world of its own: the framework (input manager, fades, save store), the match's
// own templates and a "Flankfall" scene holding only the master, so nothing but the master moves the board.
// Touches go through the real input path; analytics land in a temp folder.

#include "MatchWorld.h"

#include "framework/InitializeSystem.h"
#include "framework/SceneNames.h"
#include "match/Ids.h"
#include "tests/framework/TestServices.h"
#include "platform/app/Session.h"
#include "platform/audio/AudioDevice.h"
#include "presentation/sound/SoundController.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/services/StoreReview.h"
#include "platform/storage/DataFolder.h"
#include "tests/storage/TempFolder.h"

#include <fstream>
#include <functional>
#include <memory>

namespace fftest {

struct FlowWorld {
    TempFolder folder;
    /// The sound controller's voices on OpenAL's loopback device (see WithSound); a device outlives the world.
    std::unique_ptr<ff::AudioDevice> audio;
    ff::EngineServices services{MatchServices(folder.path(), 11)};
    ff::World& world = services.world();
    ff::Screen& screen = *services.screen();
    ff::Session* session = services.session();
    ff::PhysicsWorld& physics = *services.physics();
    ff::Resources& resources = *services.resources();
    ff::DataFolder& data = *services.dataFolder();
    ff::Analytics& analytics = *services.analytics();
    ff::Input* input = services.input();
    ff::StoreReview* store = services.storeReview();
    /// Called on each new master before it wakes (the scene data a test wants to change).
    std::function<void(FlankfallMaster&)> prepare;

    FlowWorld() {
        FlankfallMaster::ResetRunCounters();
        BaseSystem::InitializeSystem::RuntimeInitializeApplication(world);
        Flankfall::RegisterMatchTemplates(world);
        world.RegisterScene(std::string(ProjectName::SceneNames::MATCH), [this](ff::World& w) {
            w.Build([&] {
                ff::GameObject& o = w.CreateObject("FlankfallMaster");
                FlankfallMaster& m = o.AddComponent<FlankfallMaster>();
                o.AddComponent<Flankfall::Ids>();
                m.m_opponentsData.data = {{"First", nullptr, 0.2f, 0.2f, 0.2f}, {"Second", nullptr, 0.5f, 0.5f, 0.5f}};
                if (prepare) prepare(m);
            });
        });
    }
    ~FlowWorld() { FlankfallMaster::ResetRunCounters(); }

    /// Gives the world a loopback audio device and the "SoundController" template; false without OpenAL.
    bool WithSound() {
        audio = ff::AudioDevice::Open(ff::AudioMode::Loopback).valueOr(nullptr);
        if (!audio) return false;
        world.Provide<ff::AudioDevice>(audio.get());
        ProjectName::RegisterSoundControllerTemplate(world);
        return true;
    }
    /// Plays of `id` the sound controller has given a voice so far (one per voice record).
    static int Heard(ProjectName::SEID id) {
        const ProjectName::SoundController* sound = ProjectName::SoundController::Instance();
        int n = 0;
        if (!sound) return 0;
        for (const auto& info : sound->playingInfo()) n += info && info->m_seId == id;
        return n;
    }

    void Start() { world.LoadSceneNow(ProjectName::SceneNames::MATCH); }
    FlankfallMaster& master() const { return *FlankfallMaster::Instance(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    void Seconds(float s) { Frames(int(std::ceil(s * 60.0f - 1e-3f))); }
    /// A finger down for one frame and up in the next.
    void Tap() {
        input->InjectTouch(0, ff::TouchPhase::Began, {270, 480});
        world.Frame();
        input->InjectTouch(0, ff::TouchPhase::Ended, {270, 480});
        world.Frame();
    }
    /// Steps until `done` holds; false when `maxFrames` pass first.
    bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Frame();
        }
        return done();
    }
    /// Taps until play has begun.
    bool StartPlay() {
        for (int i = 0; i < 40 && !master().IsGamePlaying(); ++i) {
            Tap();
            Seconds(0.25f);
        }
        return master().IsGamePlaying();
    }
    /// Turns every Red cell Blue: Red is left without tiles.
    void ConquerForBlue() {
        for (int x = 0; x < 5; ++x) {
            for (int z = 0; z < 7; ++z) {
                if (master().GetTileCell()[size_t(x)][size_t(z)].m_colorId == ColorId::Red)
                    master().ReverseTileOne(ColorId::Blue, x, z, {1, 0, 0});
            }
        }
    }
    /// Taps on the result until the scene has been loaded again.
    bool LeaveResult() {
        const ff::Ref<FlankfallMaster> before(&master());  // an address may be reused, a handle is not
        for (int i = 0; i < 60 && before; ++i) {
            Tap();
            Seconds(0.5f);
        }
        return !before && FlankfallMaster::Instance();
    }
    bool PlayABlueWin() {
        if (!StartPlay()) return false;
        ConquerForBlue();
        if (!Until([&] { return master().GetPlayingMode() == FlankfallMaster::PlayingMode::Result; })) return false;
        Seconds(0.6f);
        return LeaveResult();
    }
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder / std::string(ff::Analytics::FILE_NAME));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

}  // namespace fftest
