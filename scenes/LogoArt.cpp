/*
 * Draws both pictures pixel by pixel on the CPU from signed distances. Each pixel centre is
 * measured against the shapes, coverage turns the distance into an alpha with a one-pixel edge,
 * over stacks the layers from the shadow upward, and put rounds the result into bytes. Sizes are
 * fractions of the emblem's side or of the cap height, so the shapes scale with the requested
 * size. Nothing is kept between calls.
 */
#include "scenes/LogoArt.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace Logo {

namespace {

using glm::vec2;
using glm::vec3;

constexpr vec3 BLUE{0x2F / 255.0f, 0x7B / 255.0f, 0xFF / 255.0f};
constexpr vec3 RED{0xFF / 255.0f, 0x4A / 255.0f, 0x4A / 255.0f};
constexpr vec3 NEUTRAL{0xD8 / 255.0f, 0xD2 / 255.0f, 0xC4 / 255.0f};
constexpr vec3 INK{0x14 / 255.0f, 0x1B / 255.0f, 0x2D / 255.0f};
constexpr vec3 WHITE{1.0f, 1.0f, 1.0f};

struct Rgba {
    vec3 rgb{0.0f};
    float a = 0.0f;
};

// paints `top` over `under` (straight alpha)
Rgba over(Rgba under, vec3 rgb, float alpha) {
    // Two half-opaque layers give 0.5 + 0.5 * 0.5 = 0.75, with the new colour weighing 0.5 / 0.75,
    // two thirds. Colours stay unmultiplied, hence the division by a, and the zero check has to
    // come before it.
    const float a = alpha + under.a * (1.0f - alpha);
    if (a <= 0.0f) return {};
    return {(rgb * alpha + under.rgb * under.a * (1.0f - alpha)) / a, a};
}

// coverage of a shape from its signed distance in pixels (negative inside), one pixel of smoothing
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Signed distance to a box centred on the origin. The box is shrunk by radius and the distance is
// then reduced by the same amount, which rounds the corners; the min term supplies the negative
// distance inside.
float roundBox(vec2 p, vec2 halfSize, float radius) {
    const vec2 q = glm::abs(p) - halfSize + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(vec2 p, vec2 a, vec2 b) {
    const vec2 pa = p - a;
    const vec2 ba = b - a;
    // Clamping h to 0..1 stops the nearest point at the ends, which gives strokes their round
    // caps. a and b must differ, or the divisor is zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

void put(Picture& pic, int x, int y, Rgba c) {
    uint8_t* px = &pic.rgba[(size_t(y) * size_t(pic.width) + size_t(x)) * 4];
    px[0] = uint8_t(std::lround(std::clamp(c.rgb.r, 0.0f, 1.0f) * 255.0f));
    px[1] = uint8_t(std::lround(std::clamp(c.rgb.g, 0.0f, 1.0f) * 255.0f));
    px[2] = uint8_t(std::lround(std::clamp(c.rgb.b, 0.0f, 1.0f) * 255.0f));
    px[3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
}

// --- lettering: each letter is a few strokes in a box one unit high, y down -------------------------
struct Stroke {
    vec2 a, b;
};
struct Letter {
    float width;
    // Strokes in use. L pads the array with an empty third stroke, whose equal ends segment could
    // not measure, so loops stop at count.
    int count;
    std::array<Stroke, 3> strokes;
};

constexpr float STROKE_RADIUS = 0.13f;  // half the stroke width, in cap heights
constexpr float LETTER_GAP = 0.16f;

constexpr Letter F{0.56f, 3, {{{{0, 0}, {0, 1}}, {{0, 0}, {0.56f, 0}}, {{0, 0.47f}, {0.46f, 0.47f}}}}};
constexpr Letter L{0.54f, 2, {{{{0, 0}, {0, 1}}, {{0, 1}, {0.54f, 1}}, {}}}};
constexpr Letter A{0.74f, 3, {{{{0, 1}, {0.37f, 0}}, {{0.37f, 0}, {0.74f, 1}}, {{0.17f, 0.64f}, {0.57f, 0.64f}}}}};
constexpr Letter N{0.64f, 3, {{{{0, 1}, {0, 0}}, {{0, 0}, {0.64f, 1}}, {{0.64f, 1}, {0.64f, 0}}}}};
constexpr Letter K{0.6f, 3, {{{{0, 0}, {0, 1}}, {{0.58f, 0}, {0.02f, 0.56f}}, {{0.2f, 0.38f}, {0.6f, 1}}}}};
constexpr std::array<const Letter*, 9> WORD{&F, &L, &A, &N, &K, &F, &A, &L, &L};

float wordWidthInCaps() {
    float w = 0.0f;
    // Widths run between stroke centre lines, so half a stroke is added on both sides. The nine
    // letters come to 5.46 + 9 * 0.42 = 9.24, and dropping the last gap leaves 9.08.
    for (const Letter* l : WORD) w += l->width + 2.0f * STROKE_RADIUS + LETTER_GAP;
    return w - LETTER_GAP;
}

}  // namespace

Picture::Pixel Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Picture LogoArt::Emblem(int size) {
    size = std::max(size, 16);
    Picture pic{size, size, std::vector<uint8_t>(size_t(size) * size_t(size) * 4, 0)};
    const float s = float(size);
    const vec2 centre(s * 0.5f);
    // the badge is a board of 3 x 3 tiles turned 45 degrees, so it reads as a diamond
    const float half = s * 0.5f / std::sqrt(2.0f) * 0.94f;
    const float border = s * 0.035f;
    const float tile = (2.0f * (half - border * 2.0f)) / 3.0f;
    const float gap = s * 0.018f;
    // The diamond's tips lie at most 0.47 of the side from the centre (0.5 * 0.94), so a shadow
    // 0.03 lower still ends within the picture.
    const vec2 shadowOffset(0.0f, s * 0.03f);
    // the board's cells: two Blue corners flank the centre, which has just turned Blue; Red holds the rest
    constexpr int cells[3][3] = {{0, 1, 1}, {2, 0, 1}, {0, 2, 1}};
    const float c = std::cos(glm::radians(45.0f));
    auto toBoard = [&](vec2 p) {
        // A pure turn keeps lengths, so distances on the board are still in pixels. A point
        // straight above the centre, (0, -100), becomes about (-70.7, -70.7), which makes row 0,
        // column 0 the top tip of the diamond.
        const vec2 d = p - centre;
        return vec2(d.x * c + d.y * c, -d.x * c + d.y * c);
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const vec2 q = toBoard(p);
            const vec2 qs = toBoard(p - shadowOffset);
            Rgba out;
            out = over(out, INK, 0.35f * coverage(roundBox(qs, vec2(half), s * 0.06f)));
            out = over(out, INK, coverage(roundBox(q, vec2(half), s * 0.06f)));
            out = over(out, WHITE, coverage(roundBox(q, vec2(half - border), s * 0.05f)));
            const vec2 local = q + vec2(half - border * 2.0f);
            // Pixels beyond the tile field take the nearest cell. Testing a single tile per pixel
            // is enough because the gaps keep neighbouring tiles apart.
            const int cx = std::clamp(int(local.x / tile), 0, 2);
            const int cy = std::clamp(int(local.y / tile), 0, 2);
            const vec2 cellCentre = vec2(float(cx) + 0.5f, float(cy) + 0.5f) * tile - vec2(half - border * 2.0f);
            const int kind = cells[cy][cx];
            const vec3 colour = kind == 0 ? BLUE : kind == 1 ? RED : NEUTRAL;
            const float d = roundBox(q - cellCentre, vec2(tile * 0.5f - gap), tile * 0.16f);
            out = over(out, colour * 0.72f, coverage(d));
            // the bevel: the top face sits a little up and in, over its darker edge
            const float top = roundBox(q - cellCentre + vec2(tile * 0.035f), vec2(tile * 0.5f - gap * 2.2f), tile * 0.12f);
            out = over(out, colour, coverage(top));
            // a soft highlight on each tile's upper-left
            const float shine = glm::length(q - cellCentre + vec2(tile * 0.2f)) - tile * 0.12f;
            out = over(out, WHITE, 0.28f * coverage(shine) * coverage(top));
            put(pic, x, y, out);
        }
    }
    return pic;
}

Picture LogoArt::Wordmark(int width) {
    width = std::max(width, 64);
    const float wordCaps = wordWidthInCaps();
    const float outlineCaps = 0.07f;
    const float shadowCaps = 0.09f;
    const float marginCaps = STROKE_RADIUS + outlineCaps + shadowCaps + 0.05f;
    // For a width of 1024 this is 1024 / (9.08 + 0.68), about 104.9 pixels, and the height becomes
    // ceil(104.9 * 1.68) = 177.
    const float cap = float(width) / (wordCaps + 2.0f * marginCaps);  // pixels per cap height
    const int height = int(std::ceil(cap * (1.0f + 2.0f * marginCaps)));
    Picture pic{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 0)};

    // every stroke of the word in pixel space, with the letter's box for a cheap rejection
    struct PlacedStroke {
        vec2 a, b;
    };
    std::vector<PlacedStroke> strokes;
    float pen = marginCaps + STROKE_RADIUS;
    for (const Letter* l : WORD) {
        for (int i = 0; i < l->count; ++i) {
            const vec2 a = (l->strokes[size_t(i)].a + vec2(pen, marginCaps)) * cap;
            const vec2 b = (l->strokes[size_t(i)].b + vec2(pen, marginCaps)) * cap;
            strokes.push_back({a, b});
        }
        pen += l->width + 2.0f * STROKE_RADIUS + LETTER_GAP;
    }
    const float radius = STROKE_RADIUS * cap;
    const float outline = outlineCaps * cap;
    const vec2 shadowOffset(shadowCaps * cap * 0.5f, shadowCaps * cap);
    const float reach = radius + outline + 2.0f;
    auto field = [&](vec2 p) {
        float d = 1e9f;
        for (const PlacedStroke& s : strokes) {
            const vec2 lo = glm::min(s.a, s.b) - reach;
            const vec2 hi = glm::max(s.a, s.b) + reach;
            // Beyond reach a stroke adds no coverage, not even to the outline, so skipping it
            // changes no pixel. With every stroke skipped d stays at 1e9 and all layers come out
            // clear.
            if (p.x < lo.x || p.y < lo.y || p.x > hi.x || p.y > hi.y) continue;
            d = std::min(d, segment(p, s.a, s.b));
        }
        return d;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float d = field(p);
            const float ds = field(p - shadowOffset);
            Rgba out;
            out = over(out, INK, 0.4f * coverage(ds - radius - outline));
            out = over(out, INK, coverage(d - radius - outline));
            // white letters warming to the neutral tile colour toward their foot
            const float fall = std::clamp((p.y / cap - marginCaps) * 0.9f, 0.0f, 1.0f);
            // On the letters' base line fall is 0.9, so the mix is 0.9 * 0.55, about half neutral.
            out = over(out, glm::mix(WHITE, NEUTRAL, fall * 0.55f), coverage(d - radius));
            put(pic, x, y, out);
        }
    }
    return pic;
}

}  // namespace Logo
