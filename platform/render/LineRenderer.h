#pragma once
// A ribbon through a list of points, turned to face the camera. Its material's texture offset scrolls the
// texture along the line.

#include "platform/render/RenderComponent.h"

#include <span>
#include <vector>

namespace ff {

class LineRenderer : public RenderComponent {
public:
    enum class TextureMode {
        Stretch,  ///< u runs 0..1 over the whole line
        Tile,     ///< u grows by 1 per world unit of length (the material's texture scale sets the rate)
    };

    LineRenderer() { SetCastShadows(false); SetReceiveShadows(false); }

    void SetPositions(std::span<const Vec3> points) {
        m_points.assign(points.begin(), points.end());
        roomForPoints();
    }
    const std::vector<Vec3>& positions() const { return m_points; }
    int positionCount() const { return int(m_points.size()); }
    /// Resizes the list; new points are at the origin.
    void SetPositionCount(int count) {
        m_points.resize(size_t(count > 0 ? count : 0));
        roomForPoints();
    }
    /// Sets point `index`; an index out of range is ignored.
    void SetPosition(int index, Vec3 point) {
        if (index >= 0 && index < int(m_points.size())) m_points[size_t(index)] = point;
    }
    /// Points in world space (default) or in the object's own space.
    bool useWorldSpace() const { return m_worldSpace; }
    void SetUseWorldSpace(bool on) { m_worldSpace = on; }

    /// Width in world units at the first and the last point (linear between).
    void SetWidth(float width) { m_startWidth = m_endWidth = width; }
    void SetWidths(float startWidth, float endWidth) { m_startWidth = startWidth; m_endWidth = endWidth; }
    float startWidth() const { return m_startWidth; }
    float endWidth() const { return m_endWidth; }
    /// Colours at the ends, multiplying the material's colour.
    void SetColors(Color start, Color end) { m_startColor = start; m_endColor = end; }
    Color startColor() const { return m_startColor; }
    Color endColor() const { return m_endColor; }
    TextureMode textureMode() const { return m_textureMode; }
    void SetTextureMode(TextureMode mode) { m_textureMode = mode; }

    void Gather(RenderQueue& queue) override;

private:
    /// Grows the drawing scratch with the point list, so drawing the same points again allocates nothing.
    void roomForPoints() {
        m_world.reserve(m_points.size());
        m_side.reserve(m_points.size());
        m_along.reserve(m_points.size());
    }

    std::vector<Vec3> m_points;
    // scratch of Gather, kept between frames: the points in world space, their sideways push, the length so far
    std::vector<Vec3> m_world, m_side;
    std::vector<float> m_along;
    bool m_worldSpace = true;
    float m_startWidth = 0.2f, m_endWidth = 0.2f;
    Color m_startColor, m_endColor;
    TextureMode m_textureMode = TextureMode::Tile;
};

}  // namespace ff
