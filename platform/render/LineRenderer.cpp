/*
 * Turns a list of points into a ribbon of world-space triangles facing the camera. Gather brings
 * the points into world space, sums the length along them, finds a sideways offset for each point
 * and then writes one quad per segment into the queue. The lengths must come before the rest,
 * since width, colour and texture coordinate are all worked out from them.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/RenderQueue.h"
#include "platform/scene/GameObject.h"

namespace ff {

namespace {
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void LineRenderer::Gather(RenderQueue& queue) {
    const size_t n = m_points.size();
    if (n < 2) return;
    std::vector<Vec3>& world = m_world;
    std::vector<Vec3>& side = m_side;
    std::vector<float>& along = m_along;
    world.assign(m_points.begin(), m_points.end());
    if (!m_worldSpace) {
        const Mat4& toWorld = transform().localToWorldMatrix();
        for (Vec3& p : world) p = Vec3(toWorld * Vec4(p, 1.0f));
    }
    along.assign(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(world[i] - world[i - 1]);
    const float total = along.back();
    // When all points coincide there is nothing to draw, and the divisions by total below would be
    // by zero.
    if (total <= 0.0f) return;

    // each point is pushed sideways across the line and the view, so the ribbon turns its face to the camera
    side.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // The neighbours on both sides give the direction at a joint; the ends have one neighbour.
        // Of 3 points, point 1 uses 0 to 2.
        Vec3 tangent = world[std::min(i + 1, n - 1)] - world[i > 0 ? i - 1 : 0];
        if (glm::length(tangent) < 1e-6f) tangent = Vec3(1, 0, 0);
        Vec3 toCamera = queue.cameraPosition - world[i];
        Vec3 s = glm::cross(tangent, toCamera);
        // A line running straight at the camera gives a zero cross product; the fallbacks keep
        // normalize away from it.
        if (glm::length(s) < 1e-6f) s = glm::cross(tangent, Vec3(0, 1, 0));
        if (glm::length(s) < 1e-6f) s = Vec3(1, 0, 0);
        const float t = along[i] / total;
        // Half the width goes to each side: widths 0.2 and 0.4 give 0.15 halfway along.
        side[i] = glm::normalize(s) * (0.5f * (m_startWidth + (m_endWidth - m_startWidth) * t));
    }
    Vec3 centre(0.0f);
    for (const Vec3& p : world) centre += p;
    centre /= float(n);
    WorldVertex* out = queue.AddTriangles(nullptr, sharedMaterial().get(), int(6 * (n - 1)), centre, false);
    for (size_t i = 0; i + 1 < n; ++i) {
        const float t0 = along[i] / total, t1 = along[i + 1] / total;
        const float u0 = m_textureMode == TextureMode::Tile ? along[i] : t0;
        const float u1 = m_textureMode == TextureMode::Tile ? along[i + 1] : t1;
        const Color c0 = Lerp(m_startColor, m_endColor, t0), c1 = Lerp(m_startColor, m_endColor, t1);
        const WorldVertex a{world[i] - side[i], {u0, 1.0f}, c0}, b{world[i + 1] - side[i + 1], {u1, 1.0f}, c1},
            c{world[i + 1] + side[i + 1], {u1, 0.0f}, c1}, d{world[i] + side[i], {u0, 0.0f}, c0};
        WorldVertex* q = out + 6 * i;
        q[0] = a;
        q[1] = b;
        q[2] = c;
        q[3] = a;
        q[4] = c;
        q[5] = d;
    }
}

}  // namespace ff
