// Scene model: callback order, activation, destruction, handles, templates, scene loads, transforms.
#include "platform/math/Rotation.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <vector>

namespace ff {
namespace {

using Log = std::vector<std::string>;

/// Records every callback it gets, tagged with its name.
struct Recorder : Component {
    // The log belongs to the test, so recorders, phase hooks and routines can write to one list
    // and their order relative to each other can be checked.
    Log* log;
    std::string tag;
    Recorder(Log& l, std::string t) : log(&l), tag(std::move(t)) {}
    // An entry joins tag and callback, for example "a:Start".
    void put(const char* what) { log->push_back(tag + ":" + what); }
    void Awake() override { put("Awake"); }
    void OnEnable() override { put("OnEnable"); }
    void Start() override { put("Start"); }
    void Update() override { put("Update"); }
    void LateUpdate() override { put("LateUpdate"); }
    void OnDisable() override { put("OnDisable"); }
    void OnDestroy() override { put("OnDestroy"); }
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    World world;
    world.time().SetFixedStep(true);
    Log log;
    // The hooks log the numeric values 0, 1, 4, 6 and 7. Start, Update and the routine must then
    // appear between phase1 and phase4, and LateUpdate between phase4 and phase6.
    for (FramePhase p : {FramePhase::Input, FramePhase::Physics, FramePhase::Animation, FramePhase::Render,
                         FramePhase::Present}) {
        world.AddPhaseHook(p, [&log, p] { log.push_back("phase" + std::to_string(int(p))); });
    }
    auto& r = world.CreateObject("a").AddComponent<Recorder>(log, "a");
    // The routine reaches its first wait inside StartRoutine, so it logs nothing until the first
    // frame.
    r.StartRoutine([](Log& l) -> Routine {
        for (;;) {
            co_await NextFrame{};
            l.push_back("routine");
        }
    }(log));
    // Awake and OnEnable were logged while the component was being added; clearing leaves only
    // what the frame itself does.
    log.clear();
    world.Frame();
    EXPECT_EQ(log, (Log{"phase0", "phase1", "a:Start", "a:Update", "routine", "phase4", "a:LateUpdate", "phase6",
                        "phase7"}));
    log.clear();
    // The second frame repeats the first without Start, which runs once per component.
    world.Frame();
    EXPECT_EQ(log, (Log{"phase0", "phase1", "a:Update", "routine", "phase4", "a:LateUpdate", "phase6", "phase7"}));
}

TEST(Lifecycle, AwakeRunsInsideAddComponentAndStartBeforeFirstUpdate) {
    World world;
    Log log;
    world.CreateObject("a").AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable"}));
    world.Frame();
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ComponentsOnInactiveObjectsWakeWhenFirstActivated) {
    World world;
    Log log;
    GameObject& parent = world.CreateObject("p");
    parent.SetActive(false);
    // The child is never switched off itself; it is inactive only through its parent. That alone
    // must hold back Awake as well as the updates.
    GameObject& child = world.CreateObject("c", &parent.transform());
    child.AddComponent<Recorder>(log, "c");
    world.Frame();
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    // Activation calls Awake and OnEnable at once, without waiting for a frame.
    EXPECT_EQ(log, (Log{"c:Awake", "c:OnEnable"}));
    world.Frame();
    parent.SetActive(false);
    EXPECT_EQ(log.back(), "c:OnDisable");
    const size_t n = log.size();
    world.Frame();
    EXPECT_EQ(log.size(), n);  // no Update while inactive
}

TEST(Lifecycle, DisabledComponentGetsNoUpdate) {
    World world;
    Log log;
    auto& r = world.CreateObject("a").AddComponent<Recorder>(log, "a");
    r.SetEnabled(false);
    world.Frame();
    // Disabling before the first frame holds back Start as well as Update, while OnDisable follows
    // inside the call.
    EXPECT_EQ(log, (Log{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    r.SetEnabled(true);
    world.Frame();
    EXPECT_EQ(log.back(), "a:LateUpdate");
}

/// Destroys a target object from its Update.
struct Destroyer : Component {
    Ref<GameObject> target;
    void Update() override { world().Destroy(target.get()); }
};

// The victim is marked during Update, so its LateUpdate in the same frame is missing from the log.
// The child's handle must become null too, because destroying an object takes its children with
// it.
TEST(Destruction, MarksAtOnceAndRemovesAtTheEndOfTheFrame) {
    World world;
    Log log;
    GameObject& victim = world.CreateObject("victim");
    victim.AddComponent<Recorder>(log, "v");
    GameObject& child = world.CreateObject("child", &victim.transform());
    Ref<GameObject> victimRef = &victim, childRef = &child;
    auto& d = world.CreateObject("d").AddComponent<Destroyer>();
    d.target = &victim;
    log.clear();
    world.Frame();
    // the victim's Update ran before the destroyer's (creation order); it is removed at the end of the frame
    EXPECT_EQ(log, (Log{"v:Start", "v:Update", "v:OnDisable", "v:OnDestroy"}));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.Find("victim"), nullptr);
}

TEST(Destruction, DelayedDestroyWaitsScaledTime) {
    World world;
    world.time().SetFixedStep(true);
    GameObject& o = world.CreateObject("o");
    Ref<GameObject> ref = &o;
    world.Frame();
    // At 1/60 s per frame, 0.5 s is 30 frames, and the handle turns null within the 30th. The
    // limit of 100 in the loop makes a missed removal fail instead of running forever.
    world.Destroy(&o, 0.5f);
    int frames = 0;
    while (ref && frames < 100) {
        world.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
}

// If the new object lands in the old one's storage, a handle that knew only the place would now
// lead to the wrong object. The old handle must stay null while a new one to the same place works.
TEST(Destruction, RefToReusedSlotStaysNull) {
    World world;
    GameObject& a = world.CreateObject("a");
    Ref<GameObject> ra = &a;
    world.DestroyImmediate(&a);
    GameObject& b = world.CreateObject("b");  // likely takes a's slot
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(&b).get(), &b);
}

// Stores how many children the object has at the moment Awake runs, so the test can tell whether
// the copy was complete by then.
struct Wakes : Component {
    int* childrenAtAwake;
    explicit Wakes(int* out) : childrenAtAwake(out) {}
    void Awake() override { *childrenAtAwake = transform().childCount(); }
};

TEST(Templates, InstantiateBuildsTheWholeCopyBeforeAwake) {
    World world;
    // Stays at -1 if Awake never runs.
    int seen = -1;
    world.RegisterTemplate("Thing", [&seen](World& w) {
        GameObject& root = w.CreateObject("Thing");
        // The component is added before the children on purpose. If Awake ran inside AddComponent,
        // as it does for a plain object, it would count 0 children; a count of 2 shows that it
        // waits until the builder has returned.
        root.AddComponent<Wakes>(&seen);
        w.CreateObject("Arm", &root.transform());
        w.CreateObject("Leg", &root.transform());
        return &root;
    });
    GameObject* a = world.Instantiate("Thing", Vec3(1, 2, 3), EulerDegrees(0, 90, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    GameObject* b = world.Instantiate("Thing");
    EXPECT_NE(a, b);
    EXPECT_EQ(world.Instantiate("Nothing"), nullptr);
}

TEST(Scenes, LoadReplacesAllButPersistentObjectsAtTheEndOfTheFrame) {
    World world;
    Log log;
    world.RegisterScene("One", [&](World& w) { w.CreateObject("one").AddComponent<Recorder>(log, "one"); });
    world.RegisterScene("Two", [&](World& w) { w.CreateObject("two"); });
    GameObject& keep = world.CreateObject("keep");
    world.DontDestroyOnLoad(keep);
    // LoadSceneNow builds the scene inside the call, while LoadScene below only asks for a change
    // that takes effect in the next Frame.
    ASSERT_TRUE(world.LoadSceneNow("One"));
    world.LoadScene("Two");
    EXPECT_NE(world.Find("one"), nullptr);  // still there until the end of the frame
    world.Frame();
    EXPECT_EQ(world.Find("one"), nullptr);
    EXPECT_NE(world.Find("two"), nullptr);
    EXPECT_NE(world.Find("keep"), nullptr);
    EXPECT_EQ(world.sceneName(), "Two");
    // Objects removed by a scene change get their OnDestroy, just like objects destroyed one by
    // one.
    EXPECT_EQ(log.back(), "one:OnDestroy");
    world.LoadScene("Missing");  // a warning, nothing else
    world.Frame();
    EXPECT_EQ(world.sceneName(), "Two");
}

TEST(Scenes, RenderSettingsBelongToTheSceneAndResetOnEachLoad) {
    // no renderer here: a headless run must still hold what the scene set
    World world;
    const RenderSettings defaults;
    world.RegisterScene("Lit", [](World& w) {
        // Checking inside the builder shows that the reset comes before the scene is built. A
        // reset afterwards would wipe the values set below, and the check for 12 would fail.
        EXPECT_EQ(w.renderSettings(), RenderSettings{}) << "a scene starts from the defaults";
        w.renderSettings().shadowDistance = 12.0f;
        w.renderSettings().ambientSky = Color(1, 0, 0);
    });
    world.RegisterScene("Plain", [](World&) {});
    ASSERT_TRUE(world.LoadSceneNow("Lit"));
    world.Frame();
    EXPECT_EQ(world.renderSettings().shadowDistance, 12.0f);
    EXPECT_EQ(world.renderSettings().ambientSky, Color(1, 0, 0));
    world.LoadScene("Plain");
    world.Frame();
    EXPECT_EQ(world.renderSettings(), defaults);
    world.LoadSceneNow("Lit");  // loading the same scene again also starts from the defaults
    EXPECT_EQ(world.renderSettings().shadowDistance, 12.0f);
    // The failed load must not reset the settings either, so the distance stays at 12 and does not
    // return to the default.
    world.LoadScene("Missing");  // an unknown name changes nothing
    world.Frame();
    EXPECT_EQ(world.renderSettings().shadowDistance, 12.0f);
}

TEST(Lookup, ByNameAndByPath) {
    World world;
    GameObject& root = world.CreateObject("Corvid");
    GameObject& a = world.CreateObject("A", &root.transform());
    GameObject& b = world.CreateObject("B", &a.transform());
    // A bare name matches at any depth, while a leading slash makes the path start at a root
    // object.
    EXPECT_EQ(world.Find("B"), &b);
    EXPECT_EQ(world.Find("Corvid/A/B"), &b);
    EXPECT_EQ(world.Find("/Corvid/A"), &a);
    EXPECT_EQ(world.Find("/A"), nullptr);  // not a root
    EXPECT_EQ(world.Find("Corvid/X"), nullptr);
    a.SetActive(false);
    // B was not switched off itself; Find passes over it because its parent A is inactive.
    EXPECT_EQ(world.Find("Corvid/A/B"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("Corvid/A/B"), &b);
    // This path starts below the given transform, so it leaves out "Corvid", and it still finds B
    // although A is inactive.
    EXPECT_EQ(root.transform().Find("A/B"), &b.transform());
}

TEST(Services, EachWorldHandsOutWhatWasProvidedToIt) {
    struct Clock {
        int id;
    };
    struct Never {};
    World a, b;
    Clock one{1}, two{2};
    EXPECT_EQ(a.Get<Clock>(), nullptr);
    // The world is given a pointer and hands back that same pointer, so the checks compare
    // addresses, not contents.
    a.Provide(&one);
    b.Provide(&two);
    EXPECT_EQ(a.Get<Clock>(), &one);
    // Asking for the const type finds the entry that was provided as non-const.
    EXPECT_EQ(b.Get<const Clock>(), &two);
    EXPECT_EQ(a.Get<Never>(), nullptr);
    // The type has to be spelled out because nullptr gives the compiler nothing to deduce it from.
    // Providing null withdraws the service from this world alone; the other keeps its own.
    a.Provide<Clock>(nullptr);
    EXPECT_EQ(a.Get<Clock>(), nullptr);
    EXPECT_EQ(b.Get<Clock>(), &two);
}

// Compares each component within 1e-4, since turning through sines and cosines leaves small
// rounding errors that an exact comparison would reject.
bool Near(Vec3 a, Vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST(TransformMaths, WorldAndLocalStayConsistent) {
    World world;
    GameObject& p = world.CreateObject("p");
    p.transform().SetPosition(Vec3(10, 0, 0));
    p.transform().SetRotation(EulerDegrees(0, 90, 0));
    p.transform().SetLocalScale(Vec3(2));
    GameObject& c = world.CreateObject("c", &p.transform());
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's
    // (10, 0, 0), which gives (12, 0, 0).
    c.transform().SetLocalPosition(Vec3(0, 0, 1));
    // +z of a parent turned 90 degrees about y is +x; scaled by 2
    EXPECT_TRUE(Near(c.transform().position(), Vec3(12, 0, 0)));
    EXPECT_TRUE(Near(c.transform().forward(), Vec3(1, 0, 0)));
    // Going the other way, the offset from the parent is (0, 4, 0). The turn about y leaves it
    // alone and the scale of 2 halves it to (0, 2, 0).
    c.transform().SetPosition(Vec3(10, 4, 0));
    EXPECT_TRUE(Near(c.transform().localPosition(), Vec3(0, 2, 0)));
    // re-parenting keeps the world pose
    c.transform().SetParent(nullptr);
    EXPECT_TRUE(Near(c.transform().position(), Vec3(10, 4, 0)));
    // The parent's scale of 2 moves into the child when it is detached, so its size in the world
    // does not change.
    EXPECT_TRUE(Near(c.transform().lossyScale(), Vec3(2)));
    EXPECT_TRUE(Near(c.transform().InverseTransformPoint(c.transform().TransformPoint(Vec3(1, 2, 3))), Vec3(1, 2, 3)));
}

// The first case tells the two orders apart: pitching first sends +z to -y, which the yaw leaves
// alone. Yawing first would send +z to +x, which the pitch leaves alone.
TEST(RotationConvention, EulerOrderAndLookRotation) {
    // q = qy * qx * qz: +z pitched down 90 about x then yawed 90 about y
    EXPECT_TRUE(Near(EulerDegrees(90, 90, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0)));
    EXPECT_TRUE(Near(EulerDegrees(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(LookRotation(Vec3(1, 0, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0)));
    // Looking backwards must be a half turn about y that keeps +y up. A half turn about x would
    // face the same way but upside down.
    EXPECT_TRUE(Near(LookRotation(Vec3(0, 0, -1)) * Vec3(0, 1, 0), Vec3(0, 1, 0)));
    // Different angle triples can describe the same rotation, for example a yaw of 200 or of -160,
    // so the test compares what the rotations do to a vector and not the angles.
    const Vec3 e = ToEulerDegrees(EulerDegrees(30, 200, 10));
    EXPECT_TRUE(Near(EulerDegrees(e) * Vec3(1, 2, 3), EulerDegrees(30, 200, 10) * Vec3(1, 2, 3)));
}

}  // namespace
}  // namespace ff
