// The trigger-volume sensors with real Bullet overlaps: per-layer lists without duplicates, indices out of
// range refused with a warning, and the battle sensor's idea of who is an enemy.
#include "SoldierWorld.h"

#include "framework/DebugLog.h"
#include "units/CollisionCounter.h"
#include "units/CollisionCounterForBattle.h"

#include <string>
#include <vector>

namespace fftest {
namespace {

using Flankfall::CollisionCounter;
using Flankfall::CollisionCounterForBattle;
using ProjectName::CommonDefines;

// Captures log text for as long as it lives. The constructor installs a sink that appends each
// message to lines and keeps the sink it replaced; the destructor puts that one back. The
// installed lambda holds this, so the object has to stay where it was built.
struct LogLines {
    std::vector<std::string> lines;
    BaseSystem::LogSink previous;
    LogLines() {
        previous = BaseSystem::DebugLog::SetSink(
            [this](BaseSystem::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogLines() { BaseSystem::DebugLog::SetSink(std::move(previous)); }
};

// One trigger box and the counter on it, in a bare world without soldiers or a board. Physics is
// built from the world and declared after it, so it is also destroyed first.
struct CounterWorld {
    ff::World world;
    ff::PhysicsWorld physics{world};
    CollisionCounter* counter = nullptr;

    CounterWorld() {
        world.time().SetFixedStep(true);
        // Without gravity a body stays where a test puts it; otherwise it would start to fall
        // through the volume between frames.
        physics.SetGravity({0, 0, 0});
        ff::GameObject& volume = world.CreateObject("Volume");
        volume.AddComponent<ff::BoxCollider>().SetTrigger(true);
        volume.GetComponent<ff::BoxCollider>()->SetSize({2, 2, 2});
        counter = &volume.AddComponent<CollisionCounter>();
    }
    /// A small dynamic body on `layer`, out of the volume.
    ff::GameObject& Body(int layer, float x) {
        ff::GameObject& o = world.CreateObject("Body");
        o.SetLayer(layer);
        // x decides where the body starts: 5 to 7 is clear of the 2-unit box, while the range test
        // passes 0 to start inside it.
        o.transform().SetPosition({x, 0, 0});
        o.AddComponent<ff::SphereCollider>().SetRadius(0.2f);
        o.AddComponent<ff::Rigidbody>();
        return o;
    }
};

TEST(CollisionCounter, ListsWhatIsInsidePerLayerInOrderAndOnce) {
    CounterWorld w;
    ff::GameObject& soldierA = w.Body(CommonDefines::OBJ_LAYER_SOLDIER, 5.0f);
    ff::GameObject& tile = w.Body(CommonDefines::OBJ_LAYER_TILE, 6.0f);
    ff::GameObject& soldierB = w.Body(CommonDefines::OBJ_LAYER_SOLDIER, 7.0f);
    // A frame with everything outside comes first, so the move that follows is a real entry.
    w.world.Frame();
    for (ff::GameObject* o : {&soldierB, &tile, &soldierA}) o->transform().SetPosition({0, 0, 0});
    w.world.Frame();
    ASSERT_EQ(w.counter->GetCount(CommonDefines::OBJ_LAYER_SOLDIER), 2);
    EXPECT_EQ(w.counter->GetCount(CommonDefines::OBJ_LAYER_TILE), 1);
    EXPECT_EQ(w.counter->GetCount(CommonDefines::OBJ_LAYER_GROUND), 0);

    // a second begin without an end lists nothing new
    ff::Collider& a = *soldierA.GetComponent<ff::Collider>();
    // Calls the callback by hand with a collider that is already listed; the count has to stay at
    // 2.
    w.counter->OnTriggerEnter(a);
    EXPECT_EQ(w.counter->GetCount(CommonDefines::OBJ_LAYER_SOLDIER), 2);

    soldierB.transform().SetPosition({5, 0, 0});
    w.world.Frame();
    const auto& soldiers = w.counter->GetCollided(CommonDefines::OBJ_LAYER_SOLDIER);
    ASSERT_EQ(soldiers.size(), 1u);
    // Entries are compared by address: the one left must be soldierA's own collider, not just some
    // soldier.
    EXPECT_EQ(soldiers[0].get(), &a);

    // a collider that changes layer inside is looked for in its new layer when it leaves
    a.gameObject().SetLayer(CommonDefines::OBJ_LAYER_CORPSE);
    soldierA.transform().SetPosition({5, 0, 0});
    w.world.Frame();
    // The exit is looked up under the corpse layer, so the entry made under the soldier layer is
    // not found and the count stays at 1.
    EXPECT_EQ(w.counter->GetCount(CommonDefines::OBJ_LAYER_SOLDIER), 1);
}

TEST(CollisionCounter, ALayerOutOfRangeReadsEmptyWithAWarning) {
    CounterWorld w;
    ff::GameObject& body = w.Body(CommonDefines::OBJ_LAYER_SOLDIER, 0.0f);
    w.world.Frame();
    ASSERT_EQ(w.counter->GetCount(CommonDefines::OBJ_LAYER_SOLDIER), 1);
    // Installed after the valid query above, so the sink sees just the refused ones.
    LogLines log;
    // One below the range, the first index past its end, and one far beyond.
    for (int layer : {-1, CommonDefines::MAX_LAYER_COUNT, 1000}) {
        EXPECT_EQ(w.counter->GetCount(layer), 0) << layer;
        EXPECT_TRUE(w.counter->GetCollided(layer).empty()) << layer;
    }
    // Three layers with two queries each give six lines, and the first comes from GetCount(-1).
    // Warnings are expected just where GameDebug is enabled; the empty results hold either way.
    if (BaseSystem::GameDebug::ENABLED) {
        ASSERT_EQ(log.lines.size(), 6u);
        EXPECT_NE(log.lines[0].find("layer out of range: -1"), std::string::npos) << log.lines[0];
    }
    // an object on an engine layer above the game's is simply not counted
    body.SetLayer(20);
    // Leaving and entering again both happen on layer 20, so neither touches the soldier list, and
    // the 1 is the entry from the start of the test.
    body.transform().SetPosition({5, 0, 0});
    w.world.Frame();
    body.transform().SetPosition({0, 0, 0});
    w.world.Frame();
    EXPECT_EQ(w.counter->GetCount(CommonDefines::OBJ_LAYER_SOLDIER), 1) << "still listed from before the move";
}

TEST(BattleSensor, ListsLivingEnemiesOnlyAndKeepsThemThroughAColourChange) {
    SoldierWorld w;
    Soldier* blue = w.Spawn(ColorId::Blue, {0.0f, 0.0f, -11.0f});
    w.Spawn(ColorId::Blue, {-0.9f, 0.0f, -11.0f});
    w.Frames(2);
    CollisionCounterForBattle& sensor = *blue->m_collBattleCounter;
    ASSERT_EQ(sensor.GetColorId(), ColorId::Blue);
    EXPECT_EQ(sensor.GetCount(), 0) << "a soldier of its own colour is no enemy";
    // The blue neighbour 0.9 away is already inside. Enemies are judged on entry, so changing the
    // sensor's colour does not list it afterwards.
    sensor.SetColorId(ColorId::Red);
    w.Frames(2);
    EXPECT_EQ(sensor.GetCount(), 0) << "nor does it become one without entering again";
    // Back to Blue before the red soldier comes, or that one would enter as a friend.
    sensor.SetColorId(ColorId::Blue);

    Soldier* red = w.Spawn(ColorId::Red, {0.9f, 0.0f, -11.0f});
    w.Frames(1);
    ASSERT_EQ(sensor.GetCount(), 1);
    EXPECT_EQ(sensor.GetEnemiesList()[0].get(), red);
    // The colour matters on the way in and not while listed, so the recoloured soldier stays until
    // it is gone.
    red->SetColorId(ColorId::Blue);
    w.Frames(3);
    EXPECT_EQ(sensor.GetCount(), 1) << "listed until it leaves";
    w.world.Destroy(&red->gameObject());
    w.Frames(1);
    EXPECT_EQ(sensor.GetCount(), 0) << "leaving removes it whatever its colour";
}

TEST(BattleSensor, SoldiersSpawnedSideBySideDoNotTakeEachOtherForEnemies) {
    // the spawner colours a soldier before its sensor hears of anything, but after the sensor exists
    SoldierWorld w;
    // The two stand 0.7 apart, closer than the pair in the test above. An entry judged before the
    // colour was set could list a comrade, and the status check shows that both still walk on
    // instead of turning to each other.
    Soldier* a = w.Spawn(ColorId::Red, {0.0f, 0.0f, 11.0f});
    Soldier* b = w.Spawn(ColorId::Red, {0.7f, 0.0f, 11.0f});
    w.Frames(3);
    EXPECT_EQ(a->m_collBattleCounter->GetCount(), 0);
    EXPECT_EQ(b->m_collBattleCounter->GetCount(), 0);
    EXPECT_EQ(a->GetStatus(), Status::ToCatapult);
    EXPECT_EQ(b->GetStatus(), Status::ToCatapult);
}

}  // namespace
}  // namespace fftest
