// The animation system: its place in the frame, who it steps, and that a frame allocates nothing.
#include "AnimationTestKit.h"

#include "../routine/AllocationCounter.h"

namespace ff {
namespace {

using namespace animtest;

// Notes the frame phase it runs in relative to the animation update.
struct PhaseProbe : Component {
    // Both pointers must be set before the first frame, since the callbacks use them unchecked.
    std::vector<std::string>* log = nullptr;
    Animator* animator = nullptr;
    void Update() override {
        log->push_back("Update");
        animator->SetTrigger("Go");  // read by the animation update of this same frame
    }
    void OnAnimatorMove() override { log->push_back("OnAnimatorMove"); }
    void OnAnimationEvent(std::string_view name, int) override { log->push_back(std::string(name)); }
    void LateUpdate() override {
        // Reading the state here shows whether the trigger set in Update has already moved the
        // animator. If animation ran after LateUpdate, this would log First.
        log->push_back(std::string("LateUpdate:") + (animator->GetCurrentStateInfo().IsName("Next") ? "Next" : "First"));
    }
};

TEST_F(AnimationFixture, AnimationRunsAfterUpdateAndBeforeLateUpdate) {
    auto c = std::make_shared<AnimatorController>("order");
    c->AddTrigger("Go");
    c->AddState("First", HoldClip("First", 0.0f));
    auto next = HoldClip("Next", 1.0f);
    // An event at time 0 must fire on entering the state, even though no earlier step of this clip
    // could have crossed it.
    next->AddEvent(0.0f, "Begin");
    c->AddState("Next", next);
    c->AddTransition("First", "Next").conditions.push_back({ConditionMode::If, StringToHash("Go"), 0});
    Rig(c);
    std::vector<std::string> log;
    auto& probe = body->AddComponent<PhaseProbe>();
    probe.log = &log;
    probe.animator = animator;
    Frames(1);
    // The order within the animation update is checked too: root motion is handed over before the
    // events.
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "OnAnimatorMove", "Begin", "LateUpdate:Next"}));
}

TEST(AnimationSystemSetup, AnimatorsEnabledBeforeTheSystemExistsAreTakenIn) {
    // The fixture does not fit here, because it creates its system together with the world, and
    // this case needs an animator that is there first.
    World world;
    auto c = std::make_shared<AnimatorController>("late");
    c->AddState("Hold", HoldClip("Hold", 3.0f));
    GameObject& body = world.CreateObject("Body");
    GameObject& hips = world.CreateObject("Hips", &body.transform());
    Transform& arm = world.CreateObject("ArmL", &hips.transform()).transform();
    body.AddComponent<Animator>(c);
    world.Frame(STEP);
    EXPECT_EQ(arm.localPosition().x, 0.0f) << "no system, no animation";
    {
        // The inner scope ends the system while the world lives on, so the frame after it runs
        // with the system gone.
        AnimationSystem system(world);
        EXPECT_EQ(system.animatorCount(), 1u);
        world.Frame(STEP);
        EXPECT_EQ(arm.localPosition().x, 3.0f);
        EXPECT_EQ(world.Get<AnimationSystem>(), &system);
    }
    EXPECT_EQ(world.Get<AnimationSystem>(), nullptr);
    world.Frame(STEP);  // the old hook must not touch the gone system
}

TEST_F(AnimationFixture, InactiveDisabledAndDestroyedAnimatorsAreNotStepped) {
    auto c = std::make_shared<AnimatorController>("life");
    c->AddState("Run", HoldClip("Run", 1.0f));
    Rig(c);
    Frames(1);
    const auto time = [&] { return animator->GetCurrentStateInfo().normalizedTime; };
    // One 0.125 s frame of a clip 1 s long. Each stepped frame adds the same amount, so the value
    // counts them: 0.375 at the end means three steps, with none taken while inactive or disabled.
    EXPECT_FLOAT_EQ(time(), 0.125f);
    body->SetActive(false);
    Frames(2);
    EXPECT_FLOAT_EQ(time(), 0.125f);
    body->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(time(), 0.25f) << "state kept across deactivation";
    animator->SetEnabled(false);
    Frames(1);
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_FLOAT_EQ(time(), 0.375f);
    world.Destroy(body);
    // The count is read only after a frame has followed Destroy. From there on body and animator
    // must not be used; the last frame steps once more with no animator left.
    Frames(1);
    EXPECT_EQ(system.animatorCount(), 0u);
    Frames(1);
}

// Counts callbacks without allocating.
struct Counter : Component {
    int moves = 0;
    int events = 0;
    void OnAnimatorMove() override { ++moves; }
    void OnAnimationEvent(std::string_view, int) override { ++events; }
};

TEST(AnimationSystemCost, FortyBodiesStepWithoutAllocating) {
    World world;
    AnimationSystem system(world);
    auto clip = [](const char* name, float swing, bool loop) {
        auto c = std::make_shared<AnimationClip>(name, 0.5f, loop);
        // These paths must match the hierarchy built for each soldier below. A path without an
        // object is skipped, so a mismatch would go unnoticed and the steps would do less work
        // than intended.
        for (const char* bone : {"Hips", "Hips/Spine", "Hips/Spine/ArmL", "Hips/Spine/ArmR", "Hips/LegL", "Hips/LegR"}) {
            c->AddRotationKey(bone, 0.0f, AngleAxis(0.0f, Vec3(1, 0, 0)));
            c->AddRotationKey(bone, 0.25f, AngleAxis(swing, Vec3(1, 0, 0)));
            c->AddRotationKey(bone, 0.5f, AngleAxis(0.0f, Vec3(1, 0, 0)));
            c->AddPositionKey(bone, 0.0f, Vec3(0, 0.1f, 0));
            c->AddPositionKey(bone, 0.5f, Vec3(0, 0.2f, 0));
        }
        c->AddRootMotionKey(0.0f, Vec3(0));
        c->AddRootMotionKey(0.5f, Vec3(0, 0, 1));
        c->AddEvent(0.1f, "AnimEvent_FightCollision", 1011);
        c->AddEvent(0.4f, "AnimEvent_FightCollision", 1021);
        return c;
    };
    auto c = std::make_shared<AnimatorController>("soldier");
    c->AddFloat("WalkSpeed", 1.0f);
    c->AddBool("IsFighting");
    c->AddState("Walk", clip("Walk", 30.0f, true), 1.0f, "WalkSpeed");
    c->AddState("Fight", clip("Fight", 60.0f, true));
    c->AddState("Jump", clip("Jump", 90.0f, false));
    c->AddTransition("Walk", "Fight").conditions.push_back({ConditionMode::If, StringToHash("IsFighting"), 0});
    AnimatorTransition& back = c->AddTransition("Fight", "Walk");
    back.conditions.push_back({ConditionMode::IfNot, StringToHash("IsFighting"), 0});
    back.duration = 0.25f;

    std::vector<Animator*> animators;
    std::vector<Counter*> counters;
    for (int i = 0; i < 40; ++i) {
        GameObject& root = world.CreateObject("Soldier");
        GameObject& hips = world.CreateObject("Hips", &root.transform());
        GameObject& spine = world.CreateObject("Spine", &hips.transform());
        world.CreateObject("ArmL", &spine.transform());
        world.CreateObject("ArmR", &spine.transform());
        world.CreateObject("LegL", &hips.transform());
        world.CreateObject("LegR", &hips.transform());
        animators.push_back(&root.AddComponent<Animator>(c));
        // The kit's Recorder would copy each event name into a std::string and could spoil the
        // count.
        counters.push_back(&root.AddComponent<Counter>());
    }
    for (int frame = 0; frame < 10; ++frame) system.Step(1.0f / 60.0f);  // bindings are built here

    // If operator new were not being counted, the difference measured below would be 0 whatever
    // the steps did, so one known allocation is tried first.
    const long probe = testalloc::NewCount();
    static int* volatile sink = nullptr;  // escapes, so the compiler may not leave the allocation out
    sink = new int(1);
    delete sink;
    ASSERT_GT(testalloc::NewCount(), probe) << "the allocation counter is not in effect";

    const long before = testalloc::NewCount();
    for (int frame = 0; frame < 240; ++frame) {
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator& a = *animators[i];
            // Adding i staggers the bodies, so state changes are spread over the frames. Body 0
            // toggles at frames 0, 50, 100, 150 and 200.
            if ((frame + int(i)) % 50 == 0) a.SetBool(StringToHash("IsFighting"), !a.GetBool(StringToHash("IsFighting")));
            if ((frame + int(i)) % 97 == 0) a.CrossFade(StringToHash("Jump"), 0.2f);
            // Jump does not loop and has no transition out, so Play takes the body back to Walk 40
            // frames after the cross-fade: for body 0, at frame 137 after the one at 97.
            if ((frame + int(i)) % 97 == 40) a.Play(StringToHash("Walk"));
        }
        // Step is called directly instead of through world.Frame, which keeps the world's other
        // frame work out of the count.
        system.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(testalloc::NewCount() - before, 0) << "allocations in 240 animation steps of 40 bodies";
    // The 10 warm-up steps and the 240 measured ones, with one callback each.
    EXPECT_EQ(counters[0]->moves, 250);
    EXPECT_GT(counters[0]->events, 10);
}

}  // namespace
}  // namespace ff
