/*
 * Computes the arena's pictures pixel by pixel as rows of four-byte RGBA. Each drawing function
 * raises too small a size to a minimum, works out a colour at every pixel's centre in coordinates
 * relative to the size, and stores it through one shared writer. Nothing random enters, so equal
 * arguments give equal pictures.
 */
#include "presentation/stage/StageArt.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Flankfall {

namespace {

StageArt::Picture blank(int width, int height) {
    return {width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 0)};
}

// x and y must lie inside the picture, as they index the buffer directly. Components are clamped
// first, so 1.2 is stored as 255 instead of wrapping.
void put(StageArt::Picture& pic, int x, int y, glm::vec3 rgb, float a) {
    uint8_t* px = &pic.rgba[(size_t(y) * size_t(pic.width) + size_t(x)) * 4];
    for (int i = 0; i < 3; ++i) px[i] = uint8_t(std::lround(std::clamp(rgb[i], 0.0f, 1.0f) * 255.0f));
    px[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

glm::vec3 rgb(ff::Color c) { return {c.r, c.g, c.b}; }

}  // namespace

StageArt::Picture StageArt::HorizonGradient(int size, ff::Color water, ff::Color sky) {
    size = std::max(size, 8);
    Picture pic = blank(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 d = (glm::vec2(float(x), float(y)) + 0.5f) / float(size) - 0.5f;
            const float r = glm::length(d) * 2.0f;  // 0 centre, 1 rim
            // the water keeps its colour near the island, then gives way to the sky over the outer part
            const float t = glm::smoothstep(0.12f, 0.85f, r);
            // The corners lie beyond the rim (r up to about 1.41), where t is already 1, so they
            // are plain sky; at r = 0.485 the mix is half and half.
            put(pic, x, y, glm::mix(rgb(water), rgb(sky), t), 1.0f);
        }
    }
    return pic;
}

StageArt::Picture StageArt::Ripples(int size, ff::Color water) {
    size = std::max(size, 8);
    Picture pic = blank(size, size);
    constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            // whole periods across the tile keep it seamless
            float h = std::sin(TAU * (2.0f * u + std::sin(TAU * v) * 0.15f)) * 0.5f +
                      std::sin(TAU * (3.0f * v + 1.0f * u + std::sin(TAU * 2.0f * u) * 0.1f)) * 0.35f +
                      std::sin(TAU * (5.0f * u - 4.0f * v)) * 0.15f;
            const float crest = glm::smoothstep(0.55f, 0.95f, h);
            // The edges run downwards, so this rises from 0 at h = -0.4 to 1 at h = -0.9. The
            // three weights add up to 1, which keeps h within -1..1.
            const float trough = glm::smoothstep(-0.4f, -0.9f, h);
            glm::vec3 c = rgb(water) * (1.0f - 0.07f * trough);
            c = glm::mix(c, glm::vec3(1.0f), 0.22f * crest);
            put(pic, x, y, c, 1.0f);
        }
    }
    return pic;
}

StageArt::Picture StageArt::Cloud(int width) {
    width = std::max(width, 16);
    const int height = width / 2;
    Picture pic = blank(width, height);
    const float w = float(width), h = float(height);
    struct Puff {
        float x, y, r;
    };
    // x is a fraction of the width, y and r of the height; y and r are halved below into units of
    // the width, so the puffs come out round.
    const Puff puffs[] = {{0.3f, 0.62f, 0.2f}, {0.5f, 0.48f, 0.27f}, {0.7f, 0.6f, 0.2f}, {0.42f, 0.68f, 0.2f},
                          {0.6f, 0.7f, 0.18f}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec2 p((float(x) + 0.5f) / w, (float(y) + 0.5f) / h * 0.5f);
            float a = 0.0f;
            float shade = 0.0f;
            for (const Puff& puff : puffs) {
                const float d = glm::length(p - glm::vec2(puff.x, puff.y * 0.5f)) / (puff.r * 0.5f);
                const float m = glm::smoothstep(1.0f, 0.7f, d);
                a = std::max(a, m);
                // Light from above: a puff's top gives 1, its centre 0.5 and its bottom 0,
                // weighted by m; the largest value wins where puffs overlap.
                shade = std::max(shade, m * (0.5f + 0.5f * (puff.y * 0.5f - p.y) / (puff.r * 0.5f)));
            }
            // the flat bottom of a fair-weather cloud
            a *= glm::smoothstep(0.4f, 0.36f, p.y);
            const glm::vec3 c = glm::mix(glm::vec3(0.82f, 0.87f, 0.95f), glm::vec3(1.0f), std::clamp(shade, 0.0f, 1.0f));
            put(pic, x, y, c, a * 0.92f);
        }
    }
    return pic;
}

}  // namespace Flankfall
