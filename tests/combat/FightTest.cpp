// Fights start on an enemy in the battle sensor and end at the fight's next step once the sensor is
// empty; the dead drop out of the list.
#include "CombatWorld.h"

#include "units/AttackId.h"
#include "units/CollisionCounterForBattle.h"

namespace fftest {
namespace {

using Status = Soldier::Status;

TEST(Fighting, AWalkerWithoutATileWalksBackAfterTheFight) {
    CombatWorld w;
    Soldier& blue = w.SpawnAt(ColorId::Blue, {0, 0.25f, 0});
    Soldier& red = w.SpawnAt(ColorId::Red, {0, 0.25f, 1.2f}, 180.0f);
    w.Frames(2);
    ASSERT_EQ(blue.GetStatus(), Status::Fight);
    red.transform().SetPosition({4, 0, 6});
    EXPECT_TRUE(w.Until([&] { return blue.GetStatus() != Status::Fight; }, 70));
    EXPECT_EQ(blue.GetStatus(), Status::ToCatapult);
    EXPECT_EQ(blue.RunningStatusRoutineCount(), 1);
}

TEST(Fighting, ASoldierDyingInsideTheSensorLeavesTheListWithinATenthOfASecond) {
    CombatWorld w;
    Soldier& blue = w.SpawnAt(ColorId::Blue, {0, 0.25f, 0});
    Soldier& red = w.SpawnAt(ColorId::Red, {0, 0.25f, 1.2f}, 180.0f);
    w.Frames(2);
    ASSERT_EQ(blue.m_collBattleCounter->GetCount(), 1);
    red.PutDamage(Flankfall::BOMB_BLAST_ATTACK_ID, 10.0f, {0, 0, 1}, 2.0f, nullptr);
    w.Frames(6);
    EXPECT_EQ(blue.m_collBattleCounter->GetCount(), 0);
    EXPECT_TRUE(w.Until([&] { return blue.GetStatus() == Status::ToCatapult; }, 70));
}

}  // namespace
}  // namespace fftest
