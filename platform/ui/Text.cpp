#include "platform/ui/Text.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {
// an atlas per pixel size is kept by the renderer; bounding the sizes bounds its memory
constexpr float MIN_ATLAS_PIXELS = 6.0f;
constexpr float MAX_ATLAS_PIXELS = 320.0f;
constexpr float SCALED_SIZE_STEP = 1.25f;
}  // namespace

Text::Text() {
    m_text.reserve(TEXT_ROOM);
    m_codePoints.reserve(TEXT_ROOM);
}

void Text::SetText(std::string_view text) {
    if (text == m_text) return;
    if (text.size() > m_text.capacity()) m_text.reserve(text.size() * 2);
    // a code point takes at least a byte
    if (text.size() > m_codePoints.capacity()) m_codePoints.reserve(text.size() * 2);
    m_text.assign(text);
    DecodeUtf8(m_text, m_codePoints);
    SetVerticesDirty();
}

void Text::SetFontSize(int size) {
    size = std::clamp(size, 0, MAX_FONT_SIZE);
    if (size == m_fontSize) return;
    m_fontSize = size;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == m_alignment) return;
    m_alignment = a;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float s) {
    if (s == m_lineSpacing) return;
    m_lineSpacing = s;
    SetVerticesDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrap w) {
    if (w == m_horizontal) return;
    m_horizontal = w;
    SetVerticesDirty();
}

void Text::SetVerticalOverflow(VerticalWrap w) {
    if (w == m_vertical) return;
    m_vertical = w;
    SetVerticesDirty();
}

void Text::SetResizeTextForBestFit(bool on) {
    if (on == m_bestFit) return;
    m_bestFit = on;
    SetVerticesDirty();
}

void Text::SetBestFitRange(int minSize, int maxSize) {
    minSize = std::clamp(minSize, 1, MAX_FONT_SIZE);
    maxSize = std::clamp(maxSize, minSize, MAX_FONT_SIZE);
    m_bestFitMin = minSize;
    m_bestFitMax = maxSize;
    SetVerticesDirty();
}

Texture& Text::mainTexture(Draw2D& draw) {
    if (m_atlasPixels > 0.0f) return draw.Font(m_atlasPixels).texture();
    return draw.whiteTexture();
}

float Text::AtlasPixelSize(float drawnPixels, bool scaledElement) {
    if (!scaledElement) return std::clamp(std::round(drawnPixels), MIN_ATLAS_PIXELS, MAX_ATLAS_PIXELS);
    // an element under its own scale (a growing or shrinking label) would otherwise ask for a new atlas every
    // frame of its animation: take the next size up on a coarse ladder and shrink the quads to fit
    float size = MIN_ATLAS_PIXELS;
    while (size < drawnPixels && size < MAX_ATLAS_PIXELS) size = std::round(size * SCALED_SIZE_STEP);
    return std::min(size, MAX_ATLAS_PIXELS);
}

int Text::chooseBestFit(Draw2D& draw, const TextSettings& settings, float pixelsPerUnit, bool scaledElement) {
    const float measurePixels = AtlasPixelSize(float(m_bestFitMax) * pixelsPerUnit, scaledElement);
    FontAtlas& font = draw.Font(measurePixels);
    // glyph metrics scale with the size closely enough to measure every candidate with one atlas
    auto fits = [&](int size) {
        m_layout.Build(m_codePoints, font, settings, float(size) * pixelsPerUnit / measurePixels, false);
        return m_layout.fits();
    };
    // bisection over [min, max]: the midpoint is taken from the gap, so no sum can overflow, and the range
    // halves every pass (at most a dozen passes for the largest range)
    int lo = m_bestFitMin, hi = m_bestFitMax;
    if (!fits(lo)) return lo;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

bool Text::ContentChanged(Draw2D& draw, const RectFrame&) {
    if (m_atlasPixels <= 0.0f) return false;
    FontAtlas& font = draw.Font(m_atlasPixels);
    const Texture& tex = font.texture();
    return &font != m_atlas || &tex != m_atlasTexture || tex.width() != m_atlasWidth || tex.height() != m_atlasHeight;
}

void Text::Populate(Draw2D& draw, const RectFrame& frame, Color tint, float screenHeight, std::vector<Vertex2D>& out) {
    Rect r = frame.pixelRect();
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    const float pixelsPerUnit = std::abs(frame.scale.y);
    const Canvas* c = rectTransform().canvas();
    const float canvasScale = c ? c->scaleFactor() : 1.0f;
    const bool scaledElement = std::abs(pixelsPerUnit - canvasScale) > 1e-4f * std::max(canvasScale, 1.0f);

    TextSettings settings;
    settings.size = Vec2(r.width, r.height);
    settings.alignment = m_alignment;
    settings.lineSpacing = m_lineSpacing;
    settings.wrap = m_horizontal == HorizontalWrap::Wrap;
    settings.truncate = m_vertical == VerticalWrap::Truncate;

    m_shownSize = m_bestFit ? chooseBestFit(draw, settings, pixelsPerUnit, scaledElement) : m_fontSize;
    const float drawnPixels = float(m_shownSize) * pixelsPerUnit;
    if (drawnPixels <= 0.0f || m_codePoints.empty()) {
        m_atlasPixels = 0.0f;
        return;
    }
    m_atlasPixels = AtlasPixelSize(drawnPixels, scaledElement);
    FontAtlas& font = draw.Font(m_atlasPixels);
    // at rest the text is drawn at the atlas's whole-pixel size (a 10.5 px label shows at 11 px) so glyphs
    // land on whole pixels; only an element under its own scale stretches the quads
    const float metricScale = scaledElement ? drawnPixels / m_atlasPixels : 1.0f;
    m_layout.Build(m_codePoints, font, settings, metricScale);
    Texture& tex = font.texture();
    if (tex.width() != m_atlasWidth || tex.height() != m_atlasHeight || &tex != m_atlasTexture) {
        // new glyphs may have grown the atlas mid-build and moved the UVs of the earlier ones: once every
        // glyph is in, a second pass reads settled coordinates
        m_atlasWidth = tex.width();
        m_atlasHeight = tex.height();
        m_atlasTexture = &tex;
        m_layout.Build(m_codePoints, font, settings, metricScale);
    }
    Texture& settled = font.texture();
    m_atlas = &font;
    m_atlasTexture = &settled;
    m_atlasWidth = settled.width();
    m_atlasHeight = settled.height();

    const float left = r.x;
    const float top = screenHeight - r.yMax();
    for (const PlacedGlyph& g : m_layout.glyphs()) {
        const float x0 = left + g.box.x, y0 = top + g.box.y;
        const float x1 = x0 + g.box.width, y1 = y0 + g.box.height;
        const Vertex2D tl{Vec2(x0, y0), g.uvMin, tint};
        const Vertex2D tr{Vec2(x1, y0), Vec2(g.uvMax.x, g.uvMin.y), tint};
        const Vertex2D bl{Vec2(x0, y1), Vec2(g.uvMin.x, g.uvMax.y), tint};
        const Vertex2D br{Vec2(x1, y1), g.uvMax, tint};
        out.push_back(tl);
        out.push_back(tr);
        out.push_back(br);
        out.push_back(tl);
        out.push_back(br);
        out.push_back(bl);
    }
}

}  // namespace ff
