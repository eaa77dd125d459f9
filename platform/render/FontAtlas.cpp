/*
 * Rasterises glyphs on demand into one atlas texture and caches their metrics. GetGlyph looks in
 * the map first; on a miss rasterise picks the primary or fallback face, place reserves a
 * rectangle, and the coverage goes into the CPU-side pixels, whose rows are marked dirty for
 * upload. Apart from the space, a code point neither face has goes to replacementBox. Both paths
 * share the pen and row height, and room once handed out is not taken back.
 */
#include "platform/render/FontAtlasImpl.h"

#include "platform/scene/World.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>

namespace ff {

namespace {
int unitsPerEm(const stbtt_fontinfo& info) {
    // the font's units per em, read back from the scale stb gives for one pixel per em
    const float perUnit = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    // Rounding removes the float error of the reciprocal: a scale near 1/2048 gives 2048 again.
    return perUnit > 0.0f ? int(std::lround(1.0f / perUnit)) : 2048;
}
}  // namespace

// stb_truetype keeps a pointer into the file bytes and copies nothing, so the vectors passed to
// the constructor must outlive the atlas.
struct GlFontAtlas::FontFace {
    stbtt_fontinfo info{};
    float scale = 0;
    bool Load(const std::vector<uint8_t>& file, float pixelSize) {
        if (file.empty()) return false;
        const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, file.data(), offset)) return false;
        // This fits ascent minus descent, not the em, to pixelSize.
        scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
        return true;
    }
};

GlFontAtlas::GlFontAtlas(const std::vector<uint8_t>& primary, const std::vector<uint8_t>& fallback, float pixelSize,
                         std::shared_ptr<GlTexture> texture)
    : m_pixelSize(pixelSize), m_texture(std::move(texture)) {
    m_primary = std::make_unique<FontFace>();
    if (!m_primary->Load(primary, pixelSize)) m_primary.reset();
    m_fallback = std::make_unique<FontFace>();
    if (!m_fallback->Load(fallback, pixelSize)) m_fallback.reset();
    // the fallback's em matches the primary's, so kana and kanji stand as tall as Latin capitals beside them
    // and inside the primary's line (a face whose ascent and descent make exactly one em, as Japanese ones
    // do, would otherwise be drawn a sixth larger than DejaVu's and poke above the line)
    if (m_primary && m_fallback) {
        // With 2048 units per em and an ascent-to-descent span of 2400, a size of 24 pixels gives
        // scale 0.01 and an em of 20.48 pixels, which the fallback then takes on.
        const float emPixels = m_primary->scale * float(unitsPerEm(m_primary->info));
        m_fallback->scale = stbtt_ScaleForMappingEmToPixels(&m_fallback->info, emPixels);
    }
    if (FontFace* f = m_primary ? m_primary.get() : m_fallback.get()) {
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&f->info, &asc, &desc, &gap);
        m_ascent = float(asc) * f->scale;
        // Fonts store the descent as negative below the baseline, while the interface promises a
        // positive distance.
        m_descent = -float(desc) * f->scale;
        m_lineGap = float(gap) * f->scale;
    } else {
        m_ascent = pixelSize * 0.8f;
        m_descent = pixelSize * 0.2f;
    }
}

GlFontAtlas::~GlFontAtlas() = default;

const Glyph& GlFontAtlas::GetGlyph(char32_t codePoint) {
    auto it = m_glyphs.find(codePoint);
    if (it != m_glyphs.end()) return it->second;
    // Blank results are stored too, so a glyph that found no room is not tried again.
    return m_glyphs.emplace(codePoint, rasterise(codePoint)).first->second;
}

bool GlFontAtlas::Covers(char32_t codePoint) const {
    for (const FontFace* f : {m_primary.get(), m_fallback.get()})
        if (f && stbtt_FindGlyphIndex(&f->info, int(codePoint)) != 0) return true;
    return false;
}

float GlFontAtlas::Kerning(char32_t left, char32_t right) {
    // Pairs are kerned only within the primary face, as glyph indices mean nothing across fonts.
    if (!m_primary) return 0.0f;
    const int a = stbtt_FindGlyphIndex(&m_primary->info, int(left));
    const int b = stbtt_FindGlyphIndex(&m_primary->info, int(right));
    if (a == 0 || b == 0) return 0.0f;
    return float(stbtt_GetGlyphKernAdvance(&m_primary->info, a, b)) * m_primary->scale;
}

// Fills rows from left to right, leaving one pixel between neighbours and along the border. In an
// atlas 64 pixels wide, two 30-pixel glyphs land at x 1 and 32; a third would need 94 columns, so
// it opens a new row below the tallest glyph of the last one.
bool GlFontAtlas::place(int w, int h, int& outX, int& outY) {
    const int side = m_texture->width();
    if (w + 2 > side || h + 2 > m_texture->height()) return false;
    if (m_penX + w + 1 > side) {
        m_penX = 1;
        m_penY += m_rowHeight + 1;
        m_rowHeight = 0;
    }
    if (m_penY + h + 1 > m_texture->height()) return false;
    outX = m_penX;
    outY = m_penY;
    m_penX += w + 1;
    m_rowHeight = std::max(m_rowHeight, h);
    return true;
}

Glyph GlFontAtlas::rasterise(char32_t codePoint) {
    FontFace* face = nullptr;
    int index = 0;
    for (FontFace* f : {m_primary.get(), m_fallback.get()}) {
        if (!f) continue;
        index = stbtt_FindGlyphIndex(&f->info, int(codePoint));
        // Index 0 is the font's missing-glyph entry, so the search moves on to the next face.
        if (index != 0) {
            face = f;
            break;
        }
    }
    if (!face) return codePoint == U' ' ? Glyph{{0, 0}, {0, 0}, {0, 0}, {0, 0}, m_pixelSize * 0.3f} : replacementBox();

    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face->info, index, face->scale, face->scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.uvMin = g.uvMax = g.offset = g.size = Vec2(0.0f);  // glm leaves vectors unset
    g.advance = float(advance) * face->scale;
    const int w = x1 - x0, h = y1 - y0;
    // Returning before place keeps blanks from using atlas room; the advance still moves the text
    // along.
    if (w <= 0 || h <= 0) return g;  // blank glyph (space)
    int px = 0, py = 0;
    if (!place(w, h, px, py)) {
        if (!m_fullWarned) LogWarning("font atlas is full; further glyphs are left out");
        m_fullWarned = true;
        return g;
    }
    std::vector<uint8_t> coverage(size_t(w) * size_t(h));
    stbtt_MakeGlyphBitmap(&face->info, coverage.data(), w, h, w, face->scale, face->scale, index);
    const int side = m_texture->width();
    // Only the alpha byte of each RGBA texel is written; the colour bytes stay as they were.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m_texture->pixels[(size_t(py + y) * size_t(side) + size_t(px + x)) * 4 + 3] =
                coverage[size_t(y) * size_t(w) + size_t(x)];
    m_texture->MarkDirty(py, py + h);
    const Vec2 texSize(float(m_texture->width()), float(m_texture->height()));
    g.uvMin = Vec2(float(px), float(py)) / texSize;
    g.uvMax = Vec2(float(px + w), float(py + h)) / texSize;
    // Measured from the baseline with y down, so y0 is negative for ink above it.
    g.offset = Vec2(float(x0), float(y0));
    g.size = Vec2(float(w), float(h));
    return g;
}

// Each missing code point gets a box of its own, since the cache is keyed by code point. At 32
// pixels the box is 16 wide with a 2-pixel outline; when place finds no room, only the advance is
// left.
Glyph GlFontAtlas::replacementBox() {
    const int w = std::max(3, int(m_pixelSize * 0.5f)), h = std::max(4, int(m_ascent * 0.9f));
    const int line = std::max(1, int(m_pixelSize / 16.0f));
    Glyph g;
    g.uvMin = g.uvMax = g.offset = g.size = Vec2(0.0f);  // glm leaves vectors unset
    g.advance = float(w) + m_pixelSize * 0.15f;
    int px = 0, py = 0;
    if (!place(w, h, px, py)) return g;
    const int side = m_texture->width();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < line || y < line || x >= w - line || y >= h - line;
            m_texture->pixels[(size_t(py + y) * size_t(side) + size_t(px + x)) * 4 + 3] = edge ? 255 : 0;
        }
    m_texture->MarkDirty(py, py + h);
    const Vec2 texSize(float(m_texture->width()), float(m_texture->height()));
    g.uvMin = Vec2(float(px), float(py)) / texSize;
    g.uvMax = Vec2(float(px + w), float(py + h)) / texSize;
    g.offset = Vec2(m_pixelSize * 0.07f, -float(h));
    g.size = Vec2(float(w), float(h));
    return g;
}

}  // namespace ff
