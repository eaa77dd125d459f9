// Canvas maths without a renderer: the scaler's factor, where anchors and pivots put a rectangle on the screen,
// layout groups, raycast order, and UTF-8 decoding.
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ff {
namespace {

using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;

// One row of the scaler table. `expected` is screen pixels per canvas unit; `matchWidthOrHeight`
// matters under MatchWidthOrHeight, where 0 follows the width ratio, 1 the height ratio, and
// values between mix the two.
struct ScalerCase {
    const char* what;
    Mode mode;
    Match match;
    float matchWidthOrHeight;
    Vec2 reference, screen;
    float expected;
};

// For a 1920 x 1080 screen the ratios to the reference are 1920 / 720 = 2.667 and 1080 / 1280 =
// 0.84375: Expand expects the smaller, Shrink the larger. The halfway row has ratios 2 and 1 and
// expects sqrt(2 * 1) = 1.414, where a plain average would give 1.5. A screen of zero size expects
// 1 rather than a zero factor.
TEST(CanvasScalerTest, ScaleFactorForScreens) {
    const ScalerCase cases[] = {
        {"tall phone, fit width", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {720, 1280}, {1080, 1920}, 1.5f},
        {"default window", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {720, 1280}, {540, 960}, 0.75f},
        {"wider than reference, fit width", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {720, 1280},
         {1080, 1280}, 1.5f},
        {"landscape, fit height", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, {720, 1280}, {1920, 1080},
         0.84375f},
        {"halfway blends ratios geometrically", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, {720, 1280},
         {1440, 1280}, std::sqrt(2.0f)},
        {"expand keeps all of the reference", Mode::ScaleWithScreenSize, Match::Expand, 0, {720, 1280}, {1920, 1080},
         0.84375f},
        {"shrink fills the screen", Mode::ScaleWithScreenSize, Match::Shrink, 0, {720, 1280}, {1920, 1080}, 1920.0f / 720},
        {"degenerate screen", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {720, 1280}, {0, 0}, 1.0f},
        {"constant pixel size", Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, {720, 1280}, {1080, 1920}, 2.0f},
    };
    World world;
    auto& scaler = world.CreateObject("scaler").AddComponent<CanvasScaler>();
    // The default follows the width. This has to be read before the loop, which overwrites the
    // value.
    EXPECT_EQ(scaler.matchWidthOrHeight(), 0.0f);
    for (const ScalerCase& c : cases) {
        // The same scaler serves all the rows, so each row sets every property and inherits
        // nothing from the row before.
        scaler.SetUiScaleMode(c.mode);
        scaler.SetScreenMatchMode(c.match);
        scaler.SetMatchWidthOrHeight(c.matchWidthOrHeight);
        scaler.SetReferenceResolution(c.reference);
        // Set for every row although one alone expects it: the scaling rows also prove that this
        // factor is ignored in their mode.
        scaler.SetConstantScaleFactor(2.0f);
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-4f) << c.what;
    }
}

/// A 1080 x 1920 screen with a canvas scaled from 720 x 1280 (factor 1.5).
struct CanvasFixture : ::testing::Test {
    World world;
    // Borrowed from `world`, which creates both; the fixture never deletes them. They are null
    // until SetUp has run.
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        auto& scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({720, 1280});
        // Stands in for a real window. 1080 / 720 and 1920 / 1280 are both 1.5, so the canvas is
        // exactly 720 x 1280 units and tests can convert units to pixels with one number on both
        // axes.
        world.Get<UiSystem>()->SetScreenSizeOverride(Vec2(1080, 1920));
    }
    // Without a parent the element hangs directly under the canvas. Anchors and pivot keep their
    // defaults, which the tests that set only a size expect to be the centre.
    RectTransform& Element(const std::string& name, Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(name, parent ? parent : &canvasObject->transform());
        return RectTransform::Of(o);
    }
    // With anchors and pivot all at zero, `anchoredRect` reads as a plain rectangle: its offset
    // from the parent's bottom-left corner and its size, in the parent's units. A rectangle at
    // (10, 10) inside a parent at (100, 100) therefore starts at canvas unit 110, or pixel 165 at
    // factor 1.5.
    Image& ImageElement(const std::string& name, Rect anchoredRect, Transform* parent = nullptr) {
        RectTransform& rt = Element(name, parent);
        rt.SetAnchors(Vec2(0), Vec2(0));
        rt.SetPivot(Vec2(0));
        rt.SetAnchoredPosition({anchoredRect.x, anchoredRect.y});
        rt.SetSizeDelta({anchoredRect.width, anchoredRect.height});
        return rt.gameObject().AddComponent<Image>();
    }
};

// The tolerance is absolute. Neighbouring floats near 1920 lie about 0.0001 apart, so 1e-3 absorbs
// a few roundings while still catching a real shift.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST_F(CanvasFixture, CanvasCoversTheScreenInReferenceUnits) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    // `rect()` is in the canvas's own units around its pivot, hence -360 = -720 / 2, while the
    // world position below is that pivot in screen pixels.
    const Rect r = canvas->rectTransform().rect();
    ExpectRect(r, {-360, -640, 720, 1280}, "canvas rect");
    EXPECT_EQ(canvas->rectTransform().worldPosition(), Vec2(540, 960));
    EXPECT_EQ(canvas->rectTransform().lossyScale(), Vec2(1.5f));
}

// The inputs are in canvas units. On an axis where both anchors coincide, `sizeDelta` is the size
// itself; where they differ, it is added to the span between them, so a negative value insets the
// rectangle.
struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedScreen;  // pixels, origin bottom-left
};

// The top bar row, traced: the anchors span 720 units, less 40 gives 680, or 1020 pixels. Centred
// on 360, its left edge is at 20 units, pixel 30. Vertically the pivot is the top edge at 1280 -
// 10 = 1270, so the bottom is at 1170 units, pixel 1755.
TEST_F(CanvasFixture, AnchorsPivotAndScalerPlaceRectangles) {
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {465, 922.5f, 150, 75}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {15, 30, 150, 75}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {915, 1815, 150, 75}},
        {"centre anchor, pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {540, 960, 150, 75}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {15, 30, 1050, 1860}},
        {"top bar across the width", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 100}, {30, 1755, 1020, 150}},
        {"stretched, pivot off centre, shifted", {0.25f, 0}, {0.75f, 1}, {0, 0}, {10, 0}, {0, -100}, {285, 0, 540, 1770}},
    };
    RectTransform& rt = Element("e");
    for (const AnchorCase& c : cases) {
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);
        ExpectRect(rt.screenRect(), c.expectedScreen, c.what);
        // the rectangle in own units sits around the pivot
        const Rect local = rt.rect();
        EXPECT_NEAR(local.x, -c.pivot.x * local.width, 1e-3f) << c.what;
        // `rect()` leaves the canvas scale out, so the factor 1.5 has to be applied before
        // comparing with pixels.
        EXPECT_NEAR(local.width * 1.5f, c.expectedScreen.width, 1e-3f) << c.what;
    }
}

// Scales multiply down the tree: 1.5 from the canvas times 0.5 from the parent makes 0.75 pixels
// per unit for the child.
TEST_F(CanvasFixture, NestedScaleAndScreenHelpers) {
    RectTransform& parent = Element("parent");
    parent.SetSizeDelta({200, 200});
    parent.SetLocalScale(Vec3(0.5f, 0.5f, 1));
    RectTransform& child = Element("child", &parent.transform());
    // Both anchors on the parent's top-right corner put the child's centred pivot there: 100 units
    // from the parent's centre, so 540 + 100 * 0.75 = 615 and 960 + 75 = 1035. Its 20 units become
    // 15 pixels, half of them on each side of that point.
    child.SetAnchors(Vec2(1), Vec2(1));
    child.SetSizeDelta({20, 20});

    ExpectRect(parent.screenRect(), {465, 885, 150, 150}, "scaled parent");
    EXPECT_EQ(child.lossyScale(), Vec2(0.75f));
    EXPECT_NEAR(child.worldPosition().x, 615, 1e-3f);
    EXPECT_NEAR(child.worldPosition().y, 1035, 1e-3f);
    ExpectRect(child.screenRect(), {607.5f, 1027.5f, 15, 15}, "child at the parent's top-right corner");
    // A local position is in the parent's units before the parent's own scale, so the 0.5 does not
    // show here.
    EXPECT_EQ(child.localPosition(), Vec2(100, 100));
    EXPECT_EQ(child.canvas(), canvas);

    // top-left helper: the same rectangle measured from the top of the screen, as touches are
    ExpectRect(child.screenRectTopLeft(), {607.5f, 1920 - 1042.5f, 15, 15}, "top-left origin");
    // Corner 0 is the bottom-left and corner 2 the one diagonally opposite, with y counted
    // upwards.
    const auto corners = child.GetWorldCorners();
    EXPECT_EQ(corners[0], Vec2(607.5f, 1027.5f));
    EXPECT_EQ(corners[2], Vec2(622.5f, 1042.5f));

    // the size helper keeps the size whatever the anchors span
    child.SetAnchors(Vec2(0), Vec2(1));
    // The anchors now span the parent's whole 200 x 200, so the stored delta has to be the
    // difference: 30 - 200 = -170 and 40 - 200 = -160.
    child.SetSize({30, 40});
    EXPECT_EQ(child.size(), Vec2(30, 40));
    EXPECT_EQ(child.sizeDelta(), Vec2(-170, -160));
}

TEST_F(CanvasFixture, ScreenChangeMovesEverythingWithoutRelayoutCalls) {
    RectTransform& rt = Element("corner");
    rt.SetAnchors(Vec2(1, 0), Vec2(1, 0));
    rt.SetPivot(Vec2(1, 0));
    rt.SetSizeDelta({100, 100});
    // Changed after the element is placed, with no frame or layout call before the check. The 100
    // units become 75 pixels, and the right edge follows the screen to 540, leaving the left edge
    // at 465.
    world.Get<UiSystem>()->SetScreenSizeOverride(Vec2(540, 960));  // factor 0.75
    ExpectRect(rt.screenRect(), {465, 0, 75, 75}, "after the screen changed");
}

TEST_F(CanvasFixture, LayoutGroupsStackChildren) {
    RectTransform& column = Element("column");
    column.SetSizeDelta({300, 400});
    auto& vertical = column.gameObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the checks below show: the inner width is 300 - 10
    // - 20 = 270 and the first child starts 30 below the top.
    vertical.SetPadding({10, 20, 30, 40});
    vertical.SetSpacing(5);
    vertical.SetChildAlignment(TextAnchor::UpperCenter);
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) {
        RectTransform& item = Element("item" + std::to_string(i), &column.transform());
        item.SetSizeDelta({100, 50});
        items.push_back(&item);
    }
    items[1]->gameObject().SetActive(false);  // inactive children take no room
    // Called directly, so the positions can be read without running a frame.
    vertical.Arrange();
    // the column's own rectangle: centred, 300 x 400 units → bottom-left at (210, 440) in units
    const Rect col = column.screenRect();
    const float left = col.x / 1.5f, top = col.yMax() / 1.5f;
    const Rect a = items[0]->screenRect(), c = items[2]->screenRect();
    // padded width 270, child 100, centred: 10 + 85 from the left; first child 30 below the top
    EXPECT_NEAR(a.x / 1.5f - left, 95, 1e-3f);
    EXPECT_NEAR(top - a.yMax() / 1.5f, 30, 1e-3f);
    // The third item follows the first directly. Had the inactive one kept its place, this
    // distance would be 140 instead of 85.
    EXPECT_NEAR(top - c.yMax() / 1.5f, 30 + 50 + 5, 1e-3f);
    EXPECT_NEAR(c.width / 1.5f, 100, 1e-3f);

    RectTransform& row = Element("row");
    row.SetSizeDelta({400, 100});
    auto& horizontal = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    horizontal.SetSpacing(10);
    horizontal.SetChildAlignment(TextAnchor::MiddleRight);
    // The cross axis of a row is its height, so the cells' own height of 10 gives way to the row's
    // 100.
    horizontal.SetChildControlCrossSize(true);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 2; ++i) {
        RectTransform& cell = Element("cell" + std::to_string(i), &row.transform());
        cell.SetSizeDelta({60 + 20.0f * float(i), 10});
        cell.SetPivot(Vec2(0.2f, 0.9f));  // any pivot: the group places rectangles, not pivots
        cells.push_back(&cell);
    }
    world.Frame();  // with nothing drawing, the frame's UI pass still runs every group
    const Rect rowRect = row.screenRect();
    const Rect first = cells[0]->screenRect(), second = cells[1]->screenRect();
    // Aligned right, the cells are packed against the row's far end in creation order: the 80-unit
    // cell touches the edge and the 60-unit one sits 10 units before it.
    EXPECT_NEAR((rowRect.xMax() - second.xMax()) / 1.5f, 0, 1e-3f);
    EXPECT_NEAR((second.x - first.xMax()) / 1.5f, 10, 1e-3f);
    EXPECT_NEAR(first.height / 1.5f, 100, 1e-3f);  // stretched across the row
    EXPECT_NEAR(first.y, rowRect.y, 1e-3f);
}

TEST_F(CanvasFixture, RaycastFindsTopmostFirst) {
    // a second canvas with a higher order draws (and so hits) above the first
    GameObject& topObject = world.CreateObject("Top");
    auto& top = topObject.AddComponent<Canvas>();
    top.SetSortingOrder(100);
    // This canvas has no scaler, so the factor is given by hand to make its units the same size as
    // the first canvas's.
    top.SetScaleFactor(1.5f);
    topObject.AddComponent<GraphicRaycaster>();
    canvasObject->AddComponent<GraphicRaycaster>();

    Image& back = ImageElement("back", {0, 0, 720, 1280});
    Image& panel = ImageElement("panel", {100, 100, 200, 200});
    Image& badge = ImageElement("badge", {10, 10, 50, 50}, &panel.transform());  // child: drawn after its parent
    Image& overlay = ImageElement("overlay", {0, 0, 400, 400}, &topObject.transform());
    // It covers the whole screen and is the last sibling, so it would head its canvas's hits if
    // turning off its raycast target did not take it out.
    Image& ghost = ImageElement("ghost", {0, 0, 720, 1280});
    ghost.SetRaycastTarget(false);

    std::vector<Graphic*> hits;
    // The badge spans canvas units 110 to 160 on both axes, so (120, 120) lies in the badge, the
    // panel, the overlay and the backdrop at once.
    const Vec2 inBadge = Vec2(120, 120) * 1.5f;
    GraphicRaycaster::RaycastAll(world, inBadge, hits);
    EXPECT_EQ(hits, (std::vector<Graphic*>{&overlay, &badge, &panel, &back}));

    // sort order decides, not creation order
    top.SetSortingOrder(-1);
    GraphicRaycaster::RaycastAll(world, inBadge, hits);
    EXPECT_EQ(hits, (std::vector<Graphic*>{&badge, &panel, &back, &overlay}));

    // outside the panel only the backdrop and the overlay are there; inactive and non-blocking subtrees drop out
    GraphicRaycaster::RaycastAll(world, Vec2(500, 1000) * 1.5f, hits);
    // The overlay ends at 400 units on both axes, so this point misses it too and the backdrop
    // alone is hit.
    EXPECT_EQ(hits, (std::vector<Graphic*>{&back}));
    panel.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    GraphicRaycaster::RaycastAll(world, inBadge, hits);
    // The group sits on the panel, yet the badge goes as well, because the setting covers the
    // children. The overlay still comes last from its order of -1.
    EXPECT_EQ(hits, (std::vector<Graphic*>{&back, &overlay}));
    // Two ways of dropping out are tried together: a disabled component here and an inactive
    // object on the next line.
    back.SetEnabled(false);
    topObject.SetActive(false);
    GraphicRaycaster::RaycastAll(world, inBadge, hits);
    EXPECT_TRUE(hits.empty());

    // touch positions come top-left: the same badge point seen from the top of the screen
    panel.gameObject().GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    hits.clear();
    // This asks one canvas's raycaster rather than the whole world. The y flips to 1920 - 180 =
    // 1740, and the backdrop is missing because it is still disabled.
    canvasObject->GetComponent<GraphicRaycaster>()->RaycastTopLeft(Vec2(inBadge.x, 1920 - inBadge.y), hits);
    EXPECT_EQ(hits, (std::vector<Graphic*>{&badge, &panel}));
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // A malformed sequence yields one U+FFFD as a whole, not one for each byte: the four bytes
    // beyond the Unicode range expect a single mark. A valid one, traced: E6 97 A5 carries the
    // bits 6, 17 and 25 (hex), and 0x6000 + 0x5C0 + 0x25 = 0x65E5.
    const Case cases[] = {
        {"Hi", U"Hi"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", U"\u65E5\u672C"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"},                 // cut short at the end
        {"\xE6\x97" "A", U"\uFFFDA"},          // cut short before an ordinary byte, which survives
        {"\xC0\xAF", U"\uFFFD"},               // overlong
        {"\xED\xA0\x80", U"\uFFFD"},           // an encoded surrogate
        {"\x80x", U"\uFFFDx"},                 // stray continuation byte
        {"\xF4\x90\x80\x80", U"\uFFFD"},       // beyond U+10FFFF
        {"", U""},
    };
    // Reused without clearing, so each call must replace the earlier contents; the empty last row
    // would expose leftovers.
    std::vector<char32_t> out;
    for (const Case& c : cases) {
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.bytes;
    }
}

}  // namespace
}  // namespace ff
