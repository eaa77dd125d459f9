#pragma once
// Internal to the renderer: GPU objects held by their GL names (plain integers, so no GL header here) and
// their disposal. A mesh or texture may outlive the renderer that uploaded it; its names then go nowhere, and
// while that renderer lives they are queued and deleted at the start of its next frame, on its context.

#include "platform/render/Draw2D.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ff {

struct GpuGarbage {
    std::vector<unsigned int> textures, buffers, vertexArrays;
};

struct Mesh::GpuCopy {
    std::weak_ptr<GpuGarbage> garbage;
    uint64_t owner = 0;  // serial of the renderer whose context holds the names
    unsigned int vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    int indexCount = 0;
    ~GpuCopy();
};

class GlTexture final : public Texture, public std::enable_shared_from_this<GlTexture> {
public:
    GlTexture(std::weak_ptr<GpuGarbage> garbage, uint64_t owner, unsigned int id, int width, int height)
        : m_garbage(std::move(garbage)), m_owner(owner), m_id(id), m_width(width), m_height(height) {}
    ~GlTexture() override;
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    unsigned int id() const { return m_id; }
    uint64_t owner() const { return m_owner; }

    /// Pixels kept on the CPU side for a texture that changes (a font atlas); rows [dirtyMin, dirtyMax) are
    /// uploaded before the texture is next drawn with.
    std::vector<uint8_t> pixels;
    int dirtyMin = 0, dirtyMax = 0;
    void MarkDirty(int rowMin, int rowMax) {
        if (dirtyMin >= dirtyMax) {
            dirtyMin = rowMin;
            dirtyMax = rowMax;
        } else {
            dirtyMin = rowMin < dirtyMin ? rowMin : dirtyMin;
            dirtyMax = rowMax > dirtyMax ? rowMax : dirtyMax;
        }
    }

private:
    std::weak_ptr<GpuGarbage> m_garbage;
    uint64_t m_owner;
    unsigned int m_id;
    int m_width, m_height;
};

}  // namespace ff
