// Guards leave their tile when it turns or when they are shoved off it, and go back to praying after a
// fight while they still stand on it.
#include "CombatWorld.h"

#include "items/Coin.h"
#include "units/CollisionCounterForBattle.h"

#include <algorithm>

namespace fftest {
namespace {

using Status = Soldier::Status;

// The guard effect is the one child of the soldier made by the effects bank.
ff::GameObject* GuardEffect(Soldier& s, ColorId team) {
    const std::string name = Flankfall::VfxBank::DefaultPrefabName(
        team == ColorId::Blue ? Flankfall::VfxBank::Type::GuardTileBlue : Flankfall::VfxBank::Type::GuardTileRed);
    for (ff::Transform* child : s.transform().children()) {
        if (child->gameObject().name() == name && !child->gameObject().destroyed()) return &child->gameObject();
    }
    return nullptr;
}

TEST(Guarding, AGuardLeavesWhenItsTileTurnsOrWhenItIsShovedOff) {
    for (const bool enemyTurn : {true, false}) {
        SCOPED_TRACE(enemyTurn ? "the enemy turns the tile" : "shoved onto the next cell");
        CombatWorld w;
        Soldier& guard = w.Guard(ColorId::Blue, 2, 3);
        ASSERT_NE(guard.GetProtectingTile(), nullptr);
        ff::Ref<ff::GameObject> effect(GuardEffect(guard, ColorId::Blue));
        EXPECT_TRUE(effect);
        w.Seconds(0.5f);
        EXPECT_EQ(guard.GetStatus(), Status::GuardTheTile);  // nothing happens: it keeps praying

        if (enemyTurn) {
            w.master().ReverseTileOne(ColorId::Red, 2, 3, {1, 0, 0});
        } else {
            guard.transform().SetPosition(FlankfallMaster::GetTileLocation(3, 3) + ff::Vec3(0, 0.05f, 0));
        }
        w.Frames(1);
        EXPECT_EQ(guard.GetStatus(), Status::ToCatapult);
        EXPECT_EQ(guard.GetProtectingTile(), nullptr);
        w.Frames(1);
        EXPECT_FALSE(effect);
    }
}

TEST(Fighting, AGuardFightsAnEnemyThatComesNearAndPraysAgainWhenItHasGone) {
    CombatWorld w;
    Soldier& guard = w.Guard(ColorId::Blue, 2, 3);
    Soldier& enemy = w.SpawnAt(ColorId::Red, FlankfallMaster::GetTileLocation(2, 3) + ff::Vec3(0, 0.25f, 1.2f), 180.0f);
    w.Frames(2);
    EXPECT_EQ(guard.GetStatus(), Status::Fight);
    EXPECT_EQ(enemy.GetStatus(), Status::Fight);
    EXPECT_TRUE(guard.IsApplyingRootMotion());

    // the match is not being played, so their blows do nothing and the fight goes on
    w.Seconds(1.5f);
    EXPECT_EQ(guard.GetStatus(), Status::Fight);
    EXPECT_FLOAT_EQ(enemy.GetLife(), Soldier::DEFAULT_LIFE_VALUE);

    enemy.transform().SetPosition({4, 0, -6});
    int emptied = -1, ended = -1;
    for (int frame = 0; frame < 120 && ended < 0; ++frame) {
        w.world.Frame();
        if (emptied < 0 && guard.m_collBattleCounter->GetCount() == 0) emptied = frame;
        if (guard.GetStatus() != Status::Fight) ended = frame;
    }
    ASSERT_GE(emptied, 0);
    ASSERT_GE(ended, emptied);
    EXPECT_LE(ended - emptied, 61);  // the 1.0 s blow wait at most, then the next step ends it
    // it stood on its tile, so it guards again (a guard moved off its cell walks back in the same frame)
    const auto cell = FlankfallMaster::GetWorldToTileLocation(guard.transform().position());
    if (cell && *cell == Flankfall::IVec2{2, 3})
        EXPECT_EQ(guard.GetStatus(), Status::GuardTheTile);
    else
        EXPECT_EQ(guard.GetStatus(), Status::ToCatapult);
}

// What a claimer does in the frame its hop ends; none of it may let the body sink into the tile it still
// passes through.
enum class HopEnd { Fight, ChaseCoin, SentBack };

TEST(Guarding, AClaimerThatTurnsToSomethingElseAsItsHopEndsStaysOnItsTile) {
    for (const HopEnd what : {HopEnd::Fight, HopEnd::ChaseCoin, HopEnd::SentBack}) {
        SCOPED_TRACE(what == HopEnd::Fight ? "a fight" : what == HopEnd::ChaseCoin ? "a coin" : "sent back");
        CombatWorld w;
        const int x = 2, z = 3;
        const ff::Vec3 centre = FlankfallMaster::GetTileLocation(x, z);
        w.master().ReverseTileOne(ColorId::Red, x, z, {1, 0, 0});
        w.Seconds(0.7f);
        Soldier& s = w.Spawn(ColorId::Blue, centre + ff::Vec3(0, 0.7f, -1.8f));
        w.world.Frame();
        s.LaunchFromCatapult(centre);
        // the claim, then during the hop an enemy on the next cell, clear of the claimed tile's turn
        ASSERT_TRUE(w.Until([&] { return s.GetProtectingTile() != nullptr; }, 120));
        if (what == HopEnd::Fight) w.SpawnAt(ColorId::Red, centre + ff::Vec3(1.3f, 0.25f, 0.0f), -90.0f);
        ASSERT_TRUE(w.Until([&] { return s.GetStatus() != Soldier::Status::FlyAway; }, 60));
        if (what == HopEnd::ChaseCoin) {
            ff::GameObject& o = w.world.CreateObject("coin");
            o.transform().SetPosition(centre + ff::Vec3(0.6f, 0.3f, 0.3f));
            Flankfall::Coin& coin = o.AddComponent<Flankfall::Coin>();
            coin.SetEnabled(false);
            s.TemptationByCoin(&coin);
        } else if (what == HopEnd::SentBack) {
            s.ComeBackToCatapult();
        }
        const Status expected = what == HopEnd::Fight       ? Status::Fight
                                : what == HopEnd::ChaseCoin ? Status::ChaseCoin
                                                            : Status::ToCatapult;
        EXPECT_EQ(s.GetStatus(), expected);

        // the pass-through outlasts the hop; long after it the soldier still stands on the board
        float lowest = s.transform().position().y;
        for (int i = 0; i < 150; ++i) {
            w.world.Frame();
            lowest = std::min(lowest, s.transform().position().y);
        }
        EXPECT_TRUE(s.IsAlive());
        EXPECT_GT(lowest, 0.15f) << "sank into its tile";
        EXPECT_EQ(FlankfallMaster::GetWorldToTileLocation(s.transform().position()), (Flankfall::IVec2{x, z}));
    }
}

// A turning tile shoves whoever stands on it for its 0.1-0.36 s window, one impulse a frame while they touch
// it; riding its rising face they touch it for most of the window. That is a hop, not a throw. Its falling
// half lets go of what stood there, and the half that comes over must not press it through the island.
TEST(Guarding, ASoldierOnATurningTileIsShovedOffItNotThrownAcrossTheBoard) {
    for (const float along : {-0.8f, -0.6f, -0.4f, -0.2f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f}) {
        SCOPED_TRACE(along);
        CombatWorld w;
        Soldier& s = w.Spawn(ColorId::Blue, {0.0f, 0.3f, along});  // on (2, 3), the tile round the origin
        w.Seconds(0.5f);
        const ff::Vec3 start = s.transform().position();
        w.master().GetTileCell()[2][3].m_colorId = ColorId::Blue;
        w.master().GetTileCell()[2][3].m_tile->Reverse(ColorId::Blue, {-1, 0, 0}, false);  // rolls towards +z
        float top = start.y;
        for (int i = 0; i < 180; ++i) {
            w.world.Frame();
            top = std::max(top, s.transform().position().y);
        }
        const ff::Vec3 end = s.transform().position();
        EXPECT_LT(top - start.y, 4.0f);
        // the rising half tosses it, the half that comes over brushes it back: two cells at most
        EXPECT_LT(std::fabs(end.z - start.z), 5.0f) << "thrown across the board";
        EXPECT_GT(end.y, 0.15f) << "fell between the tiles";
    }
}

}  // namespace
}  // namespace fftest
