#pragma once
// A match in play for the item tests: the framework (for the start touch), Bullet physics, animation, seeded
// random generator, OpenAL loopback with the game's sound controller, the effects bank, the match and item
// templates and a master running its real lifecycle, started by a scripted touch. No catapults and no computer
// opponent, so nothing moves on the board unless a test makes it. Stepped at the fixed 1/60 s.

#include "framework/SceneNames.h"
#include "items/ItemTemplates.h"
#include "match/FlankfallMaster.h"
#include "match/MatchTemplates.h"
#include "match/Tile.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Rotation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "presentation/sound/SoundController.h"
#include "presentation/effects/VfxBank.h"
#include "scenes/GameContent.h"
#include "tests/framework/FrameworkWorld.h"
#include "units/Soldier.h"
#include "units/UnitTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace fftest {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;
using Flankfall::Treasure;

struct ItemWorld {
    static ff::ServiceOptions Services() {
        ff::ServiceOptions s = FrameworkWorld::Services();
        s.audio = ff::AudioMode::Loopback;
        s.audioOptional = true;
        s.random = true;
        s.seed = 11;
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

    /// The whole match scene (catapults, markers, starting soldiers, the computer opponent), or the master
    /// alone on a bare world.
    enum class Scene { Bare, Whole };

    /// With `startPlay` the match is brought into play (about two seconds of setup and the start touch).
    explicit ItemWorld(bool startPlay = true, Scene scene = Scene::Bare) {
        fw.StartFramework();
        if (scene == Scene::Whole) {
            Flankfall::InstallGameContent(world);
            ProjectName::SoundController::Create(world);
            world.LoadSceneNow(ProjectName::SceneNames::MATCH);
            master = FlankfallMaster::Instance();
            if (startPlay) StartPlay();
            return;
        }
        Flankfall::RegisterMatchTemplates(world);
        Flankfall::RegisterItemTemplates(world);
        Flankfall::RegisterUnitTemplates(world);
        ProjectName::RegisterSoundControllerTemplate(world);
        ProjectName::SoundController::Create(world);
        Flankfall::RegisterVfxTemplates(world);
        world.Instantiate(Flankfall::VfxBank::TEMPLATE_NAME);
        ff::GameObject& o = world.CreateObject("FlankfallMaster");
        master = &o.AddComponent<FlankfallMaster>();
        if (startPlay) StartPlay();
    }

    /// Taps until the start gate takes a touch and play begins (a tap before the gate opens is not read).
    void StartPlay() {
        for (int i = 0; i < 600 && !master->IsGamePlaying(); ++i) {
            if (i % 6 == 0) fw.input->InjectTouch(0, ff::TouchPhase::Began, {270, 480});
            if (i % 6 == 3) fw.input->InjectTouch(0, ff::TouchPhase::Ended, {270, 480});
            world.Frame();
        }
        ASSERT_TRUE(master->IsGamePlaying()) << "the match never came into play";
    }

    /// A soldier of `colorId` standing at `position` (on the board's surface), facing +z for Blue and -z for
    /// Red, listed in its team as the master lists its starting soldiers. With no catapult it stays put.
    Flankfall::Soldier& AddSoldier(ColorId colorId, ff::Vec3 position) {
        const ff::Quat facing = ff::AngleAxis(colorId == ColorId::Blue ? 0.0f : 180.0f, {0, 1, 0});
        ff::GameObject* o = world.Instantiate("Soldier", position + ff::Vec3(0, 0.25f, 0), facing);
        EXPECT_NE(o, nullptr);
        Flankfall::Soldier& soldier = *o->GetComponent<Flankfall::Soldier>();
        soldier.SetColorId(colorId);
        master->GetSoldierList(colorId).push_back(&soldier);
        return soldier;
    }
    /// What a captured tile lets out, as its item class: the master's release of `item` at `position` for
    /// `colorId` (null when nothing was made).
    template <class T>
    T* Release(Flankfall::Treasure item, ff::Vec3 position, ColorId colorId = ColorId::Neutral) {
        ff::GameObject* o = master->PopupItemFromTile(item, position, colorId);
        return o ? o->GetComponent<T>() : nullptr;
    }
    /// Whether the team list holds the soldier.
    bool Listed(ColorId colorId, const Flankfall::Soldier* soldier) const {
        const auto& list = master->GetSoldierList(colorId);
        return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.get() == soldier; });
    }

    /// Whether the play with this serial still sounds (and loops, when asked).
    static bool Sounding(int serial, bool* outLoop = nullptr) {
        const ProjectName::SoundController* sound = ProjectName::SoundController::Instance();
        if (!sound || serial < 0) return false;
        for (const auto& info : sound->playingInfo()) {
            if (!info || info->m_serialId != serial || !ProjectName::SoundController::IsSounding(*info)) continue;
            if (outLoop) *outLoop = info->m_audioSource && info->m_audioSource->loop();
            return true;
        }
        return false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    /// Steps whole frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(int(std::ceil(seconds * 60.0f - 1e-3f))); }

    /// Sets the board through the master's own rule (tiles turn, scores follow), row z = 0 first, letters
    /// B / R / N. The board must hold both colours: one Blue and one Red cell go first and are never
    /// overwritten, so no moment of the setting leaves a team without tiles (that would end the match).
    void SetBoard(const std::vector<std::string>& rows) {
        struct Cell {
            int x, z;
            ColorId id;
        };
        std::vector<Cell> firsts, others, neutrals;
        for (size_t z = 0; z < rows.size(); ++z) {
            for (size_t x = 0; x < rows[z].size(); ++x) {
                const char c = rows[z][x];
                const ColorId id = c == 'B' ? ColorId::Blue : c == 'R' ? ColorId::Red : ColorId::Neutral;
                const Cell cell{int(x), int(z), id};
                const bool first = id != ColorId::Neutral && std::none_of(firsts.begin(), firsts.end(),
                                                                          [&](const Cell& f) { return f.id == id; });
                (first ? firsts : id == ColorId::Neutral ? neutrals : others).push_back(cell);
            }
        }
        ASSERT_EQ(firsts.size(), 2u) << "a board for these tests holds both colours";
        for (const auto* list : {&firsts, &others, &neutrals}) {
            for (const Cell& c : *list) master->ReverseTileOne(c.id, c.x, c.z, {1, 0, 0});
        }
        ASSERT_EQ(master->endReason(), FlankfallMaster::EndReason::None);
    }
    std::vector<std::string> Board() const { return master->BoardRows(); }
};

}  // namespace fftest
