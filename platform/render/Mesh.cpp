/*
 * Holds triangle meshes on the CPU and builds the basic shapes, each centred on the origin with y
 * up. Set and Append change the vertex and index arrays and both end by recomputing the bounds and
 * raising the version, so a copy made from older data can be told apart. The shape makers collect
 * vertices and triangles in a Builder, which settles the winding, and Make passes the result
 * through the Mesh constructor to Set.
 */
#include "platform/render/Mesh.h"

#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace ff {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
    Set(std::move(vertices), std::move(indices));
}

Mesh::~Mesh() = default;

// Replaces the whole content. The vertices are stored first because the indices are checked
// against their new count. Vertices that no triangle uses are kept and still count towards the
// bounds.
void Mesh::Set(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices) {
    m_vertices = std::move(vertices);
    m_indices.clear();
    m_indices.reserve(indices.size());
    bool dropped = indices.size() % 3 != 0;
    // Only whole triangles are copied. With 7 indices the loop takes those at 0 and 3 and stops at
    // 6, since 6 + 2 is not below 7; the leftover sets dropped above. One bad index discards its
    // whole triangle, so those that remain stay aligned in threes.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= m_vertices.size() || indices[i + 1] >= m_vertices.size() ||
            indices[i + 2] >= m_vertices.size()) {
            dropped = true;
            continue;
        }
        m_indices.insert(m_indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped) LogWarning("mesh: triangles with indices out of range were dropped");
    updateBounds();
    ++m_version;
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
    // Taken before any vertex is added, as it shifts the other mesh's indices: with 8 vertices
    // already here, its index 2 becomes 10.
    const auto base = uint32_t(m_vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them. It changes their length, so they are normalised
    // again below; a zero normal is kept as it was.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const MeshVertex& v : other.m_vertices) {
        MeshVertex t = v;
        t.position = Vec3(transform * Vec4(v.position, 1.0f));
        const Vec3 n = normalMatrix * v.normal;
        t.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
        m_vertices.push_back(t);
    }
    for (uint32_t i : other.m_indices) m_indices.push_back(base + i);
    updateBounds();
    ++m_version;
}

void Mesh::updateBounds() {
    // An empty mesh gets a zero-sized box at the origin, since there is no first vertex to start
    // from.
    if (m_vertices.empty()) {
        m_min = m_max = Vec3(0.0f);
        return;
    }
    m_min = m_max = m_vertices.front().position;
    for (const MeshVertex& v : m_vertices) {
        m_min = glm::min(m_min, v.position);
        m_max = glm::max(m_max, v.position);
    }
}

namespace {

constexpr float PI = 3.14159265358979f;

// Scratch arrays for one shape. Triangles refer to vertices by the index Add returns, so vertices
// must be added before Tri uses them.
struct Builder {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> i;

    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, n, uv});
        return uint32_t(v.size() - 1);
    }
    /// Triangle wound counter-clockwise seen from the side `n` points to (so every mesh has one winding).
    void Tri(uint32_t a, uint32_t b, uint32_t c, Vec3 n) {
        // The cross product is the direction the triangle faces as given; if it points away from
        // n, swapping two corners turns it round. So n only needs to lie on the outer side, not be
        // exact, and callers may pass corners in either order.
        const Vec3 g = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(g, n) < 0.0f) std::swap(b, c);
        i.insert(i.end(), {a, b, c});
    }
    void FlatTri(Vec3 a, Vec3 b, Vec3 c, Vec3 n, Vec2 ua, Vec2 ub, Vec2 uc) {
        // The three Add calls may run in any order; each returns the index of its own vertex, so
        // the triangle is right regardless.
        Tri(Add(a, n, ua), Add(b, n, ub), Add(c, n, uc), n);
    }
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        // Four new vertices per quad keep its normal apart from its neighbours', which gives flat
        // shading and hard edges. Corners must be given in order around the rim, because the quad
        // is split along a to c.
        const uint32_t ia = Add(a, n, {0, 1}), ib = Add(b, n, {1, 1}), ic = Add(c, n, {1, 0}), id = Add(d, n, {0, 0});
        Tri(ia, ib, ic, n);
        Tri(ia, ic, id, n);
    }
    // Moves the arrays out, so the builder is spent afterwards.
    std::shared_ptr<Mesh> Make() { return std::make_shared<Mesh>(std::move(v), std::move(i)); }
};

Vec3 Axis(int a, float value) {
    Vec3 r(0.0f);
    r[a] = value;
    return r;
}

}  // namespace

// Builds a box with flat, optionally cut edges. Without a bevel it has 12 triangles; with one, 12
// for the faces, 24 for the edge strips and 8 for the corners, 44 in all.
std::shared_ptr<Mesh> Mesh::Box(Vec3 size, float bevel) {
    const Vec3 half = glm::max(size * 0.5f, Vec3(1e-4f));
    const float smallest = std::min({half.x, half.y, half.z});
    // The bevel stays below the smallest half size, so no face shrinks to nothing. A size of (1,
    // 1, 0.2) with bevel 0.15 has a smallest half of 0.1, so b becomes 0.098 and the inner half
    // depth 0.002.
    const float b = std::clamp(bevel, 0.0f, smallest * 0.98f);
    const Vec3 inner = half - Vec3(b);
    Builder m;
    // six faces, inset by the bevel
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, w = (a + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            const Vec3 n = Axis(a, s);
            const Vec3 c = Axis(a, s * half[a]);
            const Vec3 du = Axis(u, inner[u]), dw = Axis(w, inner[w]);
            const uint32_t i0 = m.Add(c - du - dw, n, {0, 1}), i1 = m.Add(c + du - dw, n, {1, 1}),
                           i2 = m.Add(c + du + dw, n, {1, 0}), i3 = m.Add(c - du + dw, n, {0, 0});
            m.Tri(i0, i1, i2, n);
            m.Tri(i0, i2, i3, n);
        }
    }
    if (b > 0.0f) {
        // twelve edge strips
        for (int c = 0; c < 3; ++c) {
            // c is the axis the edge runs along; a and d are the two axes of the faces that meet
            // there, and their signs select one of four parallel edges.
            const int a = (c + 1) % 3, d = (c + 2) % 3;
            for (float sa : {-1.0f, 1.0f}) {
                for (float sd : {-1.0f, 1.0f}) {
                    const Vec3 n = glm::normalize(Axis(a, sa) + Axis(d, sd));
                    // One side of the strip lies on the rim of face a, the other on the rim of
                    // face d. Both reuse the inset coordinates of the faces, so no gap opens
                    // between them.
                    const Vec3 onA = Axis(a, sa * half[a]) + Axis(d, sd * inner[d]);
                    const Vec3 onD = Axis(a, sa * inner[a]) + Axis(d, sd * half[d]);
                    const Vec3 lo = Axis(c, -inner[c]), hi = Axis(c, inner[c]);
                    m.FlatQuad(onA + lo, onA + hi, onD + hi, onD + lo, n);
                }
            }
        }
        // eight corners
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f}) {
                    const Vec3 s(sx, sy, sz);
                    const Vec3 n = glm::normalize(s);
                    // Each corner point lies on a different one of the three faces that meet here,
                    // which closes the hole left by three edge strips.
                    m.FlatTri(s * Vec3(half.x, inner.y, inner.z), s * Vec3(inner.x, half.y, inner.z),
                              s * Vec3(inner.x, inner.y, half.z), n, {0, 0}, {1, 0}, {0, 1});
                }
    }
    return m.Make();
}

// Lays out rings of vertices from the top pole to the bottom one and joins neighbouring rings.
// With 8 segments and 4 rings that is 45 vertices and 48 triangles.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = PI * float(r) / float(rings);  // 0 at the top
        // The first column is repeated at the end, so u reaches 1 at the seam and does not run
        // backwards to 0 across the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * PI * float(s) / float(segments);
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m.Add(n * radius, n, {float(s) / float(segments), float(r) / float(rings)});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r * row + s), b = a + 1, c = a + uint32_t(row), d = c + 1;
            const Vec3 n = glm::normalize(m.v[a].normal + m.v[b].normal + m.v[c].normal + m.v[d].normal);
            // At a pole all points of the ring coincide, so one triangle of each quad would have
            // no area; the top ring skips this one and the bottom ring the other.
            if (r > 0) m.Tri(a, b, d, n);
            if (r < rings - 1) m.Tri(a, d, c, n);
        }
    }
    return m.Make();
}

// height includes both caps. If it is no more than twice the radius there is no straight body left
// and the shape is a sphere.
std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Keeps the total height above zero, which the texture coordinate divides by.
    radius = std::max(radius, 1e-4f);
    const float halfBody = std::max(height * 0.5f - radius, 0.0f);
    Builder m;
    // rings from the top pole to the bottom pole; the two equator rings repeat to make the straight body
    std::vector<std::pair<float, float>> rings;  // (phi, y offset of the sphere centre)
    for (int r = 0; r <= capRings; ++r) rings.push_back({0.5f * PI * float(r) / float(capRings), halfBody});
    for (int r = 0; r <= capRings; ++r) rings.push_back({0.5f * PI + 0.5f * PI * float(r) / float(capRings), -halfBody});
    const float total = 2.0f * halfBody + 2.0f * radius;
    for (const auto& [phi, yOff] : rings) {
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * PI * float(s) / float(segments);
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            const Vec3 p = n * radius + Vec3(0, yOff, 0);
            // v runs evenly with height, not per ring: for radius 0.5 and height 2, the top is 0,
            // the upper equator at y 0.5 is 0.25, and the bottom is 1.
            m.Add(p, n, {float(s) / float(segments), (total * 0.5f - p.y) / total});
        }
    }
    const int row = segments + 1;
    const int count = int(rings.size());
    for (int r = 0; r < count - 1; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r * row + s), b = a + 1, c = a + uint32_t(row), d = c + 1;
            Vec3 n = m.v[a].normal + m.v[b].normal + m.v[c].normal + m.v[d].normal;
            n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
            if (r > 0) m.Tri(a, b, d, n);
            if (r < count - 2) m.Tri(a, d, c, n);
        }
    }
    return m.Make();
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    // With two segments, neighbouring normals would cancel and the side would have no outward
    // direction to wind by.
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder m;
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * PI * float(s) / float(segments);
        const Vec3 n(std::cos(theta), 0.0f, std::sin(theta));
        m.Add(n * radius + Vec3(0, h, 0), n, {float(s) / float(segments), 0});
        m.Add(n * radius - Vec3(0, h, 0), n, {float(s) / float(segments), 1});
    }
    for (int s = 0; s < segments; ++s) {
        // Side vertices are stored in top and bottom pairs, so a and b are one pair and c and d
        // the next.
        const uint32_t a = uint32_t(2 * s), b = a + 1, c = a + 2, d = a + 3;
        const Vec3 n = glm::normalize(m.v[a].normal + m.v[c].normal);
        m.Tri(a, b, d, n);
        m.Tri(a, d, c, n);
    }
    // The caps get vertices of their own with vertical normals; sharing the side's would round off
    // the rim in the lighting.
    for (float side : {1.0f, -1.0f}) {
        const Vec3 n(0, side, 0);
        const uint32_t centre = m.Add(Vec3(0, side * h, 0), n, {0.5f, 0.5f});
        const uint32_t first = uint32_t(m.v.size());
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * PI * float(s) / float(segments);
            const Vec2 c(std::cos(theta), std::sin(theta));
            m.Add(Vec3(c.x * radius, side * h, c.y * radius), n, c * 0.5f + 0.5f);
        }
        for (int s = 0; s < segments; ++s) m.Tri(centre, first + uint32_t(s), first + uint32_t(s + 1), n);
    }
    return m.Make();
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::clamp(subdivisions, 1, 256);
    Builder m;
    const Vec3 n(0, 1, 0);
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            const float u = float(x) / float(subdivisions), w = float(z) / float(subdivisions);
            // v falls as z grows, so the image's v = 0 edge lies at the far +z side.
            m.Add(Vec3((u - 0.5f) * width, 0.0f, (w - 0.5f) * depth), n, {u, 1.0f - w});
        }
    }
    const int row = subdivisions + 1;
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            // Vertices are stored row by row along x. With 2 subdivisions a row has 3, so the cell
            // at z 1, x 0 uses 3, 4, 6 and 7.
            const uint32_t a = uint32_t(z * row + x), b = a + 1, c = a + uint32_t(row), d = c + 1;
            m.Tri(a, b, d, n);
            m.Tri(a, d, c, n);
        }
    }
    return m.Make();
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    segments = std::max(segments, 3);
    Builder m;
    const Vec3 n(0, 1, 0);
    const uint32_t centre = m.Add(Vec3(0.0f), n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * PI * float(s) / float(segments);
        const Vec2 c(std::cos(theta), std::sin(theta));
        // v is flipped as in Plane, so a texture lies the same way round on both.
        m.Add(Vec3(c.x * radius, 0.0f, c.y * radius), n, {c.x * 0.5f + 0.5f, 0.5f - c.y * 0.5f});
    }
    // The centre is vertex 0 and the rim starts at 1, hence the offsets; the last triangle ends on
    // the repeated rim point.
    for (int s = 0; s < segments; ++s) m.Tri(centre, uint32_t(s + 1), uint32_t(s + 2), n);
    return m.Make();
}

}  // namespace ff
