#include "presentation/stage/StageProps.h"

#include "framework/SceneData.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace Flankfall {

namespace {

using ff::Color;
using ff::Mat4;
using ff::Vec3;

// the island's top faces: the sand slab sits lower than the camp grass
constexpr float SAND_TOP = -0.28f;
constexpr float GRASS_TOP = 0.0f;
constexpr float BOARD_HALF_DEPTH = 7.0f;

// A fixed scatter, so the dressing is the same every run and draws nothing from the game's random stream.
float scatter(uint32_t i, uint32_t salt) {
    uint32_t h = i * 0x9E3779B1u ^ salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return float(h & 0xFFFFu) / 65535.0f;
}

Mat4 place(Vec3 at, float yawDegrees, Vec3 scale, float tiltDegrees = 0.0f, Vec3 tiltAxis = {1, 0, 0}) {
    Mat4 m = glm::translate(Mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), Vec3(0, 1, 0));
    if (tiltDegrees != 0.0f) m = glm::rotate(m, glm::radians(tiltDegrees), tiltAxis);
    return glm::scale(m, scale);
}

struct Pieces {
    std::shared_ptr<ff::Mesh> trunk = std::make_shared<ff::Mesh>();
    std::shared_ptr<ff::Mesh> leaves = std::make_shared<ff::Mesh>();
    std::shared_ptr<ff::Mesh> rocks = std::make_shared<ff::Mesh>();
    std::shared_ptr<ff::Mesh> hedge = std::make_shared<ff::Mesh>();
    std::array<std::shared_ptr<ff::Mesh>, 3> flowers{std::make_shared<ff::Mesh>(), std::make_shared<ff::Mesh>(),
                                                     std::make_shared<ff::Mesh>()};
};

// A palm leaning away from the island's middle: a trunk of tapering rings, then a crown of drooping fronds.
void addPalm(Pieces& p, Vec3 foot, float leanYaw, uint32_t seed) {
    const auto ringMesh = ff::Mesh::Cylinder(1.0f, 1.0f, 9);
    const auto frondMesh = ff::Mesh::Sphere(1.0f, 8, 5);
    const Vec3 lean(std::sin(glm::radians(leanYaw)), 0.0f, std::cos(glm::radians(leanYaw)));
    Vec3 at = foot;
    constexpr int RINGS = 6;
    for (int i = 0; i < RINGS; ++i) {
        const float k = float(i) / float(RINGS);
        const float radius = 0.2f - 0.07f * k;
        const float height = 0.62f;
        // each ring leans a little more than the one below
        const float bend = 6.0f + 5.0f * float(i);
        p.trunk->Append(*ringMesh, place(at + Vec3(0, height * 0.5f, 0), leanYaw, {radius, height, radius}, bend));
        at += Vec3(0, height * std::cos(glm::radians(bend)), 0) + lean * (height * std::sin(glm::radians(bend)));
    }
    constexpr int FRONDS = 7;
    for (int i = 0; i < FRONDS; ++i) {
        const float yaw = float(i) * 360.0f / float(FRONDS) + scatter(uint32_t(i), seed) * 20.0f;
        const Vec3 out(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
        // a long flat leaf whose middle sits out from the crown and a little lower
        p.leaves->Append(*frondMesh, place(at + out * 0.85f + Vec3(0, -0.18f, 0), yaw, {0.26f, 0.07f, 0.95f}, 18.0f));
    }
    p.leaves->Append(*frondMesh, place(at + Vec3(0, 0.05f, 0), 0.0f, {0.3f, 0.22f, 0.3f}));
}

void addRock(Pieces& p, Vec3 at, uint32_t seed) {
    const auto mesh = ff::Mesh::Sphere(1.0f, 7, 5);
    const float s = 0.22f + 0.18f * scatter(seed, 3);
    p.rocks->Append(*mesh, place(at + Vec3(0, s * 0.25f, 0), scatter(seed, 4) * 360.0f,
                                 {s * 1.3f, s * 0.7f, s}, 8.0f * scatter(seed, 5)));
}

// A hedge: overlapping round bushes along the far edge of a camp.
void addHedge(Pieces& p, float z) {
    const auto mesh = ff::Mesh::Sphere(1.0f, 10, 6);
    constexpr int BUSHES = 11;
    for (int i = 0; i < BUSHES; ++i) {
        const float x = -4.6f + 9.2f * float(i) / float(BUSHES - 1);
        const float r = 0.42f + 0.16f * scatter(uint32_t(i), uint32_t(z * 10.0f + 100.0f));
        p.hedge->Append(*mesh, place({x, GRASS_TOP + r * 0.55f, z}, 0.0f, {r * 1.15f, r * 0.85f, r}));
    }
}

// Flower clumps near the camp's sides, clear of the catapult and the soldiers' walk up the middle.
void addFlowers(Pieces& p, float zNear, float zFar, uint32_t seed) {
    const auto bloom = ff::Mesh::Sphere(1.0f, 6, 4);
    constexpr int CLUMPS = 7;
    for (int i = 0; i < CLUMPS; ++i) {
        const uint32_t n = seed * 31u + uint32_t(i);
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float x = side * (3.7f + 1.0f * scatter(n, 1));
        const float z = zNear + (zFar - zNear) * scatter(n, 2);
        ff::Mesh& colour = *p.flowers[size_t(n % 3)];
        for (int b = 0; b < 3; ++b) {
            const float a = float(b) * 2.1f + scatter(n, 7) * 6.28f;
            const Vec3 at(x + 0.16f * std::cos(a), GRASS_TOP + 0.07f, z + 0.16f * std::sin(a));
            colour.Append(*bloom, place(at, 0.0f, Vec3(0.085f)));
        }
    }
}

std::shared_ptr<ff::Material> lit(Color c, const char* name) { return std::make_shared<ff::Material>(c, name); }

void show(ff::World& w, const char* name, std::shared_ptr<ff::Mesh> mesh, std::shared_ptr<ff::Material> m,
          ff::Transform& parent) {
    if (mesh->triangleCount() == 0) return;
    ff::GameObject& o = w.CreateObject(name, &parent);
    o.AddComponent<ff::MeshRenderer>(std::move(mesh), std::move(m));
}

}  // namespace

void BuildStageProps(ff::World& world, const BaseSystem::SceneData& data, float campDepth, ff::Transform& root) {
    bool enabled = true;
    Color trunk = Color::FromHex(0xA77B4F), leaves = Color::FromHex(0x3F9B4B), rock = Color::FromHex(0xA3A29B);
    Color hedge = Color::FromHex(0x4C9A40);
    std::array<Color, 3> flowers{Color::FromHex(0xFFFFFF), Color::FromHex(0xFFD34D), Color::FromHex(0xFF8FB1)};
    // every entry is optional here: the dressing has its own looks
    auto optional = [&data](const char* key, auto& io) {
        if (data.Has(key)) data.Read(key, io);
    };
    optional("enabled", enabled);
    optional("trunk", trunk);
    optional("leaves", leaves);
    optional("rock", rock);
    optional("hedge", hedge);
    optional("flowerWhite", flowers[0]);
    optional("flowerYellow", flowers[1]);
    optional("flowerPink", flowers[2]);
    if (!enabled) return;

    Pieces p;
    const float islandEnd = BOARD_HALF_DEPTH + campDepth + 0.8f;
    for (int end = 0; end < 2; ++end) {
        const float e = end == 0 ? -1.0f : 1.0f;
        for (int side = 0; side < 2; ++side) {
            const float s = side == 0 ? -1.0f : 1.0f;
            // lean outwards, away from the board
            const float yaw = glm::degrees(std::atan2(s, e * 0.6f));
            addPalm(p, {s * 5.75f, SAND_TOP, e * (islandEnd - 0.75f)}, yaw, uint32_t(end * 2 + side + 1));
        }
        addHedge(p, e * (BOARD_HALF_DEPTH + campDepth - 0.35f));
        addFlowers(p, e * (BOARD_HALF_DEPTH + 1.4f), e * (BOARD_HALF_DEPTH + campDepth - 1.3f), uint32_t(end + 1));
    }
    // rocks along both sand strips, more of them towards the ends where the board does not hide them
    constexpr int ROCKS = 14;
    for (int i = 0; i < ROCKS; ++i) {
        const float s = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = (scatter(uint32_t(i), 11) * 2.0f - 1.0f) * (islandEnd - 1.6f);
        addRock(p, {s * (5.75f + 0.25f * scatter(uint32_t(i), 12)), SAND_TOP, z}, uint32_t(i + 20));
    }

    ff::GameObject& props = world.CreateObject("Props", &root);
    ff::Transform& t = props.transform();
    show(world, "PalmTrunks", p.trunk, lit(trunk, "PalmTrunk"), t);
    show(world, "PalmLeaves", p.leaves, lit(leaves, "PalmLeaf"), t);
    show(world, "Rocks", p.rocks, lit(rock, "Rock"), t);
    show(world, "Hedges", p.hedge, lit(hedge, "Hedge"), t);
    static constexpr const char* FLOWER_NAMES[] = {"FlowersWhite", "FlowersYellow", "FlowersPink"};
    for (size_t i = 0; i < p.flowers.size(); ++i) show(world, FLOWER_NAMES[i], p.flowers[i], lit(flowers[i], "Flower"), t);
}

}  // namespace Flankfall
