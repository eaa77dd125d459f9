/*
 * Paints the HUD's pictures pixel by pixel on the CPU. Each picture gives `paint` a function that
 * takes a point `p` in pixels, y down, measures signed distances to shapes (smaller means further
 * inside), turns them into coverage with `cover` and lays colours over one another from back to
 * front. Subtracting from a distance grows a shape and adding to it shrinks it, which is how the
 * outlines, rims and fills share one outline. The two banners end in the same ribbon, and a
 * finished picture becomes a texture only when it goes through `Upload`.
 */
#include "presentation/hud/HudArt.h"

#include "presentation/hud/PictureKit.h"

#include "platform/render/Draw2D.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>

namespace Flankfall {

namespace {

using glm::vec2;
using glm::vec3;
using namespace PictureKit;

constexpr vec3 GOLD{1.0f, 0.78f, 0.24f};
constexpr vec3 INK{0.08f, 0.1f, 0.18f};
constexpr vec3 WHITE{1.0f, 1.0f, 1.0f};
// The banners use these fixed team colours, so a change to the palette reaches the score boxes,
// whose fill is passed in, but not the ribbons.
constexpr vec3 BLUE{0x2F / 255.0f, 0x7B / 255.0f, 0xFF / 255.0f};
constexpr vec3 RED{1.0f, 0x4A / 255.0f, 0x4A / 255.0f};
constexpr vec3 STEEL{0.86f, 0.89f, 0.93f};
constexpr vec3 WOOD{0.55f, 0.33f, 0.16f};

// Ten corners, 36 degrees apart, alternate between the outer radius and 0.45 of it. The first
// angle is -90 degrees, which points up because y runs down.
struct Star {
    std::array<vec2, 10> points;
    Star(vec2 centre, float outer) {
        for (int k = 0; k < 10; ++k) {
            const float angle = -1.5707963f + float(k) * 0.6283185f;
            const float r = k % 2 == 0 ? outer : outer * 0.45f;
            points[size_t(k)] = centre + vec2(std::cos(angle), std::sin(angle)) * r;
        }
    }
    float distance(vec2 p) const { return polygon(p, points); }
};

// Drops the alpha: `Plate` multiplies it in by itself, while `Box` ignores it and paints an opaque
// fill.
vec3 rgbOf(ff::Color c) { return {c.r, c.g, c.b}; }

// The ribbon both banners share: a band with folded tails, in `colour`, with a dark outline.
Rgba ribbon(Rgba out, vec2 p, float w, float h, vec3 colour) {
    // The title in the HUD template is placed with the same 0.66, so the two must change together.
    // On a 620 x 310 banner the band's middle is 204.6 down, and the title is 49.6 below the
    // centre at 155.
    const float bandY = h * 0.66f;
    const float bandHalfH = h * 0.17f;
    const float outline = w * 0.012f;
    // The tails go first so that the band hides their inner ends: a tail starts 0.36 w from the
    // middle and the band reaches 0.4 w. The third corner, pulled in to 0.08 w, cuts the notch.
    for (float side : {-1.0f, 1.0f}) {
        const float cx = w * 0.5f + side * w * 0.36f;
        const vec2 tail[] = {{cx, bandY - bandHalfH * 0.5f},
                             {cx + side * w * 0.13f, bandY - bandHalfH * 0.5f},
                             {cx + side * w * 0.08f, bandY + bandHalfH * 0.55f},
                             {cx + side * w * 0.13f, bandY + bandHalfH * 1.6f},
                             {cx, bandY + bandHalfH * 1.6f}};
        const float d = polygon(p, tail);
        out = over(out, INK, cover(d - outline));
        out = over(out, colour * 0.7f, cover(d));
    }
    const float band = roundBox(p, {w * 0.5f, bandY}, {w * 0.4f, bandHalfH}, h * 0.04f);
    out = over(out, INK, 0.35f * cover(roundBox(p, {w * 0.5f, bandY + h * 0.03f}, {w * 0.4f, bandHalfH}, h * 0.04f)));
    out = over(out, INK, cover(band - outline));
    // 1 at the band's top edge, 0 at its middle and -1 at its bottom; the max below keeps the
    // lightening to the upper half.
    const float shine = std::clamp((bandY - p.y) / bandHalfH, -1.0f, 1.0f);
    out = over(out, glm::mix(colour, WHITE, 0.18f * std::max(shine, 0.0f)), cover(band));
    out = over(out, WHITE, 0.22f * cover(roundBox(p, {w * 0.5f, bandY - bandHalfH * 0.62f},
                                                  {w * 0.37f, bandHalfH * 0.12f}, bandHalfH * 0.12f)));
    return out;
}

}  // namespace

ff::Color HudArt::Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // The widening to size_t comes before the multiplication, so a large picture can't overflow
    // int. In a 256-wide picture, pixel (3, 2) starts at byte (2 * 256 + 3) * 4 = 2060.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
}

HudArt::Picture HudArt::Box(int width, int height, ff::Color fill, float radius) {
    const vec3 colour = rgbOf(fill);
    const float w = float(width), h = float(height);
    // The box gives up this strip at the bottom to its shadow. At a height of 232 the shadow is
    // 16.24, the box ends at 214.76 and its shadow at 231, still inside the picture.
    const float shadow = h * 0.07f, rim = std::max(2.0f, h * 0.045f);
    const vec2 centre(w * 0.5f, (h - shadow) * 0.5f);
    const vec2 half(w * 0.5f - 1.0f, (h - shadow) * 0.5f - 1.0f);
    return paint(width, height, [&](vec2 p) {
        Rgba out;
        out = over(out, INK, 0.35f * cover(roundBox(p, centre + vec2(0, shadow), half, radius)));
        out = over(out, WHITE, cover(roundBox(p, centre, half, radius)));
        // The white shape stays visible as a rim around this smaller one. Taking the rim off the
        // radius too keeps both curves concentric, and the floor of 1 covers a radius smaller than
        // the rim.
        const float inner = roundBox(p, centre, half - rim, std::max(1.0f, radius - rim));
        const float t = std::clamp(p.y / h, 0.0f, 1.0f);
        out = over(out, glm::mix(glm::mix(colour, WHITE, 0.15f), colour * 0.82f, t), cover(inner));
        out = over(out, WHITE, 0.18f * cover(roundBox(p, {w * 0.5f, centre.y - half.y * 0.55f},
                                                      {half.x - rim * 2.5f, half.y * 0.22f}, half.y * 0.2f)));
        return out;
    });
}

HudArt::Picture HudArt::Plate(int width, int height, ff::Color fill, ff::Color rim, float radius) {
    const float w = float(width), h = float(height);
    const float edge = std::max(2.0f, h * 0.06f);
    return paint(width, height, [&](vec2 p) {
        Rgba out;
        const float d = roundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - 1.0f, h * 0.5f - 1.0f}, radius);
        // The rim colour runs under the whole plate, so a fill with alpha below 1 lets it show
        // through. With a rim alpha of 0 only the fill remains, smaller by `edge` on each side.
        out = over(out, rgbOf(rim), rim.a * cover(d));
        out = over(out, rgbOf(fill), fill.a * cover(d + edge));
        return out;
    });
}

HudArt::Picture HudArt::WinBanner(int width) {
    const int height = std::max(8, width / 2);
    const float w = float(width), h = float(height);
    const float outline = w * 0.012f;
    const float base = h * 0.46f;   // the crown's foot
    const float top = h * 0.06f;    // the peaks
    const float cw = w * 0.17f;     // half the crown's width
    // The order matters: entries 1, 3 and 5 are the peaks, and `tips` picks them by index.
    const vec2 crown[] = {{w * 0.5f - cw, base},          {w * 0.5f - cw * 1.1f, top + h * 0.08f},
                          {w * 0.5f - cw * 0.5f, base - h * 0.16f}, {w * 0.5f, top},
                          {w * 0.5f + cw * 0.5f, base - h * 0.16f}, {w * 0.5f + cw * 1.1f, top + h * 0.08f},
                          {w * 0.5f + cw, base}};
    const vec2 tips[] = {crown[1], crown[3], crown[5]};
    const Star stars[] = {Star({w * 0.19f, h * 0.27f}, h * 0.11f), Star({w * 0.81f, h * 0.27f}, h * 0.11f)};
    return paint(width, height, [&](vec2 p) {
        Rgba out;
        for (const Star& s : stars) {
            const float d = s.distance(p);
            out = over(out, INK, cover(d - outline));
            out = over(out, GOLD, cover(d));
        }
        float d = polygon(p, crown);
        // Taking the smallest distance merges the balls with the crown, so one dark outline runs
        // round both with no line between them.
        for (const vec2& tip : tips) d = std::min(d, circle(p, tip, h * 0.04f));
        out = over(out, INK, cover(d - outline));
        const float t = std::clamp((p.y - top) / (base - top), 0.0f, 1.0f);
        out = over(out, glm::mix(glm::mix(GOLD, WHITE, 0.35f), GOLD * 0.85f, t), cover(d));
        out = over(out, RED, cover(circle(p, {w * 0.5f, base - h * 0.08f}, h * 0.035f)));
        return ribbon(out, p, w, h, BLUE);
    });
}

HudArt::Picture HudArt::LoseBanner(int width) {
    const int height = std::max(8, width / 2);
    const float w = float(width), h = float(height);
    const float outline = w * 0.012f;
    return paint(width, height, [&](vec2 p) {
        Rgba out;
        // two swords crossed behind the ribbon, points up
        for (float side : {-1.0f, 1.0f}) {
            // Each sword leans across the middle: at 620 wide, side 1 has its hilt at x = 403 and
            // its point at 229.4. The second sword, outline included, is drawn over the first.
            const vec2 hilt(w * 0.5f + side * w * 0.15f, h * 0.5f);
            const vec2 point(w * 0.5f - side * w * 0.13f, h * 0.05f);
            const vec2 dir = glm::normalize(point - hilt);
            const vec2 across(-dir.y, dir.x);
            const vec2 guard = hilt + dir * h * 0.07f;
            const float blade = bar(p, guard, point, h * 0.035f);
            const float cross = bar(p, guard - across * h * 0.08f, guard + across * h * 0.08f, h * 0.025f);
            const float grip = bar(p, hilt - dir * h * 0.02f, guard, h * 0.025f);
            out = over(out, INK, cover(std::min({blade, cross, grip}) - outline));
            out = over(out, STEEL, cover(blade));
            out = over(out, WHITE, 0.5f * cover(bar(p, guard, point, h * 0.01f)));
            out = over(out, WOOD, cover(std::min(cross, grip)));
        }
        return ribbon(out, p, w, h, RED);
    });
}

HudArt::Picture HudArt::Heart(int size) {
    const float s = float(std::max(size, 8));
    return paint(int(s), int(s), [&](vec2 p) {
        const vec2 q = (p - vec2(s * 0.5f, s * 0.55f)) / (s * 0.42f);
        // the classic implicit heart, made roughly distance-like by its gradient scale
        const float x = q.x, y = -q.y;
        // Negative inside the heart: -1 at its centre, which makes d = -0.18 s. The base is
        // negative there, so the exponent has to stay a whole number or pow returns NaN.
        const float f = std::pow(x * x + y * y - 1.0f, 3.0f) - x * x * y * y * y;
        const float d = f * s * 0.18f;
        Rgba out;
        out = over(out, WHITE, cover(d - s * 0.05f));
        out = over(out, vec3(1.0f, 0.35f, 0.55f), cover(d));
        out = over(out, WHITE, 0.55f * cover(circle(p, {s * 0.36f, s * 0.38f}, s * 0.07f)));
        return out;
    });
}

// An empty picture gives a null texture instead of reaching the renderer, so callers must accept
// null.
std::shared_ptr<ff::Texture> HudArt::Upload(ff::Draw2D& draw, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    return draw.CreateTexture(picture.width, picture.height, picture.rgba);
}

}  // namespace Flankfall
