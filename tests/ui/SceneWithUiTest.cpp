// One frame as the game draws it: a lit box casting a shadow on a plane, and over it a canvas with a
// half-filled image and a text, all checked in the pixels of a real offscreen GL frame.
#include "tests/render/RenderTestKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ff::test {
namespace {

class SceneWithUi : public RenderFixture {
protected:
    template <class T>
    T& Element(Transform& parent, const char* name, Vec2 size, Vec2 offset) {
        GameObject& o = world->CreateObject(name, &parent);
        RectTransform& rt = RectTransform::Of(o);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(offset);
        return o.AddComponent<T>();
    }
    /// A screen rectangle (bottom-left origin) as pixel bounds with the origin top-left.
    struct Box {
        int x0, y0, x1, y1;
        bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    };
    Box TopLeft(Rect r) const {
        return {int(std::lround(r.x)), HEIGHT - int(std::lround(r.yMax())), int(std::lround(r.xMax())),
                HEIGHT - int(std::lround(r.y))};
    }
};

TEST_F(SceneWithUi, LitBoxShadowHalfFilledImageAndText) {
    renderer->SetMultisample(0);  // exact pixel counts at the image's edges
    Camera& camera = AddCamera(Vec3(0, 9, -9), Vec3(0, 0, 0.5f));
    AddSun(glm::normalize(Vec3(1.0f, -1.0f, 0.0f)));
    AddMesh("Plane", Mesh::Plane(24, 24), Color::FromHex(0xD8D2C4), Vec3(0));
    AddMesh("Box", Mesh::Box(Vec3(2), 0.1f), Color::FromHex(0xFF4A4A), Vec3(0, 1, 0));

    GameObject& canvasObject = world->CreateObject("HUD");
    canvasObject.AddComponent<Canvas>();
    auto& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({720, 1280});  // 180 x 320 pixels: a quarter
    auto& gauge = Element<Image>(canvasObject.transform(), "Gauge", {400, 80}, {0, 540});
    gauge.SetColor(Color(0, 1, 0, 1));
    gauge.SetType(Image::Type::Filled);
    gauge.SetFillMethod(Image::FillMethod::Horizontal);
    gauge.SetFillOrigin(Image::ORIGIN_LEFT);
    gauge.SetFillAmount(0.5f);
    auto& label = Element<Text>(canvasObject.transform(), "Label", {600, 120}, {0, -520});
    label.SetText("FLANK");
    label.SetFontSize(80);
    label.SetColor(Color(1, 1, 1, 1));
    Render();

    // the 3D scene under the canvas
    const Rgba top = AtWorld(camera, Vec3(0, 2, 0));
    EXPECT_GT(top.r, 150) << top;
    EXPECT_LT(top.g, top.r * 0.6f) << top;
    const Rgba shadow = AtWorld(camera, Vec3(2, 0, 0)), lit = AtWorld(camera, Vec3(-3, 0, 0));
    EXPECT_LT(shadow.luminance(), lit.luminance() * 0.75f) << "shadow " << shadow << " lit " << lit;

    // the fill covers the left half of the image and nothing else
    const auto green = [](Rgba c) { return c.g > 230 && c.r < 25 && c.b < 25; };
    const Box image = TopLeft(gauge.rectTransform().screenRect());
    ASSERT_EQ(image.x1 - image.x0, 100);
    const Box half{image.x0, image.y0, image.x0 + 50, image.y1};
    int inHalf = 0, elsewhere = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (green(At(x, y))) (half.Contains(x, y) ? inHalf : elsewhere)++;
        }
    }
    EXPECT_NEAR(inHalf, 50 * (image.y1 - image.y0), 100 / 2);
    EXPECT_EQ(elsewhere, 0);

    // glyph pixels (near white) inside the text's rectangle; the plane around it is not that bright
    const Box text = TopLeft(label.rectTransform().screenRect());
    const auto white = [](Rgba c) { return c.r > 235 && c.g > 235 && c.b > 235; };
    int glyphs = 0, stray = 0;
    for (int y = text.y0 - 10; y < text.y1 + 10; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (y < 0 || y >= HEIGHT || !white(At(x, y))) continue;
            (text.Contains(x, y) ? glyphs : stray)++;
        }
    }
    EXPECT_GT(glyphs, 60);
    EXPECT_EQ(stray, 0);
}

}  // namespace
}  // namespace ff::test
