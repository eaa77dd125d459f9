// The hit test of a fight clip's blow: attack numbers, hit points, attack ids and what one blow does.
#include "CombatWorld.h"

#include "framework/DebugLog.h"
#include "platform/physics/Collider.h"
#include "presentation/sound/SoundController.h"
#include "units/AttackId.h"
#include "units/CollisionCounterForBattle.h"

namespace fftest {
namespace {

using Status = Soldier::Status;

// Two soldiers facing each other 0.7 apart, without battle sensors, so they stand still and only the
// blows a test raises land.
struct Duel {
    CombatWorld w;
    Soldier* attacker = nullptr;
    Soldier* victim = nullptr;

    // With play false the match is never started, which the out-of-play test uses to show that a
    // blow then does nothing.
    explicit Duel(bool play = true) {
        if (play) {
            EXPECT_TRUE(w.StartPlay());
        }
        attacker = &w.Spawn(ColorId::Blue, {0, 0.25f, 0});
        victim = &w.Spawn(ColorId::Red, {0, 0.25f, 0.7f}, 180.0f);
        attacker->m_collBattleCounter->gameObject().SetActive(false);
        victim->m_collBattleCounter->gameObject().SetActive(false);
        // Soldiers wake in their first frame, so these steps come before a test raises any blow.
        w.Frames(2);
    }
    ff::Vec3 HitPoint(size_t i) const { return attacker->m_fightCollisionTr.at(i)->transform().position(); }
};

TEST(Blows, AttackNumbersHitPointsAndPower) {
    struct Case {
        const char* what;
        std::vector<int> events;
        float life;   // the victim's, afterwards
        int serials;  // fight serials taken
    };
    // An event packs power in the thousands, attack number in the tens and hit point in the units:
    // 2001 is power 2, attack 0, point 1, and costs 2 x 2.5 of a life of 10. An attack number
    // equal to the last one is ignored, so 1001 twice lands once while 1001 then 1011 lands twice.
    // In {1009, 1000} both carry attack 0; the second still lands because the rejected first one
    // was not remembered.
    const Case cases[] = {
        {"one blow of power 1", {1001}, 7.5f, 1},
        {"the same blow raised twice", {1001, 1001}, 7.5f, 1},
        {"two blows", {1001, 1011}, 5.0f, 2},
        {"power 2", {2001}, 5.0f, 1},
        {"power 3", {3001}, 2.5f, 1},
        {"no hit point 9", {1009}, 10.0f, 0},
        {"a negative argument", {-1001}, 10.0f, 0},
        {"a missing hit point leaves the last attack number", {1009, 1000}, 7.5f, 1},
        {"a blow that meets no one still takes a serial", {1000, 1010}, 7.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Duel d;
        // the last case's second blow turns the attacker away first, so it meets nobody
        const int32_t before = Soldier::AttackSerialId();
        for (size_t i = 0; i < c.events.size(); ++i) {
            if (i == 1 && c.events[1] == 1010) d.attacker->transform().SetRotation(ff::AngleAxis(180.0f, {0, 1, 0}));
            d.attacker->AnimEvent_FightCollision(c.events[i]);
        }
        EXPECT_FLOAT_EQ(d.victim->GetLife(), c.life);
        // The serial counter is static and runs on from one duel to the next, so only the
        // difference from the value read before the blows means anything.
        EXPECT_EQ(Soldier::AttackSerialId() - before, c.serials);
    }
}

TEST(Blows, AHitPointTheSoldierDoesNotHaveIsIgnoredWithAWarning) {
    if (!BaseSystem::GameDebug::ENABLED) GTEST_SKIP() << "the debug log is compiled out of this build";
    Duel d;
    std::vector<std::string> lines;
    auto previous =
        BaseSystem::DebugLog::SetSink([&](BaseSystem::LogLevel, std::string_view t) { lines.emplace_back(t); });
    d.attacker->AnimEvent_FightCollision(1009);
    // Restored before the assertions: the sink writes into the local lines, and a failing ASSERT
    // leaves the function at once.
    BaseSystem::DebugLog::SetSink(std::move(previous));
    EXPECT_FLOAT_EQ(d.victim->GetLife(), 10.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("hit point 9"), std::string::npos) << lines[0];
}

TEST(Blows, OneBlowDamagesAnEnemyOnceHoweverManyOfItsCollidersItTouches) {
    Duel d;
    // two more colliders on the victim's body, both inside the blow's sphere
    const ff::Vec3 hand = d.HitPoint(0);
    for (float side : {-0.12f, 0.12f}) {
        // Parented to the victim so that looking up from the collider finds the same soldier as
        // its own body does.
        ff::GameObject& extra = d.w.world.CreateObject("extra", &d.victim->transform());
        extra.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_SOLDIER);
        extra.transform().SetPosition(hand + ff::Vec3(side, 0, 0.3f));
        extra.AddComponent<ff::SphereCollider>().SetRadius(0.08f);
    }
    d.w.Frames(1);
    std::vector<ff::RaycastHit> hits;
    // A separate cast from the hand, made before the blow, counts what lies in reach. Triggers are
    // left out, so sensors do not add to the count.
    d.w.physics.SphereCastAll(hand, 0.35f, {0, 0, 1}, 0.25f, hits, 1u << ProjectName::CommonDefines::OBJ_LAYER_SOLDIER,
                              ff::QueryTriggers::Ignore);
    int onVictim = 0;
    for (const ff::RaycastHit& h : hits)
        onVictim += h.collider->gameObject().GetComponentInParent<Soldier>() == d.victim;
    // The premise of the test: with fewer than three colliders touched, a single loss of 2.5 would
    // say nothing about counting a soldier once.
    ASSERT_GE(onVictim, 3);

    // The static holds the serial the next blow will use, so the victim's list must contain
    // exactly this value and the counter must then stand one higher.
    const int32_t id = Soldier::AttackSerialId();
    d.attacker->AnimEvent_FightCollision(1000);
    EXPECT_FLOAT_EQ(d.victim->GetLife(), 7.5f);
    EXPECT_EQ(d.victim->GetDamageIdList(), std::vector<int32_t>{id});
    EXPECT_EQ(Soldier::AttackSerialId(), id + 1);
}

TEST(Blows, NothingLandsOutsidePlayOrFromTheDeadOrOnFriends) {
    {
        Duel d(false);
        const int32_t before = Soldier::AttackSerialId();
        // Power 3 would take 7.5 from an enemy in play, so an untouched life and an unchanged
        // serial show the event was dropped before it took one.
        d.attacker->AnimEvent_FightCollision(3000);
        EXPECT_FLOAT_EQ(d.victim->GetLife(), 10.0f);
        EXPECT_EQ(Soldier::AttackSerialId(), before);
    }
    {
        Duel d;
        d.victim->ChangeSides(ColorId::Blue);
        d.w.Frames(1);
        d.attacker->AnimEvent_FightCollision(3000);
        EXPECT_FLOAT_EQ(d.victim->GetLife(), 10.0f);  // now a friend
        d.attacker->PutDamage(Flankfall::BOMB_BLAST_ATTACK_ID, 10.0f, {0, 0, 1}, 2.0f, nullptr);
        d.attacker->AnimEvent_FightCollision(3010);  // a dead soldier strikes no more
        EXPECT_FLOAT_EQ(d.victim->GetLife(), 10.0f);
    }
}

TEST(Blows, TheBlastIdIsApartFromEveryFightSerial) {
    // a soldier hit by a fight blow, whatever its serial, is still harmed by a blast
    Duel d;
    d.attacker->AnimEvent_FightCollision(1000);
    ASSERT_FLOAT_EQ(d.victim->GetLife(), 7.5f);
    // A victim ignores an attack id it has already taken, so a blast id equal to the earlier
    // blow's serial would do nothing here. Being distinct, it takes 10 from the remaining 7.5 and
    // kills.
    d.victim->PutDamage(Flankfall::BOMB_BLAST_ATTACK_ID, 10.0f, {0, 0, 1}, 2.0f, nullptr);
    EXPECT_EQ(d.victim->GetStatus(), Status::Dead);
    // and a repeated id is ignored whatever its source
    Soldier& other = d.w.Spawn(ColorId::Red, {3, 0.25f, 0});
    d.w.Frames(1);
    // Damage is put directly under a chosen id, with no fight clip involved: 10 - 2.5 = 7.5, and
    // the second call changes nothing.
    other.PutDamage(42, 2.5f, {0, 0, 1}, 0.0f, nullptr);
    other.PutDamage(42, 2.5f, {0, 0, 1}, 0.0f, nullptr);
    EXPECT_FLOAT_EQ(other.GetLife(), 7.5f);
}

TEST(Blows, FourLightBlowsOrTwoHeavyOnesKillAFreshSoldier) {
    for (int power : {1, 2}) {
        Duel d;
        // Life is 10 and a blow takes 2.5 per power: 4 x 2.5 or 2 x 5 uses it up exactly.
        const int blows = power == 1 ? 4 : 2;
        for (int i = 0; i < blows; ++i) {
            // Checked ahead of every blow, so death has to come on the last one and not earlier.
            EXPECT_NE(d.victim->GetStatus(), Status::Dead);
            // The attack number alternates, 1000, 1010, 1000, 1010, because a repeat of the last
            // number would be ignored.
            d.attacker->AnimEvent_FightCollision(power * 1000 + (i % 2) * 10);
        }
        EXPECT_EQ(d.victim->GetStatus(), Status::Dead) << "power " << power;
    }
}

// Plays of the damage sound so far.
int DamageSounds() {
    const ProjectName::SoundController* sound = ProjectName::SoundController::Instance();
    // Without a controller the result is -1, which matches neither expected count, so a missing
    // sound system cannot pass for silence.
    if (!sound) return -1;
    int n = 0;
    for (const auto& voice : sound->playingInfo())
        n += voice && voice->m_serialId > 0 && voice->m_seId == ProjectName::SEID::Damage;
    return n;
}

TEST(Blows, TheDamageSoundIsHeardOnlyForAKillingFightBlow) {
    struct Case {
        const char* what;
        int event;  // a fight blow, or 0 for a blast
        bool heard;
    };
    // Power 4 takes 4 x 2.5 = 10 and kills in one blow, while power 2 leaves 5. The blast is
    // lethal too, so what separates it from the first case is the kind of attack.
    const Case cases[] = {
        {"a killing fight blow", 4000, true},
        {"a blow that only hurts", 2000, false},
        {"a killing blast", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Duel d;
        // Starting from zero lets the count after the hit be read as the sounds this hit started.
        ASSERT_EQ(DamageSounds(), 0);
        if (c.event)
            d.attacker->AnimEvent_FightCollision(c.event);
        else
            d.victim->PutDamage(Flankfall::BOMB_BLAST_ATTACK_ID, 10.0f, {0, 0, 1}, 2.0f, nullptr);
        // No frame is stepped after the hit, so the sound must already be listed when the damage
        // call returns.
        EXPECT_EQ(DamageSounds(), c.heard ? 1 : 0);
    }
}

}  // namespace
}  // namespace fftest
