// Screen metrics of the system manager and the render manager's mapping between touch space and app space.
#include "FrameworkWorld.h"

#include "framework/AppEnv.h"
#include "framework/RenderManager.h"

#include <gtest/gtest.h>

using namespace BaseSystem;
using ff::Vec2;
using ff::Vec3;

namespace {

// A screen size and what must follow from it. The aspect is rounded to two decimals, the scale is
// the screen divided by the design size of 1184 x 792, and the single value is the larger of its
// two parts. For 1080 x 1920 that is 1080 / 1184 = 0.91216 and 1920 / 792 = 2.42424, so 2.42424.
struct MetricsCase {
    int width, height;
    float screenAspect;
    AppEnv::LetterBoxDirection direction;
    Vec2 adjustScale;
    float adjustScaleValue;
    OverPermissionAspectResult overAspect;
};

class Metrics : public ::testing::TestWithParam<MetricsCase> {};

}  // namespace

TEST_P(Metrics, FollowTheScreen) {
    const MetricsCase& c = GetParam();
    fftest::FrameworkWorld fw(c.width, c.height);
    // The metrics are static and valid as soon as the framework has started; no frame is run
    // before the checks.
    SystemManager& manager = fw.StartFramework();
    EXPECT_FLOAT_EQ(SystemManager::ScreenAspect(), c.screenAspect);
    EXPECT_FLOAT_EQ(SystemManager::BaseAspect(), 1.49f);
    EXPECT_EQ(SystemManager::BaseScreenSize(), Vec2(1184, 792));
    EXPECT_EQ(SystemManager::BaseScreenHalfSize(), Vec2(592, 396));
    EXPECT_EQ(SystemManager::ScreenHalfSize(), Vec2(c.width, c.height) * 0.5f);
    // The rounded screen aspect is compared with the design's 1.49: above it the bars are left and
    // right, otherwise top and bottom. The design size itself is equal to it and counts as top and
    // bottom.
    EXPECT_EQ(AppEnv::letterBoxDirection, c.direction);
    EXPECT_NEAR(SystemManager::AdjustScale().x, c.adjustScale.x, 1e-5f);
    EXPECT_NEAR(SystemManager::AdjustScale().y, c.adjustScale.y, 1e-5f);
    EXPECT_NEAR(SystemManager::AdjustScaleValue(), c.adjustScaleValue, 1e-5f);
    EXPECT_NEAR(SystemManager::AdjustScaleInvValue(), 1.0f / c.adjustScaleValue, 1e-5f);
    EXPECT_EQ(manager.CheckOverPermissionAspectRatio(), c.overAspect);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Metrics,
    ::testing::Values(
        MetricsCase{1080, 1920, 0.56f, AppEnv::LetterBoxDirection::TopBottom, {0.91216f, 2.42424f}, 2.42424f,
                    OverPermissionAspectResult::VdivH},
        // 1920 / 1080 = 1.7778 stays just under the wide limit
        MetricsCase{1920, 1080, 1.78f, AppEnv::LetterBoxDirection::LeftRight, {1.62162f, 1.36364f}, 1.62162f,
                    OverPermissionAspectResult::None},
        // the exact ratio 0.625 rounds its half to the even neighbour
        MetricsCase{1000, 1600, 0.62f, AppEnv::LetterBoxDirection::TopBottom, {0.84459f, 2.0202f}, 2.0202f,
                    OverPermissionAspectResult::VdivH},
        MetricsCase{1184, 792, 1.49f, AppEnv::LetterBoxDirection::TopBottom, {1.0f, 1.0f}, 1.0f,
                    OverPermissionAspectResult::None},
        MetricsCase{2000, 1000, 2.0f, AppEnv::LetterBoxDirection::LeftRight, {1.68919f, 1.26263f}, 1.68919f,
                    OverPermissionAspectResult::HdivV}));

TEST(ScreenMetrics, ARotationShowsInTheNextFrameWhileTheNativeSizeStays) {
    fftest::FrameworkWorld fw(1080, 1920);
    fw.StartFramework();
    fw.Frames(1);
    fw.screen.SetSize(1920, 1080);
    // Until a frame has run, the manager still reports the old size, so code that reacts to a
    // rotation must not read it in the same step.
    EXPECT_EQ(SystemManager::ScreenSize(), Vec2(1080, 1920));
    fw.Frames(1);
    EXPECT_EQ(SystemManager::ScreenSize(), Vec2(1920, 1080));
    EXPECT_EQ(SystemManager::NativeScreenSize(), Vec2(1080, 1920));
    EXPECT_EQ(SystemManager::rawScreenAreaRect(), (ff::Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(AppEnv::letterBoxDirection, AppEnv::LetterBoxDirection::LeftRight);
}

TEST(ScreenMetrics, SafeAreaAtCreationMemoryWindowAndTheFrameCallback) {
    fftest::FrameworkWorld fw(1080, 1920);
    // Set before the framework starts, because the raw safe area is taken when the manager is
    // created.
    fw.screen.SetSafeAreaOverride(ff::Rect{0, 80, 1080, 1760});
    SystemManager& manager = fw.StartFramework();
    EXPECT_EQ(SystemManager::rawSafeAreaRect(), (ff::Rect{0, 80, 1080, 1760}));
    EXPECT_EQ(manager.DoUpdate, nullptr);
    int calls = 0;
    // The callback is empty until someone sets it and then runs once in each frame. It refers to
    // the local counter, so the counter has to live as long as frames are run.
    manager.DoUpdate = [&] { ++calls; };
    fw.Frames(3);
    EXPECT_EQ(calls, 3);
    // (a sanitizer's allocator reports no heap at all, so only the window's order is checked)
    EXPECT_GE(SystemManager::gcMaxUseMemorySize(), 0);
    EXPECT_LE(SystemManager::gcMinUseMemorySize(), SystemManager::gcMaxUseMemorySize());
    // the window restarts after three seconds of game time
    fw.Frames(170);
    // Three frames above and 170 here make 173, at 60 a second about 2.88 seconds: just short of
    // the restart.
    EXPECT_NEAR(SystemManager::gcCheckTime(), 173.0f / 60.0f, 1e-3f);
    fw.Frames(20);
    // After 193 frames, about 3.22 seconds, the clock has started again near the three-second mark
    // and shows only the rest, roughly 0.22.
    EXPECT_LT(SystemManager::gcCheckTime(), 0.25f);
}

namespace {

// The scale is design units per pixel on the axis that fits: 1184 / 1080 = 1.0962963 in portrait.
// The offset is the margin on each side of the other axis: 1920 * 1.0962963 is 2104.89, the design
// height by aspect is 1184 / 1.49 = 794.63, and half the difference is 655.129.
struct MappingCase {
    int width, height;
    Vec2 offset;
    float renderingScale;
};

class Mapping : public ::testing::TestWithParam<MappingCase> {};

}  // namespace

TEST_P(Mapping, OffsetScaleAndRoundTrip) {
    const MappingCase& c = GetParam();
    fftest::FrameworkWorld fw(c.width, c.height);
    fw.StartFramework();
    // the mapping is taken when the render manager first runs
    EXPECT_EQ(RenderManager::renderingScale(), 0.0f);
    // Before the first frame the scale is zero and each position would map to the origin, so input
    // must not be converted until the render manager has run.
    EXPECT_EQ(RenderManager::ScreenToAppPosition(Vec3(300, 400, 0)), Vec3(0));
    fw.Frames(1);
    EXPECT_NEAR(RenderManager::offset().x, c.offset.x, 2e-3f);
    EXPECT_NEAR(RenderManager::offset().y, c.offset.y, 2e-3f);
    EXPECT_FLOAT_EQ(RenderManager::renderingScale(), c.renderingScale);
    // The visible area in design units: it starts at minus the offset and ends the same distance
    // beyond 1184 x 792, so it has negative coordinates on the axis with the margin.
    const ff::Rect r = RenderManager::renderingRect();
    EXPECT_NEAR(r.x, -c.offset.x, 2e-3f);
    EXPECT_NEAR(r.y, -c.offset.y, 2e-3f);
    EXPECT_NEAR(r.xMax(), 1184.0f + c.offset.x, 2e-3f);
    EXPECT_NEAR(r.yMax(), 792.0f + c.offset.y, 2e-3f);
    // The two corners and a point with fractions must survive the way there and back. Depth does
    // not: the 9 in z comes back as 0.
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(17.5f, 903.25f, 9.0f), Vec3(float(c.width), float(c.height), 0)}) {
        const Vec3 back = RenderManager::AppToScreenPosition(RenderManager::ScreenToAppPosition(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_EQ(back.z, 0.0f);
    }
    // the native (bottom-left) form flips y first
    const Vec3 fromNative = RenderManager::EngineToAppPosition(Vec3(10, float(c.height) - 20, 0));
    EXPECT_EQ(fromNative, RenderManager::ScreenToAppPosition(Vec3(10, 20, 0)));
}

INSTANTIATE_TEST_SUITE_P(Screens, Mapping,
                         ::testing::Values(MappingCase{1080, 1920, {0.0f, 655.129f}, 1.0962963f},
                                           MappingCase{1920, 1080, {113.96f, 0.0f}, 0.73333335f},
                                           // the rounded design aspect leaves a sliver even on the design size
                                           MappingCase{1184, 792, {1.96f, 0.0f}, 1.0f}));

TEST(Mapping, PortraitPointsAndRectangles) {
    fftest::FrameworkWorld fw(1080, 1920);
    fw.StartFramework();
    fw.Frames(1);
    const Vec3 centre = RenderManager::ScreenToAppPosition(Vec3(540, 960, 0));
    EXPECT_NEAR(centre.x, 592.0f, 1e-3f);
    // The middle of the screen lands at 960 * 1.0962963 - 655.129 = 397.3 and not at 396, because
    // the offset uses the height derived from the rounded aspect, 794.63, whose half is 397.3.
    EXPECT_NEAR(centre.y, 397.3f, 0.05f);
    const ff::Rect r = RenderManager::MakeScreenRect(0, 0, 1184, 792);
    EXPECT_NEAR(r.x, 0.0f, 1e-3f);
    // The way back to pixels divides by the scale: 655.129 / 1.0962963 = 597.58 for the top edge
    // and 792 / 1.0962963 = 722.43 for the height.
    EXPECT_NEAR(r.y, 597.58f, 0.01f);
    EXPECT_NEAR(r.width, 1080.0f, 1e-3f);
    EXPECT_NEAR(r.height, 722.43f, 0.01f);
    // a later rotation does not change the mapping taken at the start
    fw.screen.SetSize(1920, 1080);
    // One frame is enough for the system manager to show the new size, so after two the unchanged
    // scale is a lasting rule and not a delay.
    fw.Frames(2);
    EXPECT_FLOAT_EQ(RenderManager::renderingScale(), 1.0962963f);
}
