// The start-up hook builds the framework group in its fixed order before any scene object wakes, and the
// group survives scene loads.
#include "FrameworkWorld.h"

#include "framework/FadeManager.h"
#include "framework/InputManager.h"
#include "framework/LocalizeTextManager.h"
#include "framework/RenderManager.h"
#include "platform/scene/GameObject.h"
#include "framework/InitializeSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace BaseSystem;

namespace {

// Notes what already exists when the save store is asked for: the store comes after the manager's own
// set-up and before every other service.
struct StoreProbe {
    // Both flags start at true, the failing value, so the checks for false can pass only after the
    // factory has run and overwritten them.
    bool managerInstanceSet = true;
    bool inputExisted = true;
    int calls = 0;
};

// The save-store factory is static state on SystemManager, so it must be in place before a test
// starts the framework, and it must be taken out again before the fixture whose pointer it holds
// goes away.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        SystemManager::SetSaveStoreFactory([this](ff::World& world) {
            ++probe.calls;
            // The singletons are sampled at the moment of the call, since by the time
            // StartFramework returns both are set and the order could no longer be seen.
            probe.managerInstanceSet = SystemManager::Instance() != nullptr;
            probe.inputExisted = InputManager::instance() != nullptr;
            // stands in for the store: this library cannot link persistence/ (it builds on us)
            return &world.CreateObject("LocalSaveData");
        });
    }
    // The lambda captures this fixture, so a factory left installed would call into a destroyed
    // object from the next test that builds the framework.
    void TearDown() override { SystemManager::SetSaveStoreFactory(nullptr); }

    StoreProbe probe;
    // Declared after the probe, so the world is destroyed first and the probe outlives it.
    fftest::FrameworkWorld fw;
};

// Keeps the order of the children, so comparing the result with a list checks the creation order
// and also catches an extra or absent child.
std::vector<std::string> childNames(ff::GameObject& group) {
    std::vector<std::string> names;
    for (ff::Transform* child : group.transform().children()) names.push_back(child->gameObject().name());
    return names;
}

}  // namespace

TEST_F(Startup, BuildsTheGroupInOrderAndPublishesTheManagerLast) {
    SystemManager& manager = fw.StartFramework();
    ff::GameObject* group = fw.world.Find("BaseSystem");
    // A failed ASSERT leaves the test here, because the group is dereferenced below.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(manager.systemGroupObject(), group);
    // The second name is the object returned by the factory above, which shows that the store is
    // placed directly after the manager's own object.
    EXPECT_EQ(childNames(*group),
              (std::vector<std::string>{"SystemManager", "LocalSaveData", "InputManager", "RenderManager",
                                        "SystemCanvas", "FadeManager", "LocalizeTextManager"}));
    EXPECT_EQ(probe.calls, 1);
    // The manager's object is already the first child when the store is requested, yet Instance()
    // is still null: having the object does not mean the singleton can be used from inside the
    // factory.
    EXPECT_FALSE(probe.managerInstanceSet);
    EXPECT_FALSE(probe.inputExisted);
    EXPECT_EQ(fw.world.time().targetFrameRate(), 60);

    // the overlay lives on the system canvas, which draws above ordinary canvases
    ff::Canvas* canvas = SystemManager::systemCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 100);
    const ff::CanvasScaler* scaler = canvas->gameObject().GetComponent<ff::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode(), ff::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution(), ff::Vec2(720, 1280));
    EXPECT_NE(canvas->gameObject().GetComponent<ff::GraphicRaycaster>(), nullptr);
    ASSERT_NE(FadeManager::instance(), nullptr);
    // The fade image hangs under the system canvas, while FadeManager's own object is a direct
    // child of the group, as the list of names shows. Looking for the image below FadeManager
    // would fail.
    EXPECT_EQ(&FadeManager::instance()->fadeImage()->gameObject().transform().parent()->gameObject(),
              &canvas->gameObject());
    EXPECT_EQ(FadeManager::instance()->fadeImage()->gameObject().name(), "Fade");
}

TEST_F(Startup, ServicesAreReadyBeforeTheFirstSceneWakesAndSurviveSceneLoads) {
    struct SceneProbe : ff::Component {
        // Starts at false, so a component that is never woken fails the test just as an absent
        // service does.
        bool sawServices = false;
        void Awake() override {
            sawServices = SystemManager::Instance() && InputManager::instance() && RenderManager::instance() &&
                          FadeManager::instance() && LocalizeTextManager::Instance();
        }
    };
    SceneProbe* probeComponent = nullptr;
    fw.world.RegisterScene("First", [&](ff::World& w) { probeComponent = &w.CreateObject("Probe").AddComponent<SceneProbe>(); });
    fw.world.RegisterScene("Second", [](ff::World& w) { w.CreateObject("Other"); });

    // the hook is registered for the application, which runs it before loading the first scene
    InitializeSystem::RuntimeInitializeApplication(fw.world);
    // The scene builder is what sets probeComponent, so the load has to succeed before the pointer
    // is dereferenced. The component dies with its scene and must not be read after the second
    // load.
    ASSERT_TRUE(fw.world.LoadSceneNow("First"));
    EXPECT_TRUE(probeComponent->sawServices);

    fw.world.LoadScene("Second");
    // LoadScene is followed by frames here, unlike LoadSceneNow, so that the switch is complete
    // before the lookups.
    fw.Frames(2);
    // Proves that the first scene was really unloaded; without this, finding the services below
    // would say nothing about surviving a load.
    EXPECT_EQ(fw.world.Find("Probe"), nullptr);
    // Full paths are used, so an object that survived but lost its place under the group would
    // fail too.
    for (const char* path : {"BaseSystem/SystemManager", "BaseSystem/InputManager", "BaseSystem/RenderManager",
                             "BaseSystem/SystemCanvas/Fade", "BaseSystem/LocalizeTextManager", "BaseSystem/LocalSaveData"}) {
        EXPECT_NE(fw.world.Find(path), nullptr) << path;
    }
}

TEST_F(Startup, CreatingTwiceBuildsNothingMore) {
    SystemManager& first = fw.StartFramework();
    // The count is taken after the first start, as the baseline for the repeated Create calls.
    const size_t objects = fw.world.objectCount();
    EXPECT_EQ(SystemManager::Create(fw.world), &first);
    EXPECT_EQ(InputManager::Create(fw.world), InputManager::instance());
    EXPECT_EQ(FadeManager::Create(fw.world), FadeManager::instance());
    // This Create returns the game object rather than the component, so it is compared with the
    // instance's object.
    EXPECT_EQ(LocalizeTextManager::Create(fw.world), &LocalizeTextManager::Instance()->gameObject());
    // Equal pointers alone would miss a stray object that Create built and then abandoned; the
    // count catches it.
    EXPECT_EQ(fw.world.objectCount(), objects);
    EXPECT_EQ(probe.calls, 1);
}

TEST(StartupWithoutStore, GoesOnWithoutASaveStoreAndAFreshWorldGetsFreshServices) {
    // Cleared explicitly because the factory is static, so the result does not depend on which
    // tests ran before.
    SystemManager::SetSaveStoreFactory(nullptr);
    const InputManager* firstInput = nullptr;
    {
        fftest::FrameworkWorld fw;
        fw.StartFramework();
        firstInput = InputManager::instance();
        ASSERT_NE(firstInput, nullptr);
        EXPECT_EQ(fw.world.Find("BaseSystem/LocalSaveData"), nullptr);
    }
    // The inner world has just been destroyed, and the static pointers must go null with it.
    // Otherwise Create, which hands back an existing instance, could return one from the dead
    // world.
    EXPECT_EQ(SystemManager::Instance(), nullptr);
    EXPECT_EQ(InputManager::instance(), nullptr);
    EXPECT_EQ(FadeManager::instance(), nullptr);
    EXPECT_EQ(SystemManager::systemCanvas(), nullptr);
    fftest::FrameworkWorld again;
    again.StartFramework();
    EXPECT_NE(InputManager::instance(), nullptr);
    // Compares the owning world and not the old pointer, since a new object may be given the
    // address of a freed one.
    EXPECT_EQ(&InputManager::instance()->gameObject().world(), &again.world);
}
