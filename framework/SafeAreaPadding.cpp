/*
 * Expresses the safe area as anchor fractions of the screen, once in Start and again whenever
 * Update sees a new known orientation; Awake must run first to supply the rectangle.
 */
#include "framework/SafeAreaPadding.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

namespace BaseSystem {

void SafeAreaPadding::Awake() { m_uiRect = &ff::RectTransform::Of(gameObject()); }

void SafeAreaPadding::Start() { ApplySafeArea(); }

void SafeAreaPadding::Update() {
    const ff::Screen* screen = world().Get<ff::Screen>();
    if (!screen) return;
    const ff::ScreenOrientation orientation = screen->orientation();
    if (orientation == ff::ScreenOrientation::Unknown) return;
    if (orientation != m_deviceOrientation) {
        ApplySafeArea();
        m_deviceOrientation = orientation;
    }
}

void SafeAreaPadding::ApplySafeArea() {
    const ff::Screen* screen = world().Get<ff::Screen>();
    if (!screen || !m_uiRect || screen->width() <= 0 || screen->height() <= 0) return;
    const ff::Rect r = screen->safeArea();
    const float W = float(screen->width());
    const float H = float(screen->height());
    // Zero offset and size delta leave the anchors alone to set the edges: a 1000 x 2000 screen
    // with a safe area from y 100 to 1900 gives vertical anchors 0.05 and 0.95.
    m_uiRect->SetAnchoredPosition(ff::Vec2(0.0f));
    m_uiRect->SetSizeDelta(ff::Vec2(0.0f));
    m_uiRect->SetAnchors(ff::Vec2(r.x / W, r.y / H), ff::Vec2(r.xMax() / W, r.yMax() / H));
}

}  // namespace BaseSystem
