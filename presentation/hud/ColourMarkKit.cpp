#include "presentation/hud/ColourMarkKit.h"

#include "persistence/GameSaveData.h"
#include "persistence/LocalSaveData.h"
#include "platform/app/Session.h"
#include "platform/render/Mesh.h"
#include "platform/scene/World.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Flankfall::ColourMarks {

namespace {

// Marks the world once the --colour-marks switch has been saved, so a setting changed later in the run
// (from a menu) is not put back by the switch.
struct SwitchSaved {};
SwitchSaved s_switchSaved;

using Polygon = std::vector<glm::vec2>;

// The part of a convex polygon where dot(p, n) >= c.
Polygon clipAbove(const Polygon& in, glm::vec2 n, float c) {
    Polygon out;
    for (size_t i = 0; i < in.size(); ++i) {
        const glm::vec2 a = in[i], b = in[(i + 1) % in.size()];
        const float da = glm::dot(a, n) - c, db = glm::dot(b, n) - c;
        if (da >= 0.0f) out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

struct FlatBuilder {
    std::vector<ff::MeshVertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(glm::vec2 p, float side) {
        vertices.push_back({{p.x, 0.0f, p.y}, {0.0f, 1.0f, 0.0f}, {p.x / side + 0.5f, p.y / side + 0.5f}});
        return uint32_t(vertices.size() - 1);
    }
    // wound counter-clockwise seen from +y, the side the mark faces
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const ff::Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        if (glm::cross(pb - pa, pc - pa).y < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Fan(const Polygon& polygon, float side) {
        if (polygon.size() < 3) return;
        const uint32_t first = Add(polygon[0], side);
        uint32_t previous = Add(polygon[1], side);
        for (size_t i = 2; i < polygon.size(); ++i) {
            const uint32_t next = Add(polygon[i], side);
            Tri(first, previous, next);
            previous = next;
        }
    }
};

}  // namespace

ff::Color MarkColor(ColorId team) {
    return ff::Color::FromHex(team == ColorId::Red ? RED_MARK_HEX : BLUE_MARK_HEX);
}

bool On(ff::World& world) {
    KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance();
    const ff::Session* session = world.Get<ff::Session>();
    if (session && session->options().colourMarks && !world.Get<SwitchSaved>()) {
        world.Provide<SwitchSaved>(&s_switchSaved);
        // through the game's save data when it exists, so its cached copy agrees
        if (ProjectName::GameSaveData* save = ProjectName::GameSaveData::Instance())
            save->SetConfigColourMarks(true);
        else if (store)
            store->SetInt(ProjectName::GameSaveData::CONFIG_COLOUR_MARKS_KEY, 1);
    }
    // the store, not the save data's cache: that is filled only once its object has started
    if (!store) return false;
    return store->GetInt(ProjectName::GameSaveData::CONFIG_COLOUR_MARKS_KEY,
                         ProjectName::GameSaveData::CONFIG_COLOUR_MARKS_DEFAULT ? 1 : 0) != 0;
}

std::shared_ptr<ff::Mesh> StripesMesh(float side, int count, float width) {
    const float h = side * 0.5f;
    const Polygon square = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    // bands run along (1, 1); across them the square spans -side/sqrt2 .. +side/sqrt2
    const glm::vec2 across = glm::normalize(glm::vec2(1.0f, -1.0f));
    const float span = side * std::sqrt(2.0f);
    const float period = span / float(std::max(count, 1));
    FlatBuilder b;
    for (int i = 0; i < count; ++i) {
        const float centre = -span * 0.5f + period * (float(i) + 0.5f);
        Polygon band = clipAbove(square, across, centre - width * 0.5f);
        band = clipAbove(band, -across, -(centre + width * 0.5f));
        b.Fan(band, side);
    }
    return std::make_shared<ff::Mesh>(std::move(b.vertices), std::move(b.indices));
}

std::shared_ptr<ff::Mesh> RingMesh(float outer, float inner, int segments) {
    segments = std::max(segments, 8);
    FlatBuilder b;
    const float side = outer * 2.0f;
    for (int s = 0; s <= segments; ++s) {
        const float t = 6.2831853f * float(s) / float(segments);
        const glm::vec2 d(std::cos(t), std::sin(t));
        b.Add(d * outer, side);
        b.Add(d * inner, side);
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t o0 = uint32_t(s * 2), i0 = o0 + 1, o1 = o0 + 2, i1 = o0 + 3;
        b.Tri(o0, o1, i1);
        b.Tri(o0, i1, i0);
    }
    return std::make_shared<ff::Mesh>(std::move(b.vertices), std::move(b.indices));
}

}  // namespace Flankfall::ColourMarks
