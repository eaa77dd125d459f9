// Clip events: raised once each time playback passes them, across jumps and loop boundaries, from the
// start of a fresh play, never while frozen, and during a fade only from the state faded into.
#include "AnimationTestKit.h"

namespace ff {
namespace {

using namespace animtest;

struct EventFixture : AnimationFixture {
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("events");

    /// A state "name" whose clip has the given events and length.
    void State(const std::string& name, float length, bool loop, std::vector<std::pair<float, int>> events) {
        auto clip = HoldClip(name, 0.0f, length, loop);
        for (auto [t, arg] : events) clip->AddEvent(t, "AnimEvent_" + name, arg);
        controller->AddState(name, clip);
    }
    std::vector<int> Arguments() const {
        std::vector<int> out;
        for (const auto& e : recorder->events) out.push_back(e.argument);
        return out;
    }
    std::vector<uint64_t> FramesRaised() const {
        std::vector<uint64_t> out;
        for (const auto& e : recorder->events) out.push_back(e.frame);
        return out;
    }
};

TEST_F(EventFixture, RaisedOncePerPassOfALoopingClip) {
    State("Fight", 1.0f, true, {{0.5f, 1010}});
    Rig(controller);
    Frames(16);
    // 0.5 falls exactly on the end of frame 4: raised there, not again in frame 5
    EXPECT_EQ(FramesRaised(), (std::vector<uint64_t>{4, 12}));
    EXPECT_EQ(Arguments(), (std::vector<int>{1010, 1010}));
    EXPECT_EQ(recorder->events[0].name, "AnimEvent_Fight");
}

TEST_F(EventFixture, AnEventAtTheStartIsRaisedOnPlayAndOnceAtEveryLoop) {
    State("Spin", 1.0f, true, {{0.0f, 7}});
    Rig(controller);
    Frames(16);  // the fresh start in frame 1; t = 1.0 and 2.0 are reached at the ends of frames 8 and 16
    EXPECT_EQ(FramesRaised(), (std::vector<uint64_t>{1, 8, 16}));
    recorder->events.clear();
    animator->Play("Spin", 0.5f);
    Frames(1);
    EXPECT_TRUE(recorder->events.empty()) << "playing from the middle does not raise the start event";
}

TEST_F(EventFixture, AFrameThatJumpsOverEventsRaisesEachOnceInOrder) {
    State("Throw", 1.0f, false, {{0.2f, 1}, {0.25f, 2}, {0.5f, 3}, {1.0f, 4}});
    Rig(controller);
    Frames(1, 0.3f);
    EXPECT_EQ(Arguments(), (std::vector<int>{1, 2}));
    Frames(1, 0.3f);
    Frames(1, 0.3f);
    Frames(1, 0.3f);  // 1.2: the end event is raised once, and nothing after the clip has ended
    Frames(3, 0.3f);
    EXPECT_EQ(Arguments(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(EventFixture, AJumpOverTheLoopBoundaryRaisesBothSidesOfIt) {
    State("Walk", 1.0f, true, {{0.05f, 1}, {0.9f, 2}});
    Rig(controller);
    animator->Play("Walk", 0.8f);
    Frames(1, 0.3f);  // 0.8 → 1.1: passes 0.9, wraps, passes 0.05
    EXPECT_EQ(Arguments(), (std::vector<int>{2, 1}));
    // a tiny clip under a long frame: every loop it went through counts
    State("Buzz", 0.1f, true, {{0.05f, 9}});
    animator->SetController(controller);
    animator->Play("Buzz");
    recorder->events.clear();
    Frames(1, 0.3f);
    EXPECT_EQ(Arguments(), (std::vector<int>{9, 9, 9}));
}

TEST_F(EventFixture, FrozenPlaybackRaisesNothingAndAFreshStartWaitsForTheThaw) {
    State("Throw", 1.0f, false, {{0.0f, 1}, {0.25f, 2}});
    Rig(controller);
    animator->SetSpeed(0.0f);
    Frames(4);
    EXPECT_TRUE(recorder->events.empty());
    world.time().SetTimeScale(0.0f);
    animator->SetSpeed(1.0f);
    Frames(4);
    EXPECT_TRUE(recorder->events.empty()) << "no game time passes at time scale 0";
    world.time().SetTimeScale(1.0f);
    Frames(2);
    EXPECT_EQ(Arguments(), (std::vector<int>{1, 2}));
}

TEST_F(EventFixture, DuringAFadeOnlyTheTargetStateRaisesEvents) {
    State("A", 0.5f, true, {{0.25f, 1}});
    State("B", 1.0f, true, {{0.0f, 2}, {0.25f, 3}});
    Rig(controller);
    Frames(2);
    ASSERT_EQ(Arguments(), (std::vector<int>{1}));
    animator->CrossFade("B", 0.5f);
    Frames(6);  // A passes 0.25 again inside the fade: dropped
    EXPECT_EQ(Arguments(), (std::vector<int>{1, 2, 3}));
}

// Forwards events to the soldier-like owner and may switch the animator off from inside the callback.
struct Killer : Component {
    Animator* animator = nullptr;
    int seen = 0;
    void OnAnimationEvent(std::string_view, int) override {
        ++seen;
        animator->SetEnabled(false);
    }
};

TEST_F(EventFixture, DisablingTheAnimatorInsideAnEventDropsTheRestOfThatStep) {
    State("Fight", 1.0f, true, {{0.1f, 1}, {0.2f, 2}});
    Rig(controller);
    auto& killer = body->AddComponent<Killer>();
    killer.animator = animator;
    Frames(1, 0.25f);
    EXPECT_EQ(killer.seen, 1);
    EXPECT_EQ(Arguments(), (std::vector<int>{1})) << "the recorder before the killer saw the first event only";
    const float x = animator->GetCurrentStateInfo().normalizedTime;
    Frames(3);
    EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, x) << "a disabled animator is not stepped";
    EXPECT_EQ(system.animatorCount(), 0u);
}

}  // namespace
}  // namespace ff
