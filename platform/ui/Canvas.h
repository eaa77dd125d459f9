#pragma once
// A screen-space overlay canvas: the root of a UI tree, drawn over the 3D scene in sort order.

#include "platform/math/Types.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace ff {

class Graphic;
class GameObject;

class Canvas : public Component {
public:
    /// Canvases draw from the lowest sort order to the highest; equal orders keep creation order.
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    /// Canvas units to pixels. A CanvasScaler on the same object decides it; otherwise the value set here.
    float scaleFactor() const;
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }

    /// The screen this canvas covers, in pixels.
    Vec2 screenSize() const;
    /// The canvas rectangle's size in canvas units (the screen size divided by the scale factor).
    Vec2 size() const { return screenSize() / scaleFactor(); }
    RectTransform& rectTransform() const;

    /// Runs the layout groups under this canvas now, so rectangles read by game code or a raycast are current
    /// without waiting for the draw.
    void ForceUpdate();

    /// Lays out and collects every visible graphic in drawing order (parents before children, siblings in
    /// order) into this canvas's vertex buffer, then submits it to `draw` with sortKey = sortingOrder.
    /// Called by the UI pass of the frame; buffers are reused from frame to frame.
    void Render(Draw2D& draw);

    /// Triangles submitted by the last Render (for tests and tools).
    size_t lastVertexCount() const { return m_vertices.size(); }

    void Awake() override;

private:
    struct Batch {
        Texture* texture = nullptr;
        size_t first = 0;
        size_t count = 0;
    };
    void visit(GameObject& object, const RectFrame& parentFrame, float parentAlpha, Draw2D* draw);

    int m_sortingOrder = 0;
    float m_scaleFactor = 1.0f;
    float m_screenHeight = 0.0f;  // of the pass in progress
    std::vector<Vertex2D> m_vertices;
    std::vector<Batch> m_batches;
};

}  // namespace ff
