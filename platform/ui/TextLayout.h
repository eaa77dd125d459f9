#pragma once
// Places the glyphs of a text inside a rectangle: line breaks (at spaces, between CJK characters, inside a
// word only when it alone is too wide), kerning, alignment, line spacing and vertical truncation.

#include "platform/math/Types.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/TextAnchor.h"

#include <span>
#include <vector>

namespace ff {

struct TextSettings {
    Vec2 size{0.0f};  ///< the rectangle, pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  ///< multiplies the font's line height
    bool wrap = true;          ///< break lines at the rectangle's width
    bool truncate = true;      ///< drop lines that do not fit the rectangle's height
};

/// One glyph's quad: `box` relative to the rectangle's top-left corner in pixels, y down.
struct PlacedGlyph {
    Rect box;
    Vec2 uvMin, uvMax;
};

class TextLayout {
public:
    /// Lays out `text` with `font`, its metrics multiplied by `metricScale` (1 when the atlas is rasterised at
    /// the drawn size). With `place` false only the measurements are made (best fit tries several sizes).
    void Build(std::span<const char32_t> text, FontAtlas& font, const TextSettings& settings, float metricScale,
               bool place = true);

    const std::vector<PlacedGlyph>& glyphs() const { return m_glyphs; }
    /// Lines after wrapping, before truncation.
    int lineCount() const { return int(m_lines.size()); }
    int visibleLineCount() const { return m_visibleLines; }
    /// The widest line and the height of all lines, pixels.
    Vec2 extent() const { return m_extent; }
    /// Every line is shown and, without wrapping, none is wider than the rectangle.
    bool fits() const { return m_fits; }

private:
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0.0f;
    };
    float measure(size_t begin, size_t end) const;
    float m_scale = 1.0f;

    std::vector<Glyph> m_glyphInfo;  // per character, copied: the atlas's reference lasts one call
    std::vector<float> m_kern;       // with the previous character
    std::vector<Line> m_lines;
    std::vector<PlacedGlyph> m_glyphs;
    Vec2 m_extent{0.0f};
    int m_visibleLines = 0;
    bool m_fits = true;
};

}  // namespace ff
