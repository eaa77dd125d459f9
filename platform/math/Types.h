#pragma once
// Vector, rotation and colour types shared by every folder. Left-handed world: +x right, +y up, +z forward.

#define GLM_FORCE_LEFT_HANDED
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace ff {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Colour with alpha, each channel 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    /// From 0xRRGGBB with the given alpha.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1.0f) {
        return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
                alpha};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

/// Axis-aligned rectangle: origin (x, y) and size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ff
