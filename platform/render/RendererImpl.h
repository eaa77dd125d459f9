#pragma once
// Internal to the renderer: its GL objects and per-frame scratch, shared by Renderer*.cpp. Plain GL names only.

#include "platform/render/FontAtlasImpl.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderPrograms.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace ff {

/// One instance in the instance buffer: model matrix and colour.
struct InstanceData {
    Mat4 model;
    Color color;
};

/// Consecutive instances drawn with one call.
struct InstanceBatch {
    const Mesh* mesh;
    const Material* material;  // texture, offset, scale and flags of the batch (colours are per instance)
    uint32_t firstInstance, instanceCount;
    bool receiveShadows;
    uint32_t casters;  // how many of the instances, the last ones, cast shadows
};

/// What must be equal for two opaque instances to share a draw (colour is per instance, so it is not part
/// of it), worked out once per item and frame for the sort. Within a draw the casters of shadows come last,
/// so they are one range for the shadow map.
struct BatchSortKey {
    bool unlit;
    bool rim;
    const Texture* texture;
    const Mesh* mesh;
    Vec2 offset, scale;
    bool receiveShadows, castShadows;
    uint32_t item;  // in the queue's meshes
    auto drawn() const { return std::tie(unlit, rim, texture, mesh, offset.x, offset.y, scale.x, scale.y, receiveShadows); }
    bool operator<(const BatchSortKey& o) const {
        return drawn() < o.drawn() || (drawn() == o.drawn() && castShadows < o.castShadows);
    }
};

struct UiSubmission {
    std::shared_ptr<GlTexture> texture;  // held, so a texture dropped right after its submission still draws
    uint32_t first, count;
    int sortKey;
    uint32_t order;
};

/// A transparent mesh or streamed triangle in the far-to-near pass.
struct FarItem {
    float distance;
    bool mesh;
    uint32_t index;
    uint32_t order;  // as gathered, for ties
    uint32_t first;  // streamed triangles: where their vertices start in the far-to-near vertex list
};

struct Renderer::Impl {
    explicit Impl(Renderer& owner) : queue(owner) {}

    uint64_t serial = 0;
    std::shared_ptr<GpuGarbage> garbage = std::make_shared<GpuGarbage>();
    ShaderPrograms programs;

    // frame buffers: the scene is drawn into `sceneFbo` (multisampled when asked), resolved into `resolveFbo`,
    // which is what Present shows and screenshots read
    unsigned int sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    unsigned int resolveFbo = 0, resolveColor = 0;
    int fbWidth = 0, fbHeight = 0, fbSamples = -1;
    int wantedSamples = 4;
    bool frameReady = false;

    unsigned int shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 2048, shadowBuiltSize = 0;

    unsigned int instanceVbo = 0;
    size_t instanceCapacity = 0;  // bytes
    unsigned int streamVao = 0, streamVbo = 0;
    size_t streamCapacity = 0;
    unsigned int uiVao = 0, uiVbo = 0;
    size_t uiCapacity = 0;

    std::shared_ptr<GlTexture> white;
    std::shared_ptr<GlTexture> softDot;  // default particle texture
    Material defaultMaterial;

    std::vector<uint8_t> fontRegular, fontFallback;  // font files, read once
    std::map<int, std::unique_ptr<GlFontAtlas>> fonts;  // by pixel size * 4

    RenderQueue queue;
    std::vector<InstanceData> instances;
    std::vector<InstanceBatch> opaqueBatches, shadowBatches;
    std::vector<BatchSortKey> sortKeys;
    std::vector<uint32_t> transparentScratch;  // per frame, kept for its capacity
    std::vector<FarItem> farScratch;
    std::vector<WorldVertex> farVertices;  // the streamed triangles in the order they are drawn
    std::vector<UiSubmission> ui;
    std::vector<Vertex2D> uiVertices;
    uint32_t uiOrder = 0;
};

}  // namespace ff

namespace ff {
/// The texture to draw with: its own if it belongs to this renderer, white otherwise; uploads pending rows.
GlTexture& PrepareTexture(Renderer::Impl& impl, const Texture* texture);
/// Makes sure the mesh's GPU copy is current on this renderer's context; false for an empty mesh.
bool PrepareMesh(Renderer::Impl& impl, const Mesh& mesh);
/// Fills a buffer that is written anew each frame with `bytes` of `data` and leaves it bound to
/// GL_ARRAY_BUFFER. `capacity` (bytes) is the buffer's size, grown in doublings as needed.
void UploadStream(unsigned int buffer, size_t& capacity, const void* data, size_t bytes);
/// Points the mesh's instance attributes at the instance buffer from `firstInstance` on (binds its VAO).
void PointInstances(Renderer::Impl& impl, const Mesh& mesh, uint32_t firstInstance);
}  // namespace ff
