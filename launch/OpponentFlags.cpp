/*
 * Turns a flag entry from the opponents' data into a picture. ReadFlagDesc starts from a default
 * FlagDesc and overwrites only what it can parse, so bad data still leaves a drawable flag.
 * PaintFlag samples that description point by point: emblemCovers is asked first, and fieldColor
 * answers where the emblem does not reach. DrawFlag hands the finished bytes to the renderer as a
 * texture.
 */
#include "launch/OpponentFlags.h"

#include "framework/SceneData.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

namespace Flankfall {

namespace {

constexpr std::array<std::pair<std::string_view, FlagField>, 6> FIELD_NAMES = {{
    {"plain", FlagField::Plain},
    {"horizontal", FlagField::Horizontal},
    {"vertical", FlagField::Vertical},
    {"diagonal", FlagField::Diagonal},
    {"cross", FlagField::Cross},
    {"quartered", FlagField::Quartered},
}};

constexpr std::array<std::pair<std::string_view, FlagEmblem>, 6> EMBLEM_NAMES = {{
    {"none", FlagEmblem::None},
    {"disc", FlagEmblem::Disc},
    {"ring", FlagEmblem::Ring},
    {"star", FlagEmblem::Star},
    {"diamond", FlagEmblem::Diamond},
    {"chevron", FlagEmblem::Chevron},
}};

constexpr ff::Color BORDER_COLOR{0.12f, 0.12f, 0.16f, 1.0f};
constexpr float PI = 3.14159265f;
constexpr size_t MAX_FLAG_COLOURS = 16;  // stripes and quarters: a flag shows a handful

// Linear search by exact, case-sensitive name. On a miss `out` is left untouched, and ReadFlagDesc
// relies on that to keep the default already in its description.
template <class T, size_t N>
bool lookUp(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name, T& out) {
    for (const auto& [key, value] : table) {
        if (key == name) {
            out = value;
            return true;
        }
    }
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts exactly '#' and six hex digits in either case. Each digit moves the sum up one hex
// place, so "#FF4A4A" gives 0xFF4A4A. `out` is written only on success, which lets a caller's
// default survive a bad string.
bool parseHex(std::string_view s, ff::Color& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const int d = hexDigit(s[i]);
        if (d < 0) return false;
        rgb = rgb * 16 + uint32_t(d);
    }
    out = ff::Color::FromHex(rgb);
    return true;
}

// Point inside a five-pointed star of outer radius r centred on the origin, one point straight up
// (y grows down in the picture, so "up" is negative y).
bool insideStar(float x, float y, float r) {
    // Ten corners 36 degrees apart, the even ones on the outer radius and the odd ones at 0.4 of
    // it; starting at -90 degrees puts corner 0 at the top.
    std::array<ff::Vec2, 10> corner;
    for (int i = 0; i < 10; ++i) {
        const float a = -PI / 2.0f + float(i) * PI / 5.0f;
        const float radius = i % 2 == 0 ? r : r * 0.4f;
        corner[size_t(i)] = {radius * std::cos(a), radius * std::sin(a)};
    }
    bool inside = false;
    // Even-odd test: each edge crossed by a ray from the point towards positive x flips the
    // result. `j` trails `i` and starts at the last corner, which closes the outline.
    for (size_t i = 0, j = corner.size() - 1; i < corner.size(); j = i++) {
        const ff::Vec2 a = corner[i], b = corner[j];
        // The first half holds only when the edge's ends lie on different sides of y, so b.y - a.y
        // is not zero when the division runs.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Needs at least one colour, or the remainder is taken by zero; PaintFlag fills an empty list
// first. With two colours, index 3 gives colour 1.
const ff::Color& colorAt(const FlagDesc& desc, size_t index) { return desc.colors[index % desc.colors.size()]; }

// The field's colour at (u, v), both 0..1 from the top-left.
ff::Color fieldColor(const FlagDesc& desc, float u, float v) {
    const size_t count = desc.colors.size();
    switch (desc.field) {
        case FlagField::Plain:
            return colorAt(desc, 0);
        case FlagField::Horizontal:
            // The cap keeps v = 1 in the last stripe instead of letting colorAt wrap it to the
            // first. With three colours, v = 0.5 gives 1.5, so stripe 1.
            return colorAt(desc, std::min(count - 1, size_t(v * float(count))));
        case FlagField::Vertical:
            return colorAt(desc, std::min(count - 1, size_t(u * float(count))));
        case FlagField::Diagonal:
            return colorAt(desc, u + v < 1.0f ? 0 : 1);
        case FlagField::Cross: {
            // an off-centre cross, towards the hoist, as on a pennant
            const bool bar = std::abs(v - 0.5f) < 0.1f || std::abs(u - 0.36f) < 0.07f;
            return colorAt(desc, bar ? 1 : 0);
        }
        case FlagField::Quartered: {
            // Numbering clockwise makes two colours a checker: quarters 0 and 2 get the first, 1
            // and 3 the second.
            const size_t q = u < 0.5f ? (v < 0.5f ? 0 : 3) : (v < 0.5f ? 1 : 2);
            return colorAt(desc, q);
        }
    }
    return colorAt(desc, 0);
}

// Whether the emblem covers (x, y), measured in flag heights from the flag's centre.
bool emblemCovers(FlagEmblem emblem, float x, float y, float aspect) {
    switch (emblem) {
        case FlagEmblem::None:
            return false;
        case FlagEmblem::Disc:
            return x * x + y * y < 0.25f * 0.25f;
        case FlagEmblem::Ring: {
            const float d2 = x * x + y * y;
            return d2 < 0.28f * 0.28f && d2 > 0.18f * 0.18f;
        }
        case FlagEmblem::Star:
            return insideStar(x, y, 0.3f);
        case FlagEmblem::Diamond:
            return std::abs(x) / 0.42f + std::abs(y) / 0.3f < 1.0f;
        case FlagEmblem::Chevron: {
            // a triangle from the hoist reaching 40% into the flag
            const float fromHoist = x + aspect * 0.5f;
            // At mid-height the edge lies 0.4 * aspect from the hoist, 0.6 flag heights at 3:2,
            // and it shrinks to nothing at y = -0.5 and 0.5.
            return fromHoist < 0.4f * aspect * (1.0f - std::abs(y) * 2.0f);
        }
    }
    return false;
}

}  // namespace

FlagDesc ReadFlagDesc(const BaseSystem::SceneData& data) {
    FlagDesc desc;
    std::string name;
    if (data.ReadOptional("field", name) && !lookUp(FIELD_NAMES, name, desc.field)) {
        ff::LogWarning(data.where() + ".field: unknown field \"" + name + "\"; using horizontal stripes");
    }
    std::vector<std::string> colors;
    if (data.ReadOptional("colors", colors, MAX_FLAG_COLOURS)) {
        std::vector<ff::Color> parsed;
        for (const std::string& text : colors) {
            ff::Color c;
            if (parseHex(text, c)) {
                // A bad entry leaves no gap: the colours after it move up one place, so they land
                // in other stripes or quarters.
                parsed.push_back(c);
            } else {
                ff::LogWarning(data.where() + ".colors: \"" + text + "\" is not a #RRGGBB colour; skipped");
            }
        }
        // Replacing the list only when something parsed keeps desc.colors from becoming empty.
        if (!parsed.empty()) {
            desc.colors = std::move(parsed);
        } else {
            ff::LogWarning(data.where() + ".colors: no usable colour; using the default colours");
        }
    }
    if (data.ReadOptional("emblem", name) && !lookUp(EMBLEM_NAMES, name, desc.emblem)) {
        ff::LogWarning(data.where() + ".emblem: unknown emblem \"" + name + "\"; drawing none");
    }
    std::string emblemColor;
    if (data.ReadOptional("emblemColor", emblemColor) && !parseHex(emblemColor, desc.emblemColor)) {
        ff::LogWarning(data.where() + ".emblemColor: \"" + emblemColor + "\" is not a #RRGGBB colour");
    }
    return desc;
}

std::vector<uint8_t> PaintFlag(const FlagDesc& desc, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    FlagDesc safe = desc;
    if (safe.colors.empty()) safe.colors = FlagDesc{}.colors;
    const float aspect = float(width) / float(height);
    constexpr int SUB = 4;  // subsamples per axis, for smooth emblem edges
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0;
            // Border pixels skip the sampling and the fold, so a picture two pixels or less along
            // either side is all border.
            const bool border = px == 0 || py == 0 || px == width - 1 || py == height - 1;
            for (int sy = 0; sy < SUB && !border; ++sy) {
                for (int sx = 0; sx < SUB; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid inside the pixel, at offsets
                    // 0.125, 0.375, 0.625 and 0.875.
                    const float u = (float(px) + (float(sx) + 0.5f) / SUB) / float(width);
                    const float v = (float(py) + (float(sy) + 0.5f) / SUB) / float(height);
                    // One unit is the flag's height on both axes; without the aspect factor a disc
                    // would be stretched into an ellipse on a 3:2 flag.
                    const float ex = (u - 0.5f) * aspect, ey = v - 0.5f;
                    const ff::Color c = emblemCovers(safe.emblem, ex, ey, aspect) ? safe.emblemColor
                                                                                 : fieldColor(safe, u, v);
                    r += c.r, g += c.g, b += c.b;
                }
            }
            ff::Color out = BORDER_COLOR;
            if (!border) {
                // a soft fold across the cloth, so the flag reads as fabric rather than a swatch
                const float u = (float(px) + 0.5f) / float(width);
                // The shade swings between 0.86 and 1.0 over one and a half waves, so it only ever
                // darkens the cloth.
                const float shade = 0.93f + 0.07f * std::sin(u * 2.0f * PI * 1.5f + 0.6f);
                constexpr float n = SUB * SUB;
                out = {r / n * shade, g / n * shade, b / n * shade, 1.0f};
            }
            uint8_t* p = &pixels[(size_t(py) * size_t(width) + size_t(px)) * 4];
            p[0] = uint8_t(std::lround(std::clamp(out.r, 0.0f, 1.0f) * 255.0f));
            p[1] = uint8_t(std::lround(std::clamp(out.g, 0.0f, 1.0f) * 255.0f));
            p[2] = uint8_t(std::lround(std::clamp(out.b, 0.0f, 1.0f) * 255.0f));
            p[3] = 255;
        }
    }
    return pixels;
}

std::shared_ptr<ff::Texture> DrawFlag(ff::World& world, const FlagDesc& desc) {
    ff::Draw2D* draw = world.Get<ff::Draw2D>();
    if (!draw) return nullptr;
    // Painted at the default size, which must match the size given to CreateTexture: 96 x 64
    // pixels, 24576 bytes.
    const std::vector<uint8_t> pixels = PaintFlag(desc);
    return draw->CreateTexture(FLAG_WIDTH, FLAG_HEIGHT, std::span<const uint8_t>(pixels));
}

}  // namespace Flankfall
