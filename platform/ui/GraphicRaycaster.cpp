/*
 * Hit-tests the UI by walking a canvas's tree in drawing order, collecting the elements whose
 * rectangle holds the point, then reversing the result. The walk starts from the same root frame
 * as drawing does, so it tests the rectangles that are drawn. Over several canvases it goes
 * through the sorted list backwards and appends the hits of one after another.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace ff {

namespace {

// A mirrored element has a negative size: x 100 with width -40 becomes x 60 with width 40.
Rect Positive(Rect r) {
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

// Collects in drawing order; the caller reverses so the topmost comes first.
void Collect(const GameObject& object, const RectFrame& frame, Vec2 point, std::vector<Graphic*>& out) {
    // Returning here skips the whole subtree, including inner groups that ignore their parents.
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>();
        group && group->enabled() && !group->blocksRaycasts())
        return;
    for (const auto& component : object.components()) {
        if (component->destroyed()) continue;
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->enabled() || !graphic->raycastTarget()) continue;
        if (Positive(frame.pixelRect()).Contains(point)) out.push_back(graphic);
    }
    // Children are visited even when the point misses the parent, as they may lie outside it.
    for (const Transform* child : object.transform().children()) {
        const GameObject& go = child->gameObject();
        if (!go.activeSelf() || go.destroyed()) continue;
        const RectTransform* rt = go.GetComponent<RectTransform>();
        if (rt) Collect(go, rt->FrameIn(frame), point, out);
    }
}

}  // namespace

void GraphicRaycaster::Awake() { RectTransform::Of(gameObject()); }

void GraphicRaycaster::Raycast(Vec2 screenPoint, std::vector<Graphic*>& outHits) {
    Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (!canvas || !isActiveAndEnabled() || !canvas->isActiveAndEnabled()) return;
    canvas->ForceUpdate();
    // An index survives the reallocation that push_back may cause, and it marks off earlier hits,
    // which the reverse must leave in place.
    const size_t first = outHits.size();
    Collect(gameObject(), RectTransform::CanvasFrame(canvas->screenSize(), canvas->scaleFactor()), screenPoint,
            outHits);
    std::reverse(outHits.begin() + long(first), outHits.end());
}

void GraphicRaycaster::RaycastTopLeft(Vec2 screenPoint, std::vector<Graphic*>& outHits) {
    const Vec2 screen = UiSystem::ScreenSize(world());
    Raycast(Vec2(screenPoint.x, screen.y - screenPoint.y), outHits);
}

void GraphicRaycaster::RaycastAll(World& world, Vec2 screenPoint, std::vector<Graphic*>& outHits) {
    outHits.clear();
    UiSystem* ui = world.Get<UiSystem>();
    if (!ui) return;
    const std::vector<Canvas*>& canvases = ui->SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (GraphicRaycaster* r = (*it)->gameObject().GetComponent<GraphicRaycaster>()) r->Raycast(screenPoint, outHits);
    }
}

}  // namespace ff
