// Canvases drawn by the real renderer into an offscreen GL frame: image fills, text inside its rectangle,
// canvas and sibling order, group alpha. Pixels are read back and counted.
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace ff {
namespace {

constexpr int SCREEN_W = 540, SCREEN_H = 960;  // canvas 720 x 1280 at factor 0.75

/// A rectangle of pixels, origin top-left, y down (like the read-back rows).
struct PixelBox {
    int x0, y0, x1, y1;  // x1, y1 exclusive
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    int area() const { return (x1 - x0) * (y1 - y0); }
};

struct CanvasRenderFixture : ::testing::Test {
    World world;
    std::unique_ptr<GraphicsDevice> device;
    std::unique_ptr<Renderer> renderer;
    std::vector<uint8_t> pixels;

    void SetUp() override {
        GraphicsConfig config;
        config.mode = GraphicsConfig::Mode::Offscreen;
        config.width = SCREEN_W;
        config.height = SCREEN_H;
        Result<std::unique_ptr<GraphicsDevice>> opened = CreateGraphicsDevice(config);
        ASSERT_TRUE(opened) << opened.error();
        device = std::move(*opened);
        Result<std::unique_ptr<Renderer>> created = Renderer::Create(world, *device);
        ASSERT_TRUE(created) << created.error();
        renderer = std::move(*created);
        renderer->SetMultisample(0);  // exact pixel counts
        world.time().SetFixedStep(true);
    }

    Canvas& MakeCanvas(const std::string& name, int order) {
        GameObject& o = world.CreateObject(name);
        auto& canvas = o.AddComponent<Canvas>();
        canvas.SetSortingOrder(order);
        auto& scaler = o.AddComponent<CanvasScaler>();
        scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({720, 1280});
        return canvas;
    }
    /// An element centred on its parent, `size` canvas units.
    template <class T>
    T& Element(Transform& parent, const std::string& name, Vec2 size, Vec2 offset = Vec2(0)) {
        GameObject& o = world.CreateObject(name, &parent);
        RectTransform& rt = RectTransform::Of(o);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(offset);
        return o.AddComponent<T>();
    }
    void Render() {
        world.Frame();
        pixels = renderer->ReadPixels();
        ASSERT_EQ(pixels.size(), size_t(SCREEN_W) * SCREEN_H * 4);
    }
    Color At(int x, int y) const {
        const size_t i = (size_t(y) * SCREEN_W + size_t(x)) * 4;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, 1.0f};
    }
    /// Pixels for which `match` holds, inside and outside a box.
    template <class F>
    std::pair<int, int> Count(const PixelBox& box, F match) const {
        int in = 0, out = 0;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
                if (match(At(x, y))) (box.Contains(x, y) ? in : out)++;
        return {in, out};
    }
    static bool IsRed(Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }
    static bool IsGreen(Color c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; }
    static bool IsLit(Color c) { return c.r + c.g + c.b > 0.3f; }
};

/// Pixel box of a rectangle in canvas units centred on the screen, after the 0.75 scale.
PixelBox Centred(Vec2 units) {
    const int w = int(units.x * 0.75f), h = int(units.y * 0.75f);
    return {(SCREEN_W - w) / 2, (SCREEN_H - h) / 2, (SCREEN_W + w) / 2, (SCREEN_H + h) / 2};
}

TEST_F(CanvasRenderFixture, FilledImagesCoverTheirShare) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        float amount;
        PixelBox (*expected)(PixelBox);
    };
    // a 240 x 240 unit image: 180 x 180 pixels at (180, 390)
    const Case cases[] = {
        {"half from the left", Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, 0.5f,
         [](PixelBox b) { return PixelBox{b.x0, b.y0, b.x0 + 90, b.y1}; }},
        {"half from the right", Image::FillMethod::Horizontal, Image::ORIGIN_RIGHT, 0.5f,
         [](PixelBox b) { return PixelBox{b.x0 + 90, b.y0, b.x1, b.y1}; }},
        {"a third from the bottom", Image::FillMethod::Vertical, Image::ORIGIN_BOTTOM, 1.0f / 3.0f,
         [](PixelBox b) { return PixelBox{b.x0, b.y1 - 60, b.x1, b.y1}; }},
        {"a quarter sweep clockwise from the top", Image::FillMethod::Radial360, Image::RADIAL_TOP, 0.25f,
         [](PixelBox b) { return PixelBox{b.x0 + 90, b.y0, b.x1, b.y0 + 90}; }},
        {"three quarters clockwise from the left", Image::FillMethod::Radial360, Image::RADIAL_LEFT, 0.75f,
         [](PixelBox b) { return PixelBox{b.x0, b.y0, b.x1, b.y1}; }},
    };
    Canvas& canvas = MakeCanvas("HUD", 0);
    auto& image = Element<Image>(canvas.transform(), "gauge", {240, 240});
    image.SetColor(Color(1, 0, 0, 1));
    image.SetType(Image::Type::Filled);
    const PixelBox whole = Centred({240, 240});
    ASSERT_EQ(whole.x0, 180);
    ASSERT_EQ(whole.y0, 390);
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        Render();
        const PixelBox box = c.expected(whole);
        const auto [in, out] = Count(box, IsRed);
        const int expectedArea = c.method == Image::FillMethod::Radial360 ? int(whole.area() * c.amount) : box.area();
        EXPECT_NEAR(in, expectedArea, whole.x1 - whole.x0) << c.what;  // within one edge row of pixels
        EXPECT_EQ(out, 0) << c.what;
    }
    // the bottom-left quadrant is the one left out by the three-quarter sweep from the left
    EXPECT_FALSE(IsRed(At(whole.x0 + 10, whole.y1 - 10)));
    EXPECT_TRUE(IsRed(At(whole.x1 - 10, whole.y1 - 10)));

    image.SetFillAmount(0.0f);
    Render();
    EXPECT_EQ(Count(whole, IsRed).first, 0);
}

TEST_F(CanvasRenderFixture, TextStaysInsideItsRectangle) {
    Canvas& canvas = MakeCanvas("HUD", 0);
    auto& text = Element<Text>(canvas.transform(), "label", {640, 120});
    text.SetFontSize(48);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetText("Conquered! 18 - 17");
    const PixelBox box = Centred({640, 120});

    Render();
    auto [in, out] = Count(box, IsLit);
    EXPECT_GT(in, 800) << "glyphs drawn";
    EXPECT_EQ(out, 0) << "nothing outside the text's rectangle";
    EXPECT_EQ(text.shownLineCount(), 1);

    // centred: lit columns sit symmetrically within a few pixels
    int minX = SCREEN_W, maxX = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            if (IsLit(At(x, y))) minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_NEAR(minX - box.x0, box.x1 - 1 - maxX, 5);

    // a colour change reaches the mesh
    text.SetColor(Color(1, 0, 0, 1));
    Render();
    EXPECT_GT(Count(box, IsRed).first, 400);

    // too long for one line: it wraps inside the width and drops lines below the rectangle
    text.SetColor(Color(1, 1, 1, 1));
    text.SetAlignment(TextAnchor::UpperLeft);
    text.SetText("The soldiers queue at their catapult and are thrown one at a time at the board");
    Render();
    std::tie(in, out) = Count(box, IsLit);
    EXPECT_EQ(text.shownLineCount(), 2);
    EXPECT_GT(in, 1500);
    EXPECT_EQ(out, 0);

    // best fit shrinks the size until everything fits
    text.SetResizeTextForBestFit(true);
    text.SetBestFitRange(10, 48);
    Render();
    std::tie(in, out) = Count(box, IsLit);
    EXPECT_LT(text.shownFontSize(), 48);
    EXPECT_GE(text.shownFontSize(), 10);
    EXPECT_GE(text.shownLineCount(), 3);
    EXPECT_EQ(out, 0);

    // Japanese comes from the fallback font and still stays inside
    text.SetResizeTextForBestFit(false);
    text.SetText("\xE3\x82\xBF\xE3\x83\x83\xE3\x83\x81\xE3\x81\x97\xE3\x81\xA6\xE3\x82\xB9\xE3\x82\xBF\xE3\x83\xBC\xE3\x83\x88");
    Render();
    std::tie(in, out) = Count(box, IsLit);
    EXPECT_GT(in, 800);
    EXPECT_EQ(out, 0);

    // under its own scale (a name flying into a score box) the quads shrink with the rectangle
    text.SetText("Conquered!");
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.transform().SetLocalScale(Vec3(0.28f, 0.28f, 1.0f));
    Render();
    std::tie(in, out) = Count(Centred({640 * 0.28f, 120 * 0.28f}), IsLit);
    EXPECT_GT(in, 40);
    EXPECT_EQ(out, 0);

    text.SetText("");
    Render();
    EXPECT_EQ(Count(box, IsLit).first, 0);
}

// a best-fit range up to the largest int (a damaged data file) ends its search and settles on a size that
// fits, as the sizes a label is meant for do
TEST_F(CanvasRenderFixture, BestFitEndsForAnyRange) {
    Canvas& canvas = MakeCanvas("HUD", 0);
    auto& text = Element<Text>(canvas.transform(), "label", {520, 90});
    text.SetText("Captain Barnacle");
    text.SetResizeTextForBestFit(true);
    text.SetHorizontalOverflow(Text::HorizontalWrap::Wrap);
    const struct {
        int min, max;
        int atMost;  // a minimum too large to fit is shown as it is, within the label's largest size
    } ranges[] = {{24, 60, 90},
                  {24, INT_MAX, 90},
                  {1, INT_MAX, 90},
                  {-5, 3, 3},
                  {INT_MAX - 1, INT_MAX, Text::MAX_FONT_SIZE},
                  {INT_MAX, INT_MAX, Text::MAX_FONT_SIZE}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.min << ".." << r.max);
        text.SetBestFitRange(r.min, r.max);
        Render();
        EXPECT_GE(text.shownFontSize(), 1);
        EXPECT_LE(text.shownFontSize(), r.atMost);
    }
    text.SetBestFitRange(24, 60);
    Render();
    const int meant = text.shownFontSize();
    text.SetBestFitRange(24, INT_MAX);
    Render();
    EXPECT_GE(text.shownFontSize(), meant) << "a wider range finds a size at least as large";
}

TEST_F(CanvasRenderFixture, HigherSortOrderDrawsOnTop) {
    Canvas& first = MakeCanvas("First", 5);
    Canvas& second = MakeCanvas("Second", 1);
    Element<Image>(first.transform(), "red", {400, 400}).SetColor(Color(1, 0, 0, 1));
    auto& green = Element<Image>(second.transform(), "green", {400, 400});
    green.SetColor(Color(0, 1, 0, 1));
    const int cx = SCREEN_W / 2, cy = SCREEN_H / 2;

    Render();
    EXPECT_TRUE(IsRed(At(cx, cy))) << "order 5 over order 1 although it was created first";

    second.SetSortingOrder(100);
    Render();
    EXPECT_TRUE(IsGreen(At(cx, cy)));

    // inside one canvas a later sibling draws over an earlier one, and a child over its parent
    auto& cover = Element<Image>(second.transform(), "blue", {100, 100});
    cover.SetColor(Color(0, 0, 1, 1));
    auto& dot = Element<Image>(green.transform(), "dot", {20, 20}, {100, 0});
    dot.SetColor(Color(1, 1, 1, 1));
    Render();
    EXPECT_GT(At(cx, cy).b, 0.9f);
    EXPECT_GT(At(cx + 75, cy).r, 0.9f);
    EXPECT_GT(At(cx + 75, cy).g, 0.9f);

    // a group at alpha 0 and a disabled canvas hide their trees
    second.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.0f);
    Render();
    EXPECT_TRUE(IsRed(At(cx, cy)));
    first.SetEnabled(false);
    Render();
    EXPECT_FALSE(IsLit(At(cx, cy)));

    // half alpha blends over the black clear
    second.gameObject().GetComponent<CanvasGroup>()->SetAlpha(0.5f);
    cover.gameObject().SetActive(false);
    Render();
    EXPECT_NEAR(At(cx, cy).g, 0.5f, 0.03f);
}


TEST_F(CanvasRenderFixture, LinesBreakAtSpacesBetweenCjkAndInsideLongWords) {
    FontAtlas& font = renderer->Font(20);
    TextLayout layout;
    std::vector<char32_t> cps;
    auto widthOf = [&](const char* utf8) {
        DecodeUtf8(utf8, cps);
        TextSettings s;
        s.size = Vec2(10000, 1000);
        layout.Build(cps, font, s, 1.0f, false);
        return layout.extent().x;
    };
    struct Case {
        const char* what;
        const char* text;
        const char* fitsOnALine;  // the line width is this text's width
        bool wrap;
        int lines;
        bool fits;
    };
    const Case cases[] = {
        {"breaks at the space", "catapult soldier", "catapult", true, 2, true},
        {"trailing spaces hang", "catapult    ", "catapult", true, 1, true},
        {"explicit line break", "a\nb", "ab", true, 2, true},
        {"a word too long breaks inside", "flankingflanking", "flanking", true, 2, true},
        {"between CJK characters", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true, 2, true},
        {"no overflow wrapping", "catapult soldier", "catapult", false, 1, false},
    };
    for (const Case& c : cases) {
        const float width = widthOf(c.fitsOnALine);
        DecodeUtf8(c.text, cps);
        TextSettings s;
        s.size = Vec2(width, 1000);
        s.wrap = c.wrap;
        layout.Build(cps, font, s, 1.0f);
        EXPECT_EQ(layout.lineCount(), c.lines) << c.what;
        EXPECT_EQ(layout.fits(), c.fits) << c.what;
        if (c.wrap) {
            EXPECT_LE(layout.extent().x, width + 0.5f) << c.what;
        }
    }

    // a full stop never starts a line: it goes down with the character before it
    TextSettings s;
    s.size = Vec2(widthOf("\xE6\x97\xA5\xE6\x9C\xAC"), 1000);
    DecodeUtf8("\xE6\x97\xA5\xE6\x9C\xAC\xE3\x80\x82", cps);  // two characters and a full stop
    layout.Build(cps, font, s, 1.0f);
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.glyphs().size(), 3u);
    EXPECT_GT(layout.glyphs()[1].box.y, layout.glyphs()[0].box.y) << "the second character moved down with the stop";

    // truncation keeps only the lines that fit the height; kerning pulls a pair together
    DecodeUtf8("a\nb\nc\nd", cps);
    s.size = Vec2(1000, (font.ascent() + font.descent()) * 2 + font.lineGap() + 1);
    layout.Build(cps, font, s, 1.0f);
    EXPECT_EQ(layout.lineCount(), 4);
    EXPECT_EQ(layout.visibleLineCount(), 2);
    EXPECT_FALSE(layout.fits());
    if (font.Kerning(U'A', U'V') < 0.0f) {
        EXPECT_LT(widthOf("AV"), widthOf("A") + widthOf("V"));
    }
}

}  // namespace
}  // namespace ff
