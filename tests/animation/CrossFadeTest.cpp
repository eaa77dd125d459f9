// Play and cross-fades: blend weights over the fade, fade lengths, fades begun during fades, state info.
#include "AnimationTestKit.h"

namespace ff {
namespace {

using namespace animtest;

// The four states hold still poses that differ in arm x (A 0, B 10, Long and C 20), so ArmX()
// alone shows how far a blend has gone. A is added first and is the state playing when a test
// starts. A default frame lasts 0.125 s, and the numbers in the tests are multiples of that step.
struct CrossFadeFixture : AnimationFixture {
    void SetUp() override {
        auto controller = std::make_shared<AnimatorController>("rig");
        controller->AddState("A", HoldClip("A", 0.0f));
        controller->AddState("B", HoldClip("B", 10.0f));
        controller->AddState("Long", HoldClip("Long", 20.0f, 2.0f));
        controller->AddState("C", HoldClip("C", 20.0f));
        Rig(controller);
        Frames(1);
    }
};

TEST_F(CrossFadeFixture, WeightsRiseLinearlyOverTheFadeAndTheTargetTakesOver) {
    ASSERT_FLOAT_EQ(ArmX(), 0.0f);
    // The fade lasts 0.5 s, or four frames, so the weight rises by 0.25 a frame: three frames show
    // a blend and the fourth completes it.
    animator->CrossFade("B", 0.5f);  // half of B's one-second length
    EXPECT_TRUE(animator->IsInTransition());
    const float weights[] = {0.25f, 0.5f, 0.75f};
    for (float w : weights) {
        Frames(1);
        EXPECT_FLOAT_EQ(animator->transitionWeight(), w);
        EXPECT_FLOAT_EQ(ArmX(), 10.0f * w);
        EXPECT_TRUE(animator->IsInTransition());
        // While the fade runs, the source stays the current state and the target is reported as
        // the next one. They change over only when the fade completes.
        EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("A"));
        EXPECT_TRUE(animator->GetNextStateInfo().IsName("B"));
    }
    Frames(1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(ArmX(), 10.0f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("B"));
    EXPECT_EQ(animator->GetNextStateInfo().nameHash, 0);
    // B started at 0 with the fade and has run 4 frames
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f);
}

TEST_F(CrossFadeFixture, FadeLengthIsAFractionOfTheTargetStatesLength) {
    animator->CrossFade("Long", 0.25f, 0.5f);  // 0.25 × 2 s = 0.5 s, starting half-way into Long
    Frames(2);
    EXPECT_FLOAT_EQ(animator->transitionWeight(), 0.5f);
    // The third argument of CrossFade is a normalised start: 0.5 of 2 s puts Long at 1 s, and two
    // frames add 0.25 s, giving 1.25 / 2 = 0.625.
    EXPECT_FLOAT_EQ(animator->GetNextStateInfo().normalizedTime, (1.0f + 0.25f) / 2.0f);
    Frames(2);
    EXPECT_FALSE(animator->IsInTransition());

    // This call takes the length in seconds: 0.25 s is two frames, so one frame brings the weight
    // to 0.5.
    animator->CrossFadeInFixedTime(StringToHash("A"), 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(animator->transitionWeight(), 0.5f);
}

TEST_F(CrossFadeFixture, AFadeBegunDuringAFadeStartsFromTheShownPose) {
    animator->CrossFade("B", 0.5f);
    Frames(2);
    ASSERT_FLOAT_EQ(ArmX(), 5.0f);
    animator->CrossFade("C", 0.25f);
    EXPECT_FLOAT_EQ(ArmX(), 5.0f) << "no pop when the second fade begins";
    Frames(1);
    // The blend starts from the mixed pose at 5, not from A (0) or B (10): half-way to 20 is 12.5.
    // Starting from B would give 15 here.
    EXPECT_FLOAT_EQ(ArmX(), 5.0f + (20.0f - 5.0f) * 0.5f);
    EXPECT_TRUE(animator->GetNextStateInfo().IsName("C"));
    Frames(1);
    EXPECT_FLOAT_EQ(ArmX(), 20.0f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("C"));
}

TEST_F(CrossFadeFixture, FadingAgainIntoTheSameTargetKeepsTheRunningFade) {
    animator->CrossFade("B", 0.5f);
    Frames(2);
    animator->CrossFade("B", 0.5f);
    Frames(1);
    // Three of the four frames have run, hence 0.75. A restarted fade would stand at 0.25.
    EXPECT_FLOAT_EQ(animator->transitionWeight(), 0.75f);
}

TEST_F(CrossFadeFixture, PlayCutsAtOnceAndEndsAFade) {
    animator->CrossFade("B", 0.5f);
    Frames(1);
    // Play works within the call: the fade is gone and the new time readable before any frame
    // runs. One frame then adds 0.125 to 0.25.
    animator->Play("C", 0.25f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(ArmX(), 20.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.375f);
}

TEST_F(CrossFadeFixture, ZeroLengthFadeAndUnknownStates) {
    // With no length there is nothing to blend, so B becomes current without a transition ever
    // being reported.
    animator->CrossFade("B", 0.0f);
    EXPECT_FALSE(animator->IsInTransition());
    Frames(1);
    EXPECT_FLOAT_EQ(ArmX(), 10.0f);

    // Unknown names, given as text or as a hash, leave the current state and its pose as they
    // were.
    animator->Play("Nope");
    animator->CrossFade(StringToHash("Nope"), 0.5f);
    EXPECT_FALSE(animator->HasState(StringToHash("Nope")));
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("B"));
    Frames(1);
    EXPECT_FLOAT_EQ(ArmX(), 10.0f);
}

TEST_F(CrossFadeFixture, AStateSpeedParameterScalesItsTime) {
    auto controller = std::make_shared<AnimatorController>("speedy");
    controller->AddFloat("WalkSpeed", 0.5f);
    controller->AddState("Walk", HoldClip("Walk", 1.0f), 2.0f, "WalkSpeed");
    animator->SetController(controller);
    Frames(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f);  // 2 × 0.5 × 0.25 s
    // The parameter is read while the state plays, not just on entry. At 0 the time stops at 0.25,
    // and the reported speed is the product 2 × 0.
    animator->SetFloat("WalkSpeed", 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().speed, 0.0f);
}

}  // namespace
}  // namespace ff
