/*
 * Turns the sprite's size and pivot into one world-space quad of two triangles and writes it
 * straight into the render queue on each gather.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/RenderQueue.h"
#include "platform/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ff {

void SpriteRenderer::Gather(RenderQueue& queue) {
    const Material* mat = sharedMaterial().get();
    const Texture* texture = m_sprite ? m_sprite.get() : (mat && mat->texture() ? mat->texture().get() : nullptr);
    Mat4 toWorld = transform().localToWorldMatrix();
    if (m_faceCamera) {
        toWorld = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(queue.cameraRotation) *
                  glm::scale(Mat4(1.0f), transform().lossyScale());
    }
    // The pivot lands on the local origin: width 2 with pivot 0.5 spans -1 to 1, with pivot 0 it
    // spans 0 to 2.
    const float x0 = -m_pivot.x * m_size.x, x1 = x0 + m_size.x;
    const float y0 = -m_pivot.y * m_size.y, y1 = y0 + m_size.y;
    auto at = [&](float x, float y) { return Vec3(toWorld * Vec4(x, y, 0.0f, 1.0f)); };
    WorldVertex* out = queue.AddTriangles(texture, mat, 6, Vec3(toWorld[3]), false);
    Vec2 uvMin(0.0f), uvMax(1.0f);
    // Swapping only the u coordinates mirrors the picture while the corners keep their winding.
    if (m_flipX) std::swap(uvMin.x, uvMax.x);
    RenderQueue::WriteQuad(out, at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1), uvMin, uvMax, m_color);
}

}  // namespace ff
