#pragma once
// The few tools every picture the game draws in code is made with: signed distances in pixels (negative
// inside), their coverage with one pixel of smoothing, straight-alpha "over", and a painter that fills a
// HudArt::Picture from a shading function of the pixel's centre.

#include "presentation/hud/HudArt.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace Flankfall::PictureKit {

struct Rgba {
    glm::vec3 rgb{0.0f};
    float a = 0.0f;
};

/// `rgb` at `alpha` laid over `under`.
inline Rgba over(Rgba under, glm::vec3 rgb, float alpha) {
    const float a = alpha + under.a * (1.0f - alpha);
    if (a <= 0.0f) return {};
    return {(rgb * alpha + under.rgb * under.a * (1.0f - alpha)) / a, a};
}

/// Coverage from a signed distance in pixels, one pixel of smoothing.
inline float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

inline float roundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

inline float circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

/// A stroke from `a` to `b` with round ends, `halfWidth` wide.
inline float bar(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

/// Signed distance to a closed polygon.
inline float polygon(glm::vec2 p, std::span<const glm::vec2> v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

inline uint8_t byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// A `width` x `height` picture (at least 4 x 4), each pixel `shade(centre)`.
template <class Shade>
HudArt::Picture paint(int width, int height, Shade shade) {
    width = std::max(width, 4);
    height = std::max(height, 4);
    HudArt::Picture pic{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 0)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = shade(glm::vec2(float(x) + 0.5f, float(y) + 0.5f));
            uint8_t* px = &pic.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            for (int i = 0; i < 3; ++i) px[i] = byte(c.rgb[i]);
            px[3] = byte(c.a);
        }
    }
    return pic;
}

}  // namespace Flankfall::PictureKit
