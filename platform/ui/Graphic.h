#pragma once
// Base of every drawn UI element (Image, Text): a colour, a raycast flag and a cached mesh in screen pixels
// that is rebuilt only when the element's rectangle, colour or content changed.

#include "platform/math/Types.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

#include <span>
#include <vector>

namespace ff {

class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void SetColor(Color c);
    /// Whether a GraphicRaycaster reports this element under a pointer. Default true.
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }

    RectTransform& rectTransform() const { return RectTransform::Of(gameObject()); }

    /// Marks the mesh for a rebuild at the next draw (setters do it themselves).
    void SetVerticesDirty() { m_dirty = true; }

    /// Brings the cached mesh up to date for this placement and inherited alpha, then returns it, positions in
    /// screen pixels with the origin top-left (`screenHeight` flips y). Called by the canvas while drawing.
    std::span<const Vertex2D> Mesh(Draw2D& draw, const RectFrame& frame, float inheritedAlpha, float screenHeight);
    /// The texture the mesh samples (valid for the current frame).
    virtual Texture& mainTexture(Draw2D& draw) = 0;

    void Awake() override;

protected:
    /// Writes the mesh for `pixelRect` (screen pixels, origin bottom-left) with `tint` (colour times inherited
    /// alpha) into `out`, which is empty on entry; `screenHeight` flips y to the top-left origin.
    virtual void Populate(Draw2D& draw, const RectFrame& frame, Color tint, float screenHeight,
                          std::vector<Vertex2D>& out) = 0;
    /// Content the base class cannot see changed (for example a font atlas grew). Default false.
    virtual bool ContentChanged(Draw2D&, const RectFrame&) { return false; }

    /// Appends one axis-aligned quad (two triangles); `r` in pixels origin bottom-left, uv origin top-left.
    static void AddQuad(std::vector<Vertex2D>& out, Rect r, Vec2 uvMin, Vec2 uvMax, Color tint, float screenHeight);

private:
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_raycastTarget = true;
    bool m_dirty = true;
    RectFrame m_builtFrame;
    float m_builtAlpha = -1.0f;
    float m_builtScreenHeight = -1.0f;
    std::vector<Vertex2D> m_mesh;
};

}  // namespace ff
