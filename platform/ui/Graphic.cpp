/*
 * Keeps an element's triangles between frames and has the subclass fill them again only when an
 * input differs from the last build. A colour change only raises the dirty flag, so the work waits
 * for the next Mesh call.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"

namespace ff {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::SetColor(Color c) {
    if (c == m_color) return;
    m_color = c;
    m_dirty = true;
}

std::span<const Vertex2D> Graphic::Mesh(Draw2D& draw, const RectFrame& frame, float inheritedAlpha,
                                        float screenHeight) {
    // Asked on every call, even when the mesh is already dirty, so an override can keep its own
    // tracking up to date.
    const bool changed = ContentChanged(draw, frame);
    if (m_dirty || changed || !(frame == m_builtFrame) || inheritedAlpha != m_builtAlpha ||
        screenHeight != m_builtScreenHeight) {
        m_mesh.clear();
        Color tint = m_color;
        tint.a *= inheritedAlpha;
        // fully transparent elements still take raycasts but cost nothing to draw
        if (tint.a > 0.0f) Populate(draw, frame, tint, screenHeight, m_mesh);
        m_builtFrame = frame;
        m_builtAlpha = inheritedAlpha;
        m_builtScreenHeight = screenHeight;
        m_dirty = false;
    }
    return m_mesh;
}

// With screenHeight 600, a rectangle at y 100 and 50 high spans 450 to 500 from the top.
void Graphic::AddQuad(std::vector<Vertex2D>& out, Rect r, Vec2 uvMin, Vec2 uvMax, Color tint, float screenHeight) {
    const float top = screenHeight - r.yMax();
    const float bottom = screenHeight - r.y;
    const Vertex2D tl{Vec2(r.x, top), uvMin, tint};
    const Vertex2D tr{Vec2(r.xMax(), top), Vec2(uvMax.x, uvMin.y), tint};
    const Vertex2D bl{Vec2(r.x, bottom), Vec2(uvMin.x, uvMax.y), tint};
    const Vertex2D br{Vec2(r.xMax(), bottom), uvMax, tint};
    out.push_back(tl);
    out.push_back(tr);
    out.push_back(br);
    out.push_back(tl);
    out.push_back(br);
    out.push_back(bl);
}

}  // namespace ff
