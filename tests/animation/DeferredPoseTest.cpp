// Poses left unwritten while nothing draws: the bones stay as they were until the pose is asked for, and
// then hold exactly what writing them every step would have left, across fades, fades begun during fades,
// states that leave some bones alone, jumps, a new controller and a pause.
#include "AnimationTestKit.h"

#include <array>
#include <functional>

namespace ff {
namespace {

using namespace animtest;

constexpr float FINE_STEP = 1.0f / 32.0f;  // exact in binary, and a fade spans several steps

// Walk moves the arm and turns the hips; Swing moves the leg only (the arm keeps whatever it was left
// at); Fall moves both. Transitions: Walk <-> Swing on "swing", anything -> Fall on the "fall" trigger,
// Fall -> Walk at its end.
std::shared_ptr<AnimatorController> Controller(float walkTo) {
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, true);
    walk->AddPositionKey("Hips/ArmL", 0.0f, Vec3(0.0f));
    walk->AddPositionKey("Hips/ArmL", 0.5f, Vec3(walkTo, 1.0f, 0.0f));
    walk->AddPositionKey("Hips/ArmL", 1.0f, Vec3(0.0f));
    walk->AddRotationKey("Hips", 0.0f, EulerDegrees(0.0f, 0.0f, 0.0f));
    walk->AddRotationKey("Hips", 0.5f, EulerDegrees(0.0f, 40.0f, 10.0f));
    walk->AddRotationKey("Hips", 1.0f, EulerDegrees(0.0f, 0.0f, 0.0f));
    auto swing = std::make_shared<AnimationClip>("Swing", 0.75f, true);
    swing->AddPositionKey("Hips/LegL", 0.0f, Vec3(0.0f, -1.0f, 0.0f));
    swing->AddPositionKey("Hips/LegL", 0.375f, Vec3(2.0f, -1.0f, 3.0f));
    swing->AddPositionKey("Hips/LegL", 0.75f, Vec3(0.0f, -1.0f, 0.0f));
    auto fall = std::make_shared<AnimationClip>("Fall", 0.5f, false);
    fall->AddPositionKey("Hips/ArmL", 0.0f, Vec3(-3.0f, 0.0f, 0.0f));
    fall->AddPositionKey("Hips/ArmL", 0.5f, Vec3(-5.0f, 2.0f, 0.0f));
    fall->AddPositionKey("Hips/LegL", 0.0f, Vec3(0.0f, -2.0f, 0.0f));
    fall->AddScaleKey("Hips/LegL", 0.5f, Vec3(1.5f));

    auto c = std::make_shared<AnimatorController>("rig");
    c->AddState("Walk", walk);
    c->AddState("Swing", swing);
    c->AddState("Fall", fall);
    c->AddBool("swing");
    c->AddTrigger("fall");
    auto fade = [&](std::string_view from, std::string_view to, float seconds) -> AnimatorTransition& {
        AnimatorTransition& t = c->AddTransition(from, to);
        t.fixedDuration = true;
        t.duration = seconds;
        return t;
    };
    fade("Walk", "Swing", 0.25f).conditions.push_back({ConditionMode::If, StringToHash("swing"), 0.0f});
    fade("Swing", "Walk", 0.2f).conditions.push_back({ConditionMode::IfNot, StringToHash("swing"), 0.0f});
    fade("", "Fall", 0.125f).conditions.push_back({ConditionMode::If, StringToHash("fall"), 0.0f});
    AnimatorTransition& back = fade("Fall", "Walk", 0.3f);
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return c;
}

// One rig in its own world; `drawn` says whether anything draws that world.
struct Rig {
    World world;
    AnimationSystem system{world};
    GameObject* body = nullptr;
    Animator* animator = nullptr;
    std::array<Transform*, 3> bones{};

    explicit Rig(bool drawn) {
        system.SetDrawing(drawn);
        body = &world.CreateObject("Body");
        GameObject& hips = world.CreateObject("Hips", &body->transform());
        GameObject& arm = world.CreateObject("ArmL", &hips.transform());
        GameObject& leg = world.CreateObject("LegL", &hips.transform());
        bones = {&hips.transform(), &arm.transform(), &leg.transform()};
        animator = &body->AddComponent<Animator>(Controller(4.0f));
        animator->SetBonesDrawnOnly(true);
    }
};

void ExpectSameBones(const Rig& drawn, const Rig& undrawn, int frame) {
    for (size_t i = 0; i < drawn.bones.size(); ++i) {
        const Transform& a = *drawn.bones[i];
        const Transform& b = *undrawn.bones[i];
        // bit for bit: the same operations on the same values, only later
        EXPECT_EQ(a.localPosition(), b.localPosition()) << a.gameObject().name() << " at frame " << frame;
        EXPECT_EQ(a.localRotation(), b.localRotation()) << a.gameObject().name() << " at frame " << frame;
        EXPECT_EQ(a.localScale(), b.localScale()) << a.gameObject().name() << " at frame " << frame;
    }
}

TEST(DeferredPose, BonesLeftUnwrittenHoldWhatWritingEveryStepLeavesOnceAskedFor) {
    Rig drawn(true), undrawn(false);
    // what the game does to both, frame by frame
    const std::vector<std::pair<int, std::function<void(Animator&)>>> script = {
        {3, [](Animator& a) { a.SetBool("swing", true); }},    // Walk -> Swing over 8 steps
        {6, [](Animator& a) { a.CrossFade("Fall", 0.5f); }},   // a fade begun during a fade
        {9, [](Animator& a) { a.SetTrigger("fall"); }},        // Fall again: the same state, nothing new
        {30, [](Animator& a) { a.SetBool("swing", false); }},  // Fall ends into Walk, stays there
        {41, [](Animator& a) { a.SetBool("swing", true); }},   // Swing leaves the arm where Walk put it
        {60,
         [](Animator& a) {
             a.SetBool("swing", false);
             a.Play("Walk", 0.3f);  // a jump to a state that leaves the leg where Swing put it
         }},
        {63, [](Animator& a) { a.SetSpeed(0.0f); }},  // paused
        {66, [](Animator& a) { a.SetSpeed(1.5f); }},
        {70, [](Animator& a) { a.SetTrigger("fall"); }},
        {72, [](Animator& a) { a.SetController(Controller(7.0f)); }},  // a new controller, mid-fade
        {80, [](Animator& a) { a.SetBool("swing", true); }},
        {83, [](Animator& a) { a.SetEnabled(false); }},  // disabled while a pose is due
        {90, [](Animator& a) { a.SetEnabled(true); }},
    };
    // compared only now and then, a few frames after a change and never just before one: a pose stays
    // unwritten across the changes above
    const std::vector<int> checks = {12, 36, 52, 68, 77, 88, 99};
    size_t next = 0;
    bool deferredSome = false;
    for (int frame = 1; frame <= 99; ++frame) {
        for (const auto& [at, act] : script) {
            if (at != frame) continue;
            act(*drawn.animator);
            act(*undrawn.animator);
        }
        drawn.world.Frame(FINE_STEP);
        undrawn.world.Frame(FINE_STEP);
        EXPECT_FALSE(drawn.animator->posePending()) << "a drawn world writes every pose";
        deferredSome |= undrawn.animator->posePending();
        if (frame == 85) {
            // a disabled animator has written what it owed: the bones are read as they stand
            EXPECT_FALSE(undrawn.animator->posePending());
            ExpectSameBones(drawn, undrawn, frame);
        }
        if (next < checks.size() && checks[next] == frame) {
            ++next;
            undrawn.animator->WritePoseNow();
            EXPECT_FALSE(undrawn.animator->posePending());
            ExpectSameBones(drawn, undrawn, frame);
        }
    }
    EXPECT_TRUE(deferredSome);
}

TEST(DeferredPose, AnUnwrittenPoseLeavesTheBonesAloneAndOnlyAnimatorsThatAskForItAreDeferred) {
    Rig undrawn(false);
    GameObject& other = undrawn.world.CreateObject("Other");
    Transform& otherHips = undrawn.world.CreateObject("Hips", &other.transform()).transform();
    Transform& otherArm = undrawn.world.CreateObject("ArmL", &otherHips).transform();
    undrawn.world.CreateObject("LegL", &otherHips);
    other.AddComponent<Animator>(Controller(4.0f));  // bones read by the game: written every step

    const Vec3 rest = undrawn.bones[1]->localPosition();
    for (int i = 0; i < 8; ++i) undrawn.world.Frame(FINE_STEP);
    EXPECT_TRUE(undrawn.animator->posePending());
    EXPECT_EQ(undrawn.bones[1]->localPosition(), rest) << "nothing written while nothing draws";
    EXPECT_NE(otherArm.localPosition(), Vec3(0.0f)) << "an animator whose bones the game reads always writes them";

    // turning drawing on writes every pose that is due
    undrawn.system.SetDrawing(true);
    EXPECT_FALSE(undrawn.animator->posePending());
    EXPECT_EQ(undrawn.bones[1]->localPosition(), otherArm.localPosition());
}

}  // namespace
}  // namespace ff
