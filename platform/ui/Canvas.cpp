/*
 * Walks a canvas's object tree from the root down, working out each element's rectangle and
 * inherited alpha and, when drawing, gathering meshes into one vertex buffer cut into runs by
 * texture. Layout-only updates and drawing share that walk, so both use the same rectangles.
 * Batches point into the buffer by index and are submitted once the walk is over.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiSystem.h"

namespace ff {

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    UiSystem::Install(world()).Register(*this);
}

float Canvas::scaleFactor() const {
    if (const CanvasScaler* s = gameObject().GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ScaleFactorFor(screenSize());
    return m_scaleFactor > 0.0f ? m_scaleFactor : 1.0f;
}

Vec2 Canvas::screenSize() const { return UiSystem::ScreenSize(world()); }

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

// The null draw target makes the walk lay out only, so the vertices and batches of the last Render
// stay.
void Canvas::ForceUpdate() {
    const RectFrame root = RectTransform::CanvasFrame(screenSize(), scaleFactor());
    visit(gameObject(), root, 1.0f, nullptr);
}

void Canvas::Render(Draw2D& draw) {
    m_vertices.clear();
    m_batches.clear();
    const Vec2 screen = screenSize();
    m_screenHeight = screen.y;
    visit(gameObject(), RectTransform::CanvasFrame(screen, scaleFactor()), 1.0f, &draw);
    // Taken after the walk, because growing m_vertices would leave an earlier span dangling.
    const std::span<const Vertex2D> all(m_vertices);
    for (const Batch& b : m_batches) draw.SubmitTriangles(*b.texture, all.subspan(b.first, b.count), m_sortingOrder);
}

void Canvas::visit(GameObject& object, const RectFrame& frame, float parentAlpha, Draw2D* draw) {
    float alpha = parentAlpha;
    // Groups multiply down the tree: 0.5 under 0.5 gives 0.25, or 0.5 if the inner one ignores its
    // parents.
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha = (group->ignoreParentGroups() ? 1.0f : alpha) * group->alpha();
    // Must run before the loop over the children, which reads the rectangles this arranges.
    if (LayoutGroup* layout = object.GetComponent<LayoutGroup>(); layout && layout->enabled()) layout->Arrange();

    if (draw) {
        for (const auto& component : object.components()) {
            if (component->destroyed()) continue;
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->enabled()) continue;
            const std::span<const Vertex2D> mesh = graphic->Mesh(*draw, frame, alpha, m_screenHeight);
            if (mesh.empty()) continue;
            Texture* texture = &graphic->mainTexture(*draw);
            // neighbours on one texture share a submission; drawing order is never changed to batch more
            if (m_batches.empty() || m_batches.back().texture != texture)
                m_batches.push_back({texture, m_vertices.size(), 0});
            m_vertices.insert(m_vertices.end(), mesh.begin(), mesh.end());
            m_batches.back().count += mesh.size();
        }
    }

    // Sibling order is drawing order, so a later child covers an earlier one.
    for (Transform* child : object.transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeSelf() || go.destroyed()) continue;
        const RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;  // not a UI element: nothing below it is laid out
        visit(go, rt->FrameIn(frame), alpha, draw);
    }
}

}  // namespace ff
