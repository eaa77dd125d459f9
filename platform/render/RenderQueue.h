#pragma once
// Internal to the renderer: what the render components hand over each frame. Meshes go in as instances
// (drawn in batches), ribbons, text, sprites and particles as world-space triangles.

#include "platform/math/Types.h"
#include "platform/render/Draw2D.h"

#include <cstdint>
#include <vector>

namespace ff {

class Mesh;
class Material;
class Renderer;

/// A world-space corner of an unlit triangle.
struct WorldVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

class RenderQueue {
public:
    struct MeshItem {
        const Mesh* mesh;
        const Material* material;
        Mat4 model;
        bool castShadows;
        bool receiveShadows;
    };
    struct TriangleItem {
        const Texture* texture;  // null: white
        const Material* material;
        uint32_t first, count;   // vertex range in triangleVertices
        Vec3 center;             // for the back-to-front sort
        bool additive;
    };

    explicit RenderQueue(Renderer& renderer) : m_renderer(renderer) {}

    Renderer& renderer() const { return m_renderer; }

    /// The camera the frame is drawn from (its rotation turns billboards).
    Vec3 cameraPosition{0.0f};
    Quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 cameraRight() const { return cameraRotation * Vec3(1, 0, 0); }
    Vec3 cameraUp() const { return cameraRotation * Vec3(0, 1, 0); }
    Vec3 cameraForward() const { return cameraRotation * Vec3(0, 0, 1); }

    /// Queues one instance of a mesh. A null material draws plain white.
    void AddMesh(const Mesh& mesh, const Material* material, const Mat4& model, bool castShadows,
                 bool receiveShadows) {
        meshes.push_back({&mesh, material, model, castShadows, receiveShadows});
    }
    /// Room for `vertexCount` vertices (three per triangle), drawn unlit with the texture and the material's
    /// colour, offset and scale, in the transparent pass. The pointer is valid until the next call.
    WorldVertex* AddTriangles(const Texture* texture, const Material* material, int vertexCount, Vec3 center,
                              bool additive) {
        const auto first = uint32_t(triangleVertices.size());
        triangleVertices.resize(triangleVertices.size() + size_t(vertexCount));
        triangles.push_back({texture, material, first, uint32_t(vertexCount), center, additive});
        return triangleVertices.data() + first;
    }
    /// Two triangles of a quad with corners a b c d in order round the quad, uv (0,1) (1,1) (1,0) (0,0)
    /// rotated with them (a is the bottom-left of the picture).
    static void WriteQuad(WorldVertex* out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvMin, Vec2 uvMax, Color color);

    void Clear() {
        meshes.clear();
        triangles.clear();
        triangleVertices.clear();
    }

    std::vector<MeshItem> meshes;
    std::vector<TriangleItem> triangles;
    std::vector<WorldVertex> triangleVertices;

private:
    Renderer& m_renderer;
};

}  // namespace ff
