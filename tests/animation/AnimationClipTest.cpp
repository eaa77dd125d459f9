// Key sampling, the name hash, and bone transforms written from the keys.
#include "AnimationTestKit.h"

#include <cmath>

namespace ff {
namespace {

using namespace animtest;

TEST(StringToHash, IsStableAndTellsNamesApart) {
    // FNV-1a of the bytes: the ids must not change between builds, saved data and tools may keep them
    static_assert(StringToHash("a") == int(0xE40C292Cu));
    static_assert(StringToHash("") == int(2166136261u));
    // The hash takes the characters as they are: a space, or the case of one letter, makes another
    // id.
    EXPECT_NE(StringToHash("Jumping Up"), StringToHash("JumpingUp"));
    EXPECT_NE(StringToHash("IsFalling"), StringToHash("isFalling"));
    // Names built at run time must reach the same id as literals, or a lookup by hash would miss
    // them.
    EXPECT_EQ(StringToHash(std::string("Twist Dance")), StringToHash("Twist Dance"));
}

TEST(AnimationClip, PositionAndScaleKeysInterpolateLinearlyAndHoldOutside) {
    AnimationClip clip("c", 2.0f, false);
    // added out of order, and a key at 1.0 replaced: the curve must come out sorted and deduplicated
    clip.AddPositionKey("B", 2.0f, Vec3(4, 0, 0));
    clip.AddPositionKey("B", 0.0f, Vec3(0, 0, 0));
    clip.AddPositionKey("B", 1.0f, Vec3(9, 9, 9));
    clip.AddPositionKey("B", 1.0f, Vec3(1, 2, 0));
    clip.AddScaleKey("B", 0.5f, Vec3(1));
    clip.AddScaleKey("B", 1.5f, Vec3(3));
    const BoneCurves& bone = clip.bones()[size_t(clip.FindBone("B"))];
    ASSERT_EQ(bone.position.size(), 3u);

    struct Case {
        float t;
        Vec3 position;
        Vec3 scale;
    };
    // At 0.5 the position is halfway from (0, 0, 0) to (1, 2, 0), while the scale has only reached
    // its first key and is still 1. At 1.0 the scale is midway between 1 and 3. The inputs are
    // exact in binary, so equality can be tested, and the fallback of -1 matches no expected
    // value, so a sample that wrongly fell back would show.
    const Case cases[] = {
        {0.0f, {0, 0, 0}, Vec3(1)},     {0.5f, {0.5f, 1, 0}, Vec3(1)}, {1.0f, {1, 2, 0}, Vec3(2)},
        {1.5f, {2.5f, 1, 0}, Vec3(3)},  {2.0f, {4, 0, 0}, Vec3(3)},    {0.25f, {0.25f, 0.5f, 0}, Vec3(1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimationClip::Sample(bone.position, c.t, Vec3(-1)), c.position) << "t=" << c.t;
        EXPECT_EQ(AnimationClip::Sample(bone.scale, c.t, Vec3(-1)), c.scale) << "t=" << c.t;
    }
    EXPECT_EQ(AnimationClip::Sample(bone.rotation, 0.3f, Quat(1, 0, 0, 0)), Quat(1, 0, 0, 0)) << "empty curve: fallback";
}

TEST(AnimationClip, RotationKeysSlerpTheShortWay) {
    AnimationClip clip("r", 1.0f, false);
    clip.AddRotationKey("B", 0.0f, AngleAxis(0.0f, Vec3(0, 1, 0)));
    // the same 90° written as the negated quaternion: a naive slerp would swing 270° the long way round
    clip.AddRotationKey("B", 1.0f, -AngleAxis(90.0f, Vec3(0, 1, 0)));
    const auto& curve = clip.bones()[0].rotation;
    for (float t : {0.25f, 0.5f, 0.75f}) {
        // Without a flip to the nearer sign, t = 0.5 would read -135 degrees instead of 45.
        // Turning +Z about Y and taking atan2(x, z) recovers the signed angle, so the direction of
        // the swing is checked as well.
        const Quat q = AnimationClip::Sample(curve, t, Quat(1, 0, 0, 0));
        const Vec3 f = q * Vec3(0, 0, 1);
        const float degrees = glm::degrees(std::atan2(f.x, f.z));
        EXPECT_NEAR(degrees, 90.0f * t, 1e-3f) << "t=" << t;
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
}

TEST(AnimationClip, AKeyHintFromAnotherCurveNeverChangesTheSample) {
    // "A" and "B" share key times, "C" has its own: a hint left by one is right, wrong or out of range for
    // the next, and each sample must come out as if searched afresh
    AnimationClip clip("h", 1.0f, false);
    const float shared[] = {0.0f, 0.2f, 0.5f, 0.9f};
    for (size_t k = 0; k < 4; ++k) {
        clip.AddRotationKey("A", shared[k], AngleAxis(40.0f * float(k), Vec3(0, 1, 0)));
        clip.AddRotationKey("B", shared[k], AngleAxis(-25.0f * float(k), Vec3(1, 0, 0)));
        clip.AddPositionKey("A", shared[k], Vec3(float(k), 0, 0));
    }
    // C has only two keys per curve and B has no position keys at all, so a carried hint also
    // meets short and empty curves. A start of 2 or 3 is past the end for C, and 7 for every
    // curve.
    clip.AddRotationKey("C", 0.1f, AngleAxis(10.0f, Vec3(0, 0, 1)));
    clip.AddRotationKey("C", 0.95f, AngleAxis(80.0f, Vec3(0, 0, 1)));
    clip.AddPositionKey("C", 0.6f, Vec3(5, 0, 0));
    clip.AddPositionKey("C", 0.7f, Vec3(6, 0, 0));
    for (float t : {0.0f, 0.1f, 0.2f, 0.35f, 0.5f, 0.65f, 0.89f, 0.9f, 0.97f}) {
        for (size_t start : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(7)}) {
            // Declared outside the bone loop, so whatever Sample leaves after one bone is the
            // start for the next. Reset per bone, only the five listed starts would be tried.
            size_t rotationHint = start, positionHint = start;
            for (const BoneCurves& bone : clip.bones()) {
                EXPECT_EQ(AnimationClip::Sample(bone.rotation, t, Quat(1, 0, 0, 0), rotationHint),
                          AnimationClip::Sample(bone.rotation, t, Quat(1, 0, 0, 0)))
                    << bone.path << " t=" << t << " hint " << start;
                EXPECT_EQ(AnimationClip::Sample(bone.position, t, Vec3(-1), positionHint),
                          AnimationClip::Sample(bone.position, t, Vec3(-1)))
                    << bone.path << " t=" << t << " hint " << start;
            }
        }
    }
}

TEST(AnimationClip, BadLengthAndKeyTimesAreMadeSafe) {
    AnimationClip zero("z", 0.0f, true);
    EXPECT_GE(zero.length(), AnimationClip::MIN_LENGTH);
    AnimationClip nan("n", std::nanf(""), false);
    // A NaN fails every ordered comparison, so this passes only if the constructor replaced it.
    EXPECT_GE(nan.length(), AnimationClip::MIN_LENGTH);

    AnimationClip clip("c", 1.0f, false);
    clip.AddEvent(5.0f, "late");
    clip.AddEvent(-1.0f, "early");
    clip.AddEvent(0.5f, "mid", 3);
    // The times are clamped to the clip, 5.0 to 1.0 and -1.0 to 0.0, and the events come out in
    // time order although the last one was added first.
    ASSERT_EQ(clip.events().size(), 3u);
    EXPECT_EQ(clip.events()[0].name, "early");
    EXPECT_EQ(clip.events()[0].time, 0.0f);
    EXPECT_EQ(clip.events()[1].intArgument, 3);
    EXPECT_EQ(clip.events()[2].time, 1.0f);
}

TEST_F(AnimationFixture, BoneTransformsFollowTheKeysFrameByFrame) {
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f, true);
    clip->AddPositionKey("Hips/ArmL", 0.0f, Vec3(0, 1, 0));
    clip->AddPositionKey("Hips/ArmL", 0.5f, Vec3(2, 1, 0));
    clip->AddPositionKey("Hips/ArmL", 1.0f, Vec3(0, 1, 0));
    clip->AddRotationKey("Hips", 0.0f, Quat(1, 0, 0, 0));
    clip->AddRotationKey("Hips", 1.0f, AngleAxis(90.0f, Vec3(1, 0, 0)));
    auto controller = std::make_shared<AnimatorController>("rig");
    controller->AddState("Swing", clip);
    Rig(controller);
    arm->SetLocalScale(Vec3(3));  // no scale curve: the animator must leave it alone

    // A frame is 1/8 s and the arm moves 2 units in 0.5 s, hence 0.5 per frame. Frame 1 already
    // samples 0.125 s, and frame 8 lands on 1.0, which wraps to the start and gives 0.
    const float expectedX[] = {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f, 0.5f};
    for (size_t i = 0; i < std::size(expectedX); ++i) {
        Frames(1);
        EXPECT_FLOAT_EQ(ArmX(), expectedX[i]) << "frame " << i + 1;
        EXPECT_FLOAT_EQ(arm->localPosition().y, 1.0f);
    }
    EXPECT_EQ(arm->localScale(), Vec3(3));
    // 9 frames = 1.125 s: 0.125 into the second loop, so 1/8 of the 90° swing
    const Quat hips = arm->parent()->localRotation();
    // A quaternion and its negation are the same rotation, so the dot product may be near 1 or -1;
    // abs accepts both.
    EXPECT_NEAR(std::abs(glm::dot(hips, AngleAxis(11.25f, Vec3(1, 0, 0)))), 1.0f, 1e-6f);
}

TEST_F(AnimationFixture, AMissingBoneIsSkippedAndTheRestStillPlays) {
    auto clip = HoldClip("Hold", 4.0f);
    // Rig creates only Hips and ArmL below the body, so this path resolves to nothing, while the
    // other curve of the same clip must still drive the arm.
    clip->AddPositionKey("Hips/NoSuchBone", 0.0f, Vec3(1));
    auto controller = std::make_shared<AnimatorController>("rig");
    controller->AddState("Hold", clip);
    Rig(controller);
    Frames(1);
    EXPECT_FLOAT_EQ(ArmX(), 4.0f);
}

TEST_F(AnimationFixture, ANonLoopingClipHoldsItsLastPoseAndTimeRunsOn) {
    auto clip = std::make_shared<AnimationClip>("Once", 0.5f, false);
    clip->AddPositionKey("Hips/ArmL", 0.0f, Vec3(0));
    clip->AddPositionKey("Hips/ArmL", 0.5f, Vec3(8, 0, 0));
    auto controller = std::make_shared<AnimatorController>("rig");
    controller->AddState("Once", clip);
    Rig(controller);
    // Six frames are 0.75 s of a 0.5 s clip, so normalizedTime is 0.75 / 0.5 = 1.5. Only the pose
    // stops at the last key; the time is not clamped.
    Frames(6);
    EXPECT_FLOAT_EQ(ArmX(), 8.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 1.5f);
    EXPECT_FALSE(animator->GetCurrentStateInfo().loop);
}

}  // namespace
}  // namespace ff
