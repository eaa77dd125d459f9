/*
 * Builds the logo scene's objects and runs the fade sequence over them. BuildLogoScene generates
 * the two pictures, uploads them as textures and hands their images to the LogoScene component,
 * whose Start launches CoMain. From there each co_await holds the sequence until its step is over,
 * and the next scene is requested last.
 */
#include "scenes/LogoScene.h"

#include "scenes/LogoArt.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Logo {

void LogoScene::SetImagesAlpha(float alpha) {
    for (ff::Image* image : m_images) {
        if (!image) continue;
        const ff::Color c = image->color();
        image->SetColor(ff::Color(c.r, c.g, c.b, alpha));
    }
}

ff::Routine LogoScene::CoFadeImages(float startAlpha, float endAlpha, float span) {
    float t = 0.0f;
    // With frames of 0.4 s and a span of 1 s, a fade from 0 to 1 writes 0, 0.4 and 0.8; then t is
    // 1.2, the loop ends and the line after it writes the exact end value. span must be above
    // zero, because t / span is taken even at t = 0.
    while (t <= span) {
        SetImagesAlpha(startAlpha + (endAlpha - startAlpha) * std::clamp(t / span, 0.0f, 1.0f));
        t += time().deltaTime();
        co_await ff::NextFrame{};
    }
    SetImagesAlpha(endAlpha);
}

void LogoScene::Awake() { SetImagesAlpha(0.0f); }

void LogoScene::Start() { StartRoutine(CoMain()); }

ff::Routine LogoScene::CoMain() {
    co_await CoFadeImages(0.0f, 1.0f, FADE_TIME);
    co_await ff::Seconds{WAIT_TIME};
    co_await CoFadeImages(1.0f, 0.0f, FADE_TIME);
    world().LoadScene(NEXT_SCENE_NAME);
}

namespace {

constexpr ff::Vec2 REFERENCE{720.0f, 1280.0f};
// Both textures hold more pixels than the canvas units they cover, 512 for 330 and 1024 for 600,
// which leaves room to scale the logo up about 1.5 times before texels are stretched.
constexpr int EMBLEM_PIXELS = 512;
constexpr int WORDMARK_PIXELS = 1024;
constexpr float EMBLEM_UNITS = 330.0f;
constexpr float WORDMARK_UNITS = 600.0f;
constexpr ff::Color BACKGROUND = ff::Color::FromHex(0x1B2440);

std::shared_ptr<ff::Texture> upload(ff::Draw2D* draw, const Picture& picture) {
    if (!draw) return nullptr;  // no renderer (headless): the images exist but have nothing to show
    return draw->CreateTexture(picture.width, picture.height, picture.rgba);
}

ff::Image& makeImage(ff::World& world, ff::Transform& parent, std::string name, ff::Vec2 position, ff::Vec2 size) {
    ff::GameObject& go = world.CreateObject(std::move(name), &parent);
    ff::Image& image = go.AddComponent<ff::Image>();
    image.SetRaycastTarget(false);
    ff::RectTransform& rect = ff::RectTransform::Of(go);
    rect.SetAnchors(ff::Vec2(0.5f), ff::Vec2(0.5f));
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return image;
}

}  // namespace

void BuildLogoScene(ff::World& world) {
    world.Build([&] {
        ff::GameObject& canvasObject = world.CreateObject("LogoCanvas");
        canvasObject.AddComponent<ff::Canvas>();
        ff::CanvasScaler& scaler = canvasObject.AddComponent<ff::CanvasScaler>();
        scaler.SetUiScaleMode(ff::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution(REFERENCE);
        scaler.SetScreenMatchMode(ff::CanvasScaler::ScreenMatchMode::Expand);

        ff::GameObject& background = world.CreateObject("Background", &canvasObject.transform());
        ff::Image& backgroundImage = background.AddComponent<ff::Image>();
        backgroundImage.SetColor(BACKGROUND);
        backgroundImage.SetRaycastTarget(false);
        ff::RectTransform::Of(background).StretchToParent();

        ff::Draw2D* draw = world.Get<ff::Draw2D>();
        // Without a renderer the costly pixel loops are skipped. The empty Picture has width 0,
        // and the fallback of 150 below keeps the height from being divided by it. With a
        // renderer, 600 * 177 / 1024 gives about 103.7 units.
        const Picture emblemPicture = draw ? LogoArt::Emblem(EMBLEM_PIXELS) : Picture{};
        const Picture wordPicture = draw ? LogoArt::Wordmark(WORDMARK_PIXELS) : Picture{};
        const float wordHeight =
            wordPicture.width > 0 ? WORDMARK_UNITS * float(wordPicture.height) / float(wordPicture.width) : 150.0f;

        ff::Image& emblem = makeImage(world, canvasObject.transform(), "LogoEmblem", ff::Vec2(0.0f, 120.0f),
                                      ff::Vec2(EMBLEM_UNITS));
        emblem.SetSprite(upload(draw, emblemPicture));
        ff::Image& word = makeImage(world, canvasObject.transform(), "LogoWordmark", ff::Vec2(0.0f, -150.0f),
                                    ff::Vec2(WORDMARK_UNITS, wordHeight));
        word.SetSprite(upload(draw, wordPicture));

        ff::GameObject& sceneObject = world.CreateObject("LogoScene");
        LogoScene& scene = sceneObject.AddComponent<LogoScene>();
        // The background is left out, so it keeps its colour while the logo fades. The list is
        // filled after AddComponent, so Awake must not run before this line, or it would find
        // nothing to hide.
        scene.m_images = {&emblem, &word};
    });
}

}  // namespace Logo
