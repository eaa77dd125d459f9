#pragma once
// Triangle meshes built in code, and the primitives the game's art is made of.

#include "platform/math/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ff {

/// One mesh corner: position, normal and texture coordinate, in the mesh's own space.
struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

/// An indexed triangle list. Shared by every renderer that draws it (std::shared_ptr); the GPU copy is made
/// on first draw and refreshed after a change. Safe to keep after the renderer is gone.
class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<MeshVertex>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    /// Replaces the geometry; indices out of range are dropped with a warning (three at a time).
    void Set(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    /// Appends another mesh moved by `transform` (normals follow the rotation).
    void Append(const Mesh& other, const Mat4& transform = Mat4(1.0f));
    size_t triangleCount() const { return m_indices.size() / 3; }
    /// Axis-aligned bounds of the vertices (zero size for an empty mesh).
    Vec3 boundsMin() const { return m_min; }
    Vec3 boundsMax() const { return m_max; }
    /// Grows with every change, so the GPU copy knows when to refresh.
    uint32_t version() const { return m_version; }

    // --- primitives, centred on the origin, +y up ---------------------------------------------------
    /// Box of `size` with its edges cut by `bevel` (0 for sharp edges; clamped to under half the smallest side).
    static std::shared_ptr<Mesh> Box(Vec3 size, float bevel = 0.0f);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 10);
    /// Capsule along y: `height` is the whole length including both caps (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 14, int capRings = 4);
    /// Cylinder along y with closed ends.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
    /// Flat plane in xz facing +y, `subdivisions` quads per side; uv spans 0..1.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1);
    /// Flat disc in xz facing +y.
    static std::shared_ptr<Mesh> Disc(float radius, int segments = 24);

    // Renderer's bookkeeping of the GPU copy.
    struct GpuCopy;
    std::shared_ptr<GpuCopy>& gpu() const { return m_gpu; }

private:
    void updateBounds();
    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    Vec3 m_min{0.0f}, m_max{0.0f};
    uint32_t m_version = 1;
    mutable std::shared_ptr<GpuCopy> m_gpu;
};

}  // namespace ff
