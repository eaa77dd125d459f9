// Root motion: measured every step, handed to OnAnimatorMove, never applied by the animator itself.
#include "AnimationTestKit.h"

#include <cmath>

namespace ff {
namespace {

using namespace animtest;

// Walks 2 units along local +z per second and turns 90° about y per second, looping each second.
std::shared_ptr<AnimatorController> WalkController(bool loop = true) {
    auto clip = std::make_shared<AnimationClip>("Walk", 1.0f, loop);
    clip->AddRootMotionKey(0.0f, Vec3(0), Quat(1, 0, 0, 0));
    clip->AddRootMotionKey(1.0f, Vec3(0, 0, 2), Quat(1, 0, 0, 0));
    auto turn = std::make_shared<AnimationClip>("Turn", 1.0f, true);
    turn->AddRootMotionKey(0.0f, Vec3(0), AngleAxis(0.0f, Vec3(0, 1, 0)));
    turn->AddRootMotionKey(1.0f, Vec3(0), AngleAxis(90.0f, Vec3(0, 1, 0)));
    auto c = std::make_shared<AnimatorController>("walker");
    c->AddState("Walk", clip);
    c->AddState("Turn", turn);
    c->AddState("Stand", HoldClip("Stand", 0.0f));
    return c;
}

void ExpectVec(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST_F(AnimationFixture, RootMotionMovesNothingUnlessACallbackAppliesIt) {
    Rig(WalkController());
    body->transform().SetRotation(AngleAxis(90.0f, Vec3(0, 1, 0)));  // local +z is world +x
    Frames(3);
    EXPECT_EQ(recorder->moves, 3);
    ExpectVec(animator->deltaPosition(), Vec3(0.25f, 0, 0), "delta in world directions");
    ExpectVec(body->transform().position(), Vec3(0), "the animator applied nothing");

    recorder->applyRootMotion = true;
    Frames(8);  // crosses the loop boundary at t = 1: no jump back to the clip's start
    ExpectVec(body->transform().position(), Vec3(2.0f, 0, 0), "the callback moved the body");
}

TEST_F(AnimationFixture, RootMotionFollowsTheBodysScaleAndTurns) {
    Rig(WalkController());
    body->transform().SetLocalScale(Vec3(2.0f));
    Frames(1);
    ExpectVec(animator->deltaPosition(), Vec3(0, 0, 0.5f), "a body twice the size strides twice as far");

    animator->Play("Turn");
    recorder->applyRootMotion = true;
    Frames(4);
    const Vec3 f = body->transform().forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 45.0f, 1e-3f);
    EXPECT_NEAR(std::abs(glm::dot(animator->deltaRotation(), AngleAxis(11.25f, Vec3(0, 1, 0)))), 1.0f, 1e-6f);
}

TEST_F(AnimationFixture, FrozenOrMotionlessPlaybackHandsOverZero) {
    Rig(WalkController(false));
    animator->SetSpeed(0.0f);
    Frames(2);
    EXPECT_EQ(recorder->moves, 2) << "the callback still runs each step";
    ExpectVec(animator->deltaPosition(), Vec3(0), "frozen");
    animator->SetSpeed(1.0f);
    Frames(9);  // a non-looping walk stops at its end
    ExpectVec(animator->deltaPosition(), Vec3(0), "after the end");
    animator->Play("Stand");
    Frames(1);
    ExpectVec(animator->deltaPosition(), Vec3(0), "a clip without root curves");
    EXPECT_EQ(animator->deltaRotation(), Quat(1, 0, 0, 0));
}

TEST_F(AnimationFixture, RootMotionBlendsAcrossAFade) {
    Rig(WalkController());
    Frames(1);
    animator->CrossFade("Stand", 0.5f);
    Frames(2);  // weight 0.5: half the walk's stride
    ExpectVec(animator->deltaPosition(), Vec3(0, 0, 0.125f), "blended stride");
}

}  // namespace
}  // namespace ff
