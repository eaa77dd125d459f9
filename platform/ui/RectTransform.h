#pragma once
// The rectangle of a UI element: anchors in its parent's rectangle, a pivot, an anchored position and a size
// delta, all in canvas units. The hierarchy is the GameObject's Transform parent/children; the local scale is
// the Transform's. World values are screen pixels with the origin at the bottom-left of the screen.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>

namespace ff {

class Canvas;
class GameObject;

/// Where a rectangle sits on the screen: the pivot's position in pixels (origin bottom-left), the world scale
/// (canvas scale factor times every local scale on the way down), the size in the element's own units and
/// the pivot. The pixel rectangle is position - pivot * size * scale, with extent size * scale.
struct RectFrame {
    Vec2 position{0.0f};
    Vec2 scale{1.0f};
    Vec2 size{0.0f};
    Vec2 pivot{0.5f};

    /// The rectangle in screen pixels, origin bottom-left.
    Rect pixelRect() const {
        const Vec2 s = size * scale;
        return {position.x - pivot.x * s.x, position.y - pivot.y * s.y, s.x, s.y};
    }
    friend bool operator==(const RectFrame&, const RectFrame&) = default;
};

class RectTransform final : public Component {
public:
    /// The element's RectTransform, added when the object has none yet.
    static RectTransform& Of(GameObject& object);

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    /// Pivot in the element's own rectangle: (0, 0) its bottom-left corner, (1, 1) its top-right.
    Vec2 pivot() const { return m_pivot; }
    /// The pivot's offset from the anchor reference point, in parent units.
    Vec2 anchoredPosition() const { return m_anchoredPosition; }
    /// Size minus the size the anchors span in the parent (the plain size when both anchors coincide).
    Vec2 sizeDelta() const { return m_sizeDelta; }
    Vec3 localScale() const;

    void SetAnchorMin(Vec2 v) { m_anchorMin = v; }
    void SetAnchorMax(Vec2 v) { m_anchorMax = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    void SetPivot(Vec2 v) { m_pivot = v; }
    void SetAnchoredPosition(Vec2 v) { m_anchoredPosition = v; }
    void SetSizeDelta(Vec2 v) { m_sizeDelta = v; }
    void SetLocalScale(Vec3 s);
    /// Anchors (0, 0)–(1, 1), no offsets: the element covers its parent exactly.
    void StretchToParent();
    /// Sets the size along both axes whatever the anchors span (the size delta absorbs the difference).
    void SetSize(Vec2 size);

    /// The rectangle in the element's own units relative to its pivot: x = -pivot.x * width, and so on.
    /// A root canvas's rectangle is the screen size divided by the canvas scale factor.
    Rect rect() const;
    Vec2 size() const { return frame().size; }
    /// The pivot relative to the parent's pivot, in parent units (what a Transform's local position would be).
    Vec2 localPosition() const;

    /// Screen placement, computed from the hierarchy on each call (cheap: one walk to the canvas).
    RectFrame frame() const;
    /// The pivot in screen pixels, origin bottom-left.
    Vec2 worldPosition() const { return frame().position; }
    /// Canvas scale factor times the local scales down to this element.
    Vec2 lossyScale() const { return frame().scale; }
    /// Corners in screen pixels (origin bottom-left): bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    /// The rectangle in screen pixels, origin bottom-left.
    Rect screenRect() const { return frame().pixelRect(); }
    /// The rectangle in screen pixels with the origin top-left and y down (like touch positions).
    Rect screenRectTopLeft() const;
    /// Whether a screen point (pixels, origin bottom-left) is inside the rectangle.
    bool ContainsScreenPoint(Vec2 point) const { return screenRect().Contains(point); }

    /// The frame of a child with these settings inside a parent frame (the layout rule itself).
    static RectFrame ChildFrame(const RectFrame& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 localScale);
    /// This element's frame inside its parent's frame.
    RectFrame FrameIn(const RectFrame& parent) const;
    /// The frame of a root canvas on a screen of this size with this scale factor.
    static RectFrame CanvasFrame(Vec2 screenSize, float scaleFactor);

    /// The RectTransform of the parent object, or null at the top of a UI tree.
    RectTransform* parentRect() const;
    /// The root canvas this element is drawn by, or null.
    Canvas* canvas() const;
    /// True for the RectTransform of a root canvas (its values are driven by the canvas).
    bool isCanvasRoot() const;

private:
    Vec2 m_anchorMin{0.5f};
    Vec2 m_anchorMax{0.5f};
    Vec2 m_pivot{0.5f};
    Vec2 m_anchoredPosition{0.0f};
    Vec2 m_sizeDelta{100.0f, 100.0f};
};

}  // namespace ff
