// The one instance of a scene manager: registered in Awake, the last one wins, and it goes with its object
// without taking a later instance's registration along.
#include "framework/FadeManager.h"
#include "framework/SceneSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

namespace {

struct Bank : ff::Component, BaseSystem::SceneSingleton<Bank> {
    void Awake() override { RegisterInstance(this); }
    void OnDestroy() override { UnregisterInstance(); }
};

TEST(SceneSingleton, LastRegisteredWinsAndAnOlderOneLeavesItAlone) {
    ff::World world;
    EXPECT_EQ(Bank::Instance(), nullptr);
    ff::GameObject& first = world.CreateObject("first");
    Bank& a = first.AddComponent<Bank>();
    EXPECT_EQ(Bank::Instance(), &a);
    ff::GameObject& second = world.CreateObject("second");
    Bank& b = second.AddComponent<Bank>();
    EXPECT_EQ(Bank::Instance(), &b);

    world.Destroy(&first);  // the older one goes: the newer keeps its registration
    world.Frame();
    EXPECT_EQ(Bank::Instance(), &b);
    world.Destroy(&second);
    world.Frame();
    EXPECT_EQ(Bank::Instance(), nullptr);
}

TEST(SceneSingleton, ASceneLoadTakesTheInstanceAlongAndTheNextSceneBringsItsOwn) {
    ff::World world;
    world.RegisterScene("S", [](ff::World& w) { w.CreateObject("bank").AddComponent<Bank>(); });
    ASSERT_TRUE(world.LoadSceneNow("S"));
    Bank* before = Bank::Instance();
    ASSERT_NE(before, nullptr) << "registered once the scene's build wakes it";
    world.LoadScene("S");
    world.Frame();
    ASSERT_NE(Bank::Instance(), nullptr);
    EXPECT_EQ(&Bank::Instance()->gameObject(), world.Find("bank"));
}

TEST(SceneSingleton, AManagerMadeInsideABuildIsReachableAtOnce) {
    // Create is called from scene builders, where Awake waits for the build's end
    ff::World world;
    BaseSystem::FadeManager* made = nullptr;
    world.Build([&] {
        made = BaseSystem::FadeManager::Create(world);
        EXPECT_EQ(BaseSystem::FadeManager::instance(), made);
        EXPECT_EQ(BaseSystem::FadeManager::Create(world), made) << "a second Create gives the same one";
    });
    ASSERT_NE(made, nullptr);
    world.DestroyImmediate(&made->gameObject());
    EXPECT_EQ(BaseSystem::FadeManager::instance(), nullptr);
}

}  // namespace
