#pragma once
// A match in play for the item tests: the framework (for the start touch), Bullet physics, a seeded
// random generator, the match and item templates and a master running its real lifecycle, started by a
// scripted touch. No catapults and no computer opponent, so nothing moves on the board unless a test
// makes it. Stepped at the fixed 1/60 s.

#include "items/ItemTemplates.h"
#include "match/FlankfallMaster.h"
#include "match/MatchTemplates.h"
#include "match/Tile.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"
#include "tests/framework/FrameworkWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fftest {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;

struct ItemWorld {
    FrameworkWorld fw;
    ff::World& world = fw.world;
    ff::PhysicsWorld physics{world};
    ff::Random random{11};
    ff::Resources resources;
    FlankfallMaster* master = nullptr;

    /// With `startPlay` the match is brought into play (about two seconds of setup and the start touch).
    explicit ItemWorld(bool startPlay = true) {
        world.Provide<ff::Random>(&random);
        world.Provide<ff::Resources>(&resources);
        fw.StartFramework();
        Flankfall::RegisterMatchTemplates(world);
        Flankfall::RegisterItemTemplates(world);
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
    std::vector<std::string> Board() const {
        std::vector<std::string> rows;
        auto& grid = master->GetTileCell();
        for (size_t z = 0; z < 7; ++z) {
            std::string row;
            for (size_t x = 0; x < 5; ++x) {
                const ColorId c = grid[x][z].m_colorId;
                row += c == ColorId::Blue ? 'B' : c == ColorId::Red ? 'R' : 'N';
            }
            rows.push_back(row);
        }
        return rows;
    }

};

}  // namespace fftest
