/*
 * Queues a dying object's nonzero GL names with their renderer, or drops them once that renderer's
 * list is gone.
 */
#include "platform/render/GpuResources.h"

namespace ff {

Mesh::GpuCopy::~GpuCopy() {
    if (auto g = garbage.lock()) {
        if (vao) g->vertexArrays.push_back(vao);
        if (vbo) g->buffers.push_back(vbo);
        if (ibo) g->buffers.push_back(ibo);
    }
}

GlTexture::~GlTexture() {
    if (auto g = m_garbage.lock()) {
        if (m_id) g->textures.push_back(m_id);
    }
}

}  // namespace ff
