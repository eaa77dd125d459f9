// The controller's own transitions: triggers and their consumption, conditions, exit times, any-state.
#include "AnimationTestKit.h"

namespace ff {
namespace {

using namespace animtest;

// A catapult-like controller: Idle --Launch--> Throw (0.5 s, no loop) --exit--> Idle.
std::shared_ptr<AnimatorController> ThrowController() {
    // Idle is added first, which makes it the state a fresh animator starts in.
    auto c = std::make_shared<AnimatorController>("catapult");
    c->AddTrigger("Launch");
    c->AddState("Idle", HoldClip("Idle", 0.0f));
    c->AddState("Throw", HoldClip("Throw", 5.0f, 0.5f, false));
    c->AddTransition("Idle", "Throw").conditions.push_back({ConditionMode::If, StringToHash("Launch"), 0.0f});
    // The way back has no condition, so the exit time alone decides. It is normalised: 1.0 is the
    // end of the 0.5 s clip, four frames of 0.125 s.
    AnimatorTransition& back = c->AddTransition("Throw", "Idle");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return c;
}

TEST_F(AnimationFixture, ATriggerTakesItsTransitionOnceAndIsConsumed) {
    Rig(ThrowController());
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));

    // A pending trigger reads back as true through GetBool, which lets the test watch it being
    // consumed.
    animator->SetTrigger("Launch");
    EXPECT_TRUE(animator->GetBool("Launch"));
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Throw"));
    EXPECT_FALSE(animator->GetBool("Launch")) << "the transition used the trigger up";
    EXPECT_FLOAT_EQ(ArmX(), 5.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f) << "Throw advanced in the frame it began";

    // a trigger set while nothing reads it waits for the state that does
    animator->SetTrigger("Launch");
    Frames(4);  // Throw reaches its end (0.5 s) in 3 frames; the exit transition is taken in the next
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    // The trigger is still set in the frame that returned to Idle, so that step did not go on from
    // Idle to Throw. The next step takes it.
    EXPECT_TRUE(animator->GetBool("Launch"));
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Throw"));
    EXPECT_FALSE(animator->GetBool("Launch"));

    // ResetTrigger withdraws it
    Frames(4);
    // The second Throw had already advanced to 0.25 in its first frame, so it too needs three
    // frames to end and a fourth to leave.
    ASSERT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    animator->SetTrigger("Launch");
    // No frame runs between setting and resetting, so no step gets to see the trigger.
    animator->ResetTrigger("Launch");
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
}

TEST_F(AnimationFixture, ATriggerSetWhileFrozenIsTakenAndTheThrowWaits) {
    Rig(ThrowController());
    Frames(1);
    animator->SetSpeed(0.0f);
    animator->SetTrigger("Launch");
    // Transitions are still tried at speed 0, but no time is added. Throw is entered and waits at
    // 0, and the first frame after the thaw gives 0.125 / 0.5 = 0.25.
    Frames(3);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Throw"));
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f);
    animator->SetSpeed(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.25f);
}

TEST_F(AnimationFixture, ConditionsOnEveryParameterType) {
    // This controller is only a template with parameters and states. Each case adds its one
    // transition to a copy.
    auto c = std::make_shared<AnimatorController>("conditions");
    c->AddFloat("F", 0.0f);
    c->AddInt("I", 0);
    c->AddBool("B", false);
    c->AddState("Start", HoldClip("Start", 0.0f));
    c->AddState("End", HoldClip("End", 1.0f));
    Rig(c);

    // The setters capture nothing, so the lambdas convert to plain function pointers and each case
    // fits in one table row.
    struct Case {
        const char* what;
        ConditionMode mode;
        const char* parameter;
        float threshold;
        void (*set)(Animator&);
        bool taken;
    };
    // Rows come in pairs around a limit where that matters: Greater is strict, so 0.5 against 0.5
    // is not taken. Integers are compared with the same float threshold field, and a condition on
    // a parameter that does not exist fails.
    const Case cases[] = {
        {"bool If, true", ConditionMode::If, "B", 0, [](Animator& a) { a.SetBool("B", true); }, true},
        {"bool If, false", ConditionMode::If, "B", 0, [](Animator& a) { a.SetBool("B", false); }, false},
        {"bool IfNot, false", ConditionMode::IfNot, "B", 0, [](Animator& a) { a.SetBool("B", false); }, true},
        {"float Greater, above", ConditionMode::Greater, "F", 0.5f, [](Animator& a) { a.SetFloat("F", 0.6f); }, true},
        {"float Greater, equal", ConditionMode::Greater, "F", 0.5f, [](Animator& a) { a.SetFloat("F", 0.5f); }, false},
        {"float Less, below", ConditionMode::Less, "F", 0.5f, [](Animator& a) { a.SetFloat("F", 0.4f); }, true},
        {"int Equals, same", ConditionMode::Equals, "I", 2, [](Animator& a) { a.SetInteger("I", 2); }, true},
        {"int Equals, other", ConditionMode::Equals, "I", 2, [](Animator& a) { a.SetInteger("I", 1); }, false},
        {"int NotEqual, other", ConditionMode::NotEqual, "I", 2, [](Animator& a) { a.SetInteger("I", 1); }, true},
        {"int Greater, above", ConditionMode::Greater, "I", 1, [](Animator& a) { a.SetInteger("I", 2); }, true},
        {"unknown parameter", ConditionMode::If, "Missing", 0, [](Animator&) {}, false},
    };
    for (const Case& k : cases) {
        // A fresh copy keeps the transitions of earlier cases out of this one. Handing it to the
        // animator also starts again from Start, otherwise a case that reached End would make the
        // next "not taken" case fail.
        auto controller = std::make_shared<AnimatorController>(*c);
        controller->AddTransition("Start", "End").conditions.push_back({k.mode, StringToHash(k.parameter), k.threshold});
        animator->SetController(controller);
        // The value is set after the controller is in place and before the only frame, so that
        // this frame's step sees it.
        k.set(*animator);
        Frames(1);
        EXPECT_EQ(animator->GetCurrentStateInfo().IsName("End"), k.taken) << k.what;
    }
}

TEST_F(AnimationFixture, AllConditionsOfATransitionMustHold) {
    auto c = std::make_shared<AnimatorController>("fight");
    c->AddBool("IsFighting");
    c->AddInt("BattleRandom");
    c->AddState("Idle", HoldClip("Idle", 0.0f));
    c->AddState("Punch", HoldClip("Punch", 1.0f));
    c->AddState("Kick", HoldClip("Kick", 2.0f));
    // Both transitions leave Idle and share the IsFighting condition. They differ in the number
    // BattleRandom must equal: 0 for Punch, 1 for Kick.
    for (auto [state, variant] : {std::pair{"Punch", 0}, std::pair{"Kick", 1}}) {
        AnimatorTransition& t = c->AddTransition("Idle", state);
        t.conditions.push_back({ConditionMode::If, StringToHash("IsFighting"), 0});
        // The cast is needed because braces reject a narrowing conversion from a non-constant int
        // to the float threshold.
        t.conditions.push_back({ConditionMode::Equals, StringToHash("BattleRandom"), float(variant)});
    }
    Rig(c);
    // This satisfies Kick's second condition alone, so Idle must stay. Once IsFighting is true,
    // Punch still fails on 1 against 0 and Kick is taken.
    animator->SetInteger("BattleRandom", 1);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    animator->SetBool("IsFighting", true);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Kick"));
}

TEST_F(AnimationFixture, ExitTimeBelowOneFiresEachLoopEvenWhenAFrameJumpsIt) {
    auto c = std::make_shared<AnimatorController>("exit");
    c->AddBool("Go");
    c->AddState("Loop", HoldClip("Loop", 0.0f));
    c->AddState("Out", HoldClip("Out", 1.0f));
    // This transition has both an exit time and a condition, and it needs both: passing 0.9 does
    // nothing while Go is false.
    AnimatorTransition& t = c->AddTransition("Loop", "Out");
    t.hasExitTime = true;
    t.exitTime = 0.9f;
    t.conditions.push_back({ConditionMode::If, StringToHash("Go"), 0});
    Rig(c);
    animator->SetBool("Go", true);
    // A step tries transitions first and advances time afterwards. The frame that moves from 0.875
    // to 1.0 therefore stays in Loop, and only the following one can leave.
    Frames(7);  // 0.875: not yet at the exit point
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Loop"));
    Frames(1);  // tried at 0.875 → still waiting
    Frames(1);  // tried at 1.0: the exit point 0.9 was passed
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Out"));

    // jumping from 1.8 to 2.1 in one step still counts as passing 1.9
    animator->SetBool("Go", false);
    // Exit points repeat in every loop, at 0.9, 1.9 and so on. After the jump the state is only
    // 0.1 into its loop, so the test has to look at the span just covered, 1.8 to 2.1, and not at
    // the position alone. Go is off during the jump and is switched on for the frame that tries
    // that span.
    animator->Play("Loop", 1.8f);
    Frames(1, 0.3f);
    animator->SetBool("Go", true);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Out"));
}

TEST_F(AnimationFixture, AnyStateTransitionsGoFirstAndDoNotRestartTheirOwnTarget) {
    auto c = std::make_shared<AnimatorController>("any");
    c->AddTrigger("damage");
    c->AddTrigger("Other");
    c->AddState("Idle", HoldClip("Idle", 0.0f));
    c->AddState("Other", HoldClip("Other", 3.0f));
    c->AddState("Hurt", HoldClip("Hurt", 7.0f));
    c->AddTransition("Idle", "Other").conditions.push_back({ConditionMode::If, StringToHash("Other"), 0});
    // An empty source name stands for any state. The transition is added last, yet the assertion
    // below finds it at the front of the list, and that is how it comes before Idle's own.
    AnimatorTransition& hurt = c->AddTransition("", "Hurt");
    hurt.conditions.push_back({ConditionMode::If, StringToHash("damage"), 0});
    ASSERT_EQ(c->transitions().front().from, AnimatorController::ANY_STATE);
    Rig(c);
    // Both triggers are pending in the same step, so the order of the two transitions decides
    // which is taken.
    animator->SetTrigger("Other");
    animator->SetTrigger("damage");
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Hurt"));
    EXPECT_TRUE(animator->GetBool("Other")) << "only the transition taken consumes its triggers";
    Frames(2);
    // Hurt has run three frames (0.375) and the next makes 0.5. Entering it again would show
    // 0.125. Since the transition is not taken, its trigger stays set.
    animator->SetTrigger("damage");
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f) << "Hurt was not restarted";
    EXPECT_TRUE(animator->GetBool("damage"));
}

TEST_F(AnimationFixture, ParametersOfTheWrongTypeOrNameAreIgnored) {
    Rig(ThrowController());
    // Launch is a trigger, so writing it as a float must not set it, and reading it as an integer
    // gives 0. If the write had counted, the frame below would move to Throw.
    animator->SetFloat("Launch", 1.0f);
    animator->SetBool("Nothing", true);
    EXPECT_FALSE(animator->GetBool("Nothing"));
    EXPECT_EQ(animator->GetInteger("Launch"), 0);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
}

}  // namespace
}  // namespace ff
