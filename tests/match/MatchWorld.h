#pragma once
// A world holding a master whose lifecycle is switched off, with its real board of Tile copies, Bullet
// physics and seeded random streams, stepped at the fixed 1/60 s. Boards are written as the dump
// writes them: one string of five B/R/N letters per row, row z = 0 first.

#include "match/FlankfallMaster.h"
#include "match/MatchTemplates.h"
#include "match/Tile.h"
#include "units/Soldier.h"
#include "units/UnitTemplates.h"
#include "tests/framework/TestServices.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fftest {

using Flankfall::ColorId;
using Flankfall::FlankfallMaster;
using Flankfall::IVec2;
using Flankfall::Tile;

struct MatchWorld {
    ff::EngineServices services{RulesServices(7, /*animation=*/false)};
    ff::World& world = services.world();
    ff::PhysicsWorld& physics = *services.physics();
    ff::Resources& resources = *services.resources();
    FlankfallMaster* master = nullptr;

    /// `withSoldiers` false leaves the soldier template out: a release then only counts (and warns).
    explicit MatchWorld(bool withSoldiers = true) {
        Flankfall::RegisterMatchTemplates(world);
        if (withSoldiers) Flankfall::RegisterUnitTemplates(world);
        ff::GameObject& o = world.CreateObject("FlankfallMaster");
        master = &o.AddComponent<FlankfallMaster>();
        master->SetEnabled(false);  // the rules alone: no setup, no clock
        master->BuildBoard();
        world.Frame();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
    /// Steps whole frames covering `seconds` of game time.
    void Seconds(float seconds) { Frames(int(std::ceil(seconds * 60.0f - 1e-3f))); }

    static ColorId Letter(char c) { return c == 'B' ? ColorId::Blue : c == 'R' ? ColorId::Red : ColorId::Neutral; }

    /// Sets the rule colours of the rows given (row z = 0 first); the tiles are left as they are.
    void SetBoard(const std::vector<std::string>& rows) {
        auto& grid = master->GetTileCell();
        for (size_t z = 0; z < rows.size(); ++z) {
            for (size_t x = 0; x < rows[z].size(); ++x) grid[x][z].m_colorId = Letter(rows[z][x]);
        }
    }
    std::vector<std::string> Board() const { return master->BoardRows(); }
    char At(int x, int z) const { return Board()[size_t(z)][size_t(x)]; }
    Tile& TileAt(int x, int z) { return *master->GetTileCell()[size_t(x)][size_t(z)].m_tile; }
    /// A soldier of `team` standing over cell (x, z), in the team's list as a released one would be.
    Flankfall::Soldier& SoldierOn(ColorId team, int x, int z) {
        const ff::Vec3 at = FlankfallMaster::GetTileLocation(x, z) + ff::Vec3(0.0f, 0.3f, 0.0f);
        Flankfall::Soldier* s = master->PopupNewSoldierFromTile(team, at, ff::Quat(1, 0, 0, 0));
        EXPECT_NE(s, nullptr) << "no Soldier template";
        return *s;
    }
};

}  // namespace fftest
