/*
 * Fades the screen by changing the alpha of one image that Awake creates under the system canvas.
 * FadeIn and FadeOut stop the running fade and start Co_Fade, which recolours the overlay once a
 * frame until its time is up. They share m_fadeRoutine: it tells whether a fade is running, and
 * the Co_ variants wait on it.
 */
#include "framework/FadeManager.h"

#include "framework/SystemManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace BaseSystem {


FadeManager::~FadeManager() = default;

FadeManager* FadeManager::Create(ff::World& world) {
    if (!Instance()) {
        ff::GameObject& go = world.CreateObject("FadeManager");
        // registered here too: inside World::Build its Awake comes later
        FadeManager& manager = go.AddComponent<FadeManager>();
        manager.RegisterInstance(&manager);
    }
    return Instance();
}

void FadeManager::Awake() {
    RegisterInstance(this);
    ff::Canvas* canvas = SystemManager::systemCanvas();
    ff::GameObject& fade = world().CreateObject("Fade", canvas ? &canvas->transform() : nullptr);
    ff::Image& image = fade.AddComponent<ff::Image>();
    ff::RectTransform& rect = ff::RectTransform::Of(fade);
    // Anchors at opposite corners with a zero size delta make the overlay follow its parent's full
    // size.
    rect.SetAnchors(ff::Vec2(0.0f), ff::Vec2(1.0f));
    rect.SetAnchoredPosition(ff::Vec2(0.0f));
    rect.SetSizeDelta(ff::Vec2(0.0f));
    // the overlay only shows; it must not swallow the taps meant for what lies below it
    image.SetRaycastTarget(false);
    m_fadeImage = &image;
    // Reset hides the new overlay; it needs m_fadeImage, so it comes after the assignment.
    Reset();
}

ff::Color FadeManager::fadeColor() const { return m_fadeImage ? m_fadeImage->color() : DEFAULT_FADE_COLOR; }

void FadeManager::SetFadeColor(ff::Color color) {
    if (!m_fadeImage) return;
    m_fadeImage->SetColor(ff::Color(color.r, color.g, color.b, m_fadeImage->color().a));
}

void FadeManager::stopFade() {
    if (m_fadeRoutine.valid()) {
        StopRoutine(m_fadeRoutine);
        m_fadeRoutine = ff::RoutineHandle();
    }
}

// The fade starts from alpha 1 whatever the overlay shows now, so one begun halfway through
// another jumps to its own start.
void FadeManager::FadeIn(float time) {
    stopFade();
    m_fadeRoutine = StartRoutine(Co_Fade(1.0f, 0.0f, time));
}

void FadeManager::FadeIn(ff::Color color, float time) {
    // Co_Fade reads the colour once as it starts, so the colour has to be set first.
    SetFadeColor(color);
    FadeIn(time);
}

void FadeManager::FadeOut(float time) {
    stopFade();
    m_fadeRoutine = StartRoutine(Co_Fade(0.0f, 1.0f, time));
}

void FadeManager::FadeOut(ff::Color color, float time) {
    SetFadeColor(color);
    FadeOut(time);
}

// Waits on the shared handle, not on its own fade: a fade started meanwhile prolongs the wait, and
// Stop ends it.
ff::Routine FadeManager::Co_FadeIn(float time) {
    FadeIn(time);
    while (IsFading()) co_await ff::NextFrame{};
}

ff::Routine FadeManager::Co_FadeIn(ff::Color color, float time) {
    SetFadeColor(color);
    co_await Co_FadeIn(time);
}

ff::Routine FadeManager::Co_FadeOut(float time) {
    FadeOut(time);
    while (IsFading()) co_await ff::NextFrame{};
}

ff::Routine FadeManager::Co_FadeOut(ff::Color color, float time) {
    SetFadeColor(color);
    co_await Co_FadeOut(time);
}

void FadeManager::Stop() { stopFade(); }

void FadeManager::Reset() {
    stopFade();
    if (!m_fadeImage) return;
    m_fadeImage->SetColor(ff::Color(DEFAULT_FADE_COLOR.r, DEFAULT_FADE_COLOR.g, DEFAULT_FADE_COLOR.b, 0.0f));
    m_fadeImage->SetEnabled(false);
}

ff::Routine FadeManager::Co_Fade(float start, float end, float time) {
    float elapsed = 0.0f;
    const ff::Color c = fadeColor();
    if (m_fadeImage) m_fadeImage->SetEnabled(true);
    while (elapsed < time) {
        // Fading in over 0.5 s, an elapsed 0.125 s gives 1 + (0 - 1) * 0.25 = 0.75.
        const float alpha = start + (end - start) * std::clamp(elapsed / time, 0.0f, 1.0f);
        if (m_fadeImage) m_fadeImage->SetColor(ff::Color(c.r, c.g, c.b, alpha));
        elapsed += this->time().unscaledDeltaTime();
        co_await ff::NextFrame{};
    }
    if (m_fadeImage) {
        // The loop ends without drawing the last value, so the exact end alpha is set here.
        m_fadeImage->SetColor(ff::Color(c.r, c.g, c.b, end));
        if (end == 0.0f) m_fadeImage->SetEnabled(false);
    }
    m_fadeRoutine = ff::RoutineHandle();
}

}  // namespace BaseSystem
