/*
 * Turns anchors, pivots and size deltas into screen placement. frame() recurses through
 * parentRect() to the top element, starts there from the canvas's screen size and scale factor,
 * and applies ChildFrame once per level on the way back down. Sizes, corners and pixel rectangles
 * derive from that result. No frame is cached here, so a changed setting shows in the next query
 * without an update call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace ff {

RectTransform& RectTransform::Of(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

Vec3 RectTransform::localScale() const { return transform().localScale(); }

void RectTransform::SetLocalScale(Vec3 s) { transform().SetLocalScale(s); }

void RectTransform::StretchToParent() {
    m_anchorMin = Vec2(0.0f);
    m_anchorMax = Vec2(1.0f);
    m_anchoredPosition = Vec2(0.0f);
    m_sizeDelta = Vec2(0.0f);
}

void RectTransform::SetSize(Vec2 size) {
    const RectTransform* p = parentRect();
    const Vec2 parentSize = p ? p->size() : Vec2(0.0f);
    // Inverse of the size rule in ChildFrame: in a parent 800 wide, anchors at 0.25 and 0.75 span
    // 400, so a size of 500 stores 100. The stored delta fits the present anchors and parent size
    // and does not follow later changes to them.
    m_sizeDelta = size - parentSize * (m_anchorMax - m_anchorMin);
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    // Looks one level up only, so a plain object between two elements ends the chain and the lower
    // one counts as a top.
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::isCanvasRoot() const {
    return parentRect() == nullptr && gameObject().GetComponent<Canvas>() != nullptr;
}

Canvas* RectTransform::canvas() const {
    // Climbs to the topmost rectangle before looking for a Canvas, so one on a nested element is
    // passed over.
    const RectTransform* top = this;
    while (const RectTransform* p = top->parentRect()) top = p;
    return top->gameObject().GetComponent<Canvas>();
}

RectFrame RectTransform::CanvasFrame(Vec2 screenSize, float scaleFactor) {
    if (!(scaleFactor > 0.0f)) scaleFactor = 1.0f;  // a zero or NaN factor would divide the canvas away
    RectFrame f;
    f.position = screenSize * 0.5f;
    f.scale = Vec2(scaleFactor);
    f.size = screenSize / scaleFactor;
    f.pivot = Vec2(0.5f);
    return f;
}

RectFrame RectTransform::ChildFrame(const RectFrame& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                    Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 localScale) {
    RectFrame f;
    f.size = parent.size * (anchorMax - anchorMin) + sizeDelta;
    f.pivot = pivot;
    // the anchor reference point slides between the anchors with the pivot, so a stretched element keeps
    // its anchored position relative to the matching point of its own rectangle
    const Vec2 parentMin = -parent.pivot * parent.size;
    // Across x, a parent 800 wide with pivot 0.5 has its left edge at -400; anchors at 0 and an
    // anchored position of 50 give -350. With the parent at pixel 800 and scale 2, the pivot lands
    // on pixel 100.
    const Vec2 local = parentMin + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot) + anchoredPosition;
    f.position = parent.position + parent.scale * local;
    f.scale = parent.scale * localScale;
    return f;
}

RectFrame RectTransform::FrameIn(const RectFrame& parent) const {
    const Vec3 s = transform().localScale();
    return ChildFrame(parent, m_anchorMin, m_anchorMax, m_pivot, m_anchoredPosition, m_sizeDelta, Vec2(s.x, s.y));
}

RectFrame RectTransform::frame() const {
    const RectTransform* p = parentRect();
    if (p) return FrameIn(p->frame());
    // A top element with a Canvas is placed by it alone; its own anchors, size delta and local
    // scale play no part.
    if (const Canvas* c = gameObject().GetComponent<Canvas>()) return CanvasFrame(c->screenSize(), c->scaleFactor());
    // a loose element outside any canvas: measured against an empty parent at the screen origin
    return FrameIn(RectFrame{Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(0.0f)});
}

Rect RectTransform::rect() const {
    const RectFrame f = frame();
    return {-f.pivot.x * f.size.x, -f.pivot.y * f.size.y, f.size.x, f.size.y};
}

Vec2 RectTransform::localPosition() const {
    const RectTransform* p = parentRect();
    if (!p) return frame().position;
    const RectFrame pf = p->frame();
    const Vec2 local = -pf.pivot * pf.size +
                       pf.size * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot) + m_anchoredPosition;
    return local;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Rect r = screenRect();
    return {Vec2(r.x, r.y), Vec2(r.x, r.yMax()), Vec2(r.xMax(), r.yMax()), Vec2(r.xMax(), r.y)};
}

Rect RectTransform::screenRectTopLeft() const {
    const float screenHeight = UiSystem::ScreenSize(world()).y;
    const Rect r = screenRect();
    // On a screen 1080 high, a rectangle from y 100 to 150 gets a top of 930.
    return {r.x, screenHeight - r.yMax(), r.width, r.height};
}

}  // namespace ff
