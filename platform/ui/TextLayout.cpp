/*
 * Breaks code points into lines and places their glyph boxes in a rectangle with y down. Build
 * fetches glyphs and kerning first, then cuts each paragraph into lines, works out how many lines
 * show and whether the text fits, and last emits the boxes. Each call overwrites the previous
 * results, and with place false it stops before the boxes, which is enough for a best-fit search
 * that only asks whether a size fits.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Scripts written without spaces: a line may break between any two of their characters.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Closing punctuation and the long vowel mark never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
    // Consulted only for breaks next to a CJK character; a line with no break point at all is cut
    // without regard to this list.
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0x300D: case 0x300F: case 0xFF09:
        case 0xFF01: case 0xFF1F: case 0x30FC: case 0x2026: case 0x3063: case 0x30C3: case 0x3083:
        case 0x30E3: case U'!': case U'?': case U',': case U'.': case U')':
            return true;
        default: return false;
    }
}
bool NoBreakAfter(char32_t c) { return c == 0x300C || c == 0x300E || c == 0xFF08 || c == U'('; }

}  // namespace

float TextLayout::measure(size_t begin, size_t end) const {
    float w = 0.0f;
    // m_kern already includes the scale while advances do not. The first glyph's kerning is left
    // out because its partner is not on this line.
    for (size_t i = begin; i < end; ++i) w += m_glyphInfo[i].advance * m_scale + (i > begin ? m_kern[i] : 0.0f);
    return w;
}

void TextLayout::Build(std::span<const char32_t> text, FontAtlas& font, const TextSettings& s, float metricScale,
                       bool place) {
    m_scale = metricScale;
    const size_t n = text.size();
    m_glyphInfo.resize(n);
    m_kern.resize(n);
    for (size_t i = 0; i < n; ++i) {
        m_glyphInfo[i] = text[i] == U'\n' ? Glyph{} : font.GetGlyph(text[i]);
        m_kern[i] = (i > 0 && text[i] != U'\n' && text[i - 1] != U'\n') ? font.Kerning(text[i - 1], text[i]) * metricScale
                                                                         : 0.0f;
    }

    // --- lines ----------------------------------------------------------------------------------------------
    m_lines.clear();
    const float maxWidth = s.size.x + 0.5f;  // slack, so a text measured to fit exactly is not broken by rounding
    size_t paraStart = 0;
    // Running up to n inclusive gives empty text one empty line, and a trailing newline an empty
    // line after it.
    while (paraStart <= n) {
        size_t paraEnd = paraStart;
        while (paraEnd < n && text[paraEnd] != U'\n') ++paraEnd;
        size_t start = paraStart;
        bool first = true;
        while (first || start < paraEnd) {
            if (!first)
                while (start < paraEnd && IsSpace(text[start])) ++start;  // a wrapped line starts at its word
            if (!first && start >= paraEnd) break;
            first = false;
            float w = 0.0f;
            size_t lastBreak = 0;
            size_t e = start;
            for (; e < paraEnd; ++e) {
                const float add = m_glyphInfo[e].advance * metricScale + (e > start ? m_kern[e] : 0.0f);
                // Requiring e > start puts at least one character on every line, so the loop
                // advances even in a zero-width rectangle. Spaces may run past the edge, since
                // they are trimmed from the line's end below.
                if (s.wrap && e > start && w + add > maxWidth && !IsSpace(text[e])) break;
                w += add;
                if (IsSpace(text[e])) {
                    lastBreak = e + 1;
                } else if (e + 1 < paraEnd && (IsCjk(text[e]) || IsCjk(text[e + 1])) && !IsSpace(text[e + 1]) &&
                           !NoBreakBefore(text[e + 1]) && !NoBreakAfter(text[e])) {
                    lastBreak = e + 1;
                }
            }
            // With advances of 10, no kerning and a width of 40, "ab cd" overflows at the d; the
            // break after the space moves e back to 3, giving "ab" and then "cd". A paragraph
            // whose rest fits keeps e at its end.
            if (e < paraEnd && lastBreak > start) e = lastBreak;  // else a word wider than the line breaks where it must
            size_t visibleEnd = e;
            while (visibleEnd > start && IsSpace(text[visibleEnd - 1])) --visibleEnd;
            m_lines.push_back({start, visibleEnd, measure(start, visibleEnd)});
            start = e;
        }
        paraStart = paraEnd + 1;
    }

    // --- vertical placement ---------------------------------------------------------------------------------
    const float ascent = font.ascent() * metricScale;
    const float descent = font.descent() * metricScale;
    const float lineHeight = (font.ascent() + font.descent() + font.lineGap()) * metricScale * s.lineSpacing;
    const int total = int(m_lines.size());
    int visible = total;
    if (s.truncate) {
        const float room = s.size.y + 0.5f - (ascent + descent);
        // The first line needs only ascent plus descent, each further one a full line height: with
        // 20, 24 and a height of 70, room is 50.5 and three lines show. The lower bound on
        // lineHeight avoids dividing by zero when line spacing is 0.
        visible = room < 0.0f ? 0 : std::min(total, int(std::floor(room / std::max(lineHeight, 1e-3f))) + 1);
    }
    m_visibleLines = visible;
    float widest = 0.0f;
    for (const Line& l : m_lines) widest = std::max(widest, l.width);
    const float blockHeight = total > 0 ? ascent + descent + float(total - 1) * lineHeight : 0.0f;
    m_extent = Vec2(widest, blockHeight);
    // Height counts only under truncation, as visible equals total otherwise. Wrapped lines skip
    // the width test here, so a word split across lines still fits; the loop below catches a
    // single character that is too wide.
    m_fits = visible == total && (s.wrap || widest <= maxWidth);
    for (const Line& l : m_lines) {
        if (l.end - l.begin == 1 && l.width > maxWidth) m_fits = false;  // one character wider than the line
    }

    m_glyphs.clear();
    if (!place) return;
    // Uses the visible lines, not the whole block, so truncated text is aligned by what is drawn.
    const float shownHeight = visible > 0 ? ascent + descent + float(visible - 1) * lineHeight : 0.0f;
    const float top = (s.size.y - shownHeight) * AnchorFractionDown(s.alignment);
    // whole pixels keep glyphs crisp when the atlas is rasterised at the drawn size
    const bool snap = std::abs(metricScale - 1.0f) < 1e-4f;
    auto px = [snap](float v) { return snap ? std::round(v) : v; };
    for (int li = 0; li < visible; ++li) {
        const Line& l = m_lines[size_t(li)];
        const float baseline = px(top + ascent + float(li) * lineHeight);
        float pen = px((s.size.x - l.width) * AnchorFractionX(s.alignment));
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = m_glyphInfo[i];
            if (i > l.begin) pen += m_kern[i];
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                // Each box is rounded on its own while the pen keeps its fractions, so rounding
                // errors do not add up along the line.
                const Rect box{px(pen + g.offset.x * metricScale), px(baseline + g.offset.y * metricScale),
                               g.size.x * metricScale, g.size.y * metricScale};
                m_glyphs.push_back({box, g.uvMin, g.uvMax});
            }
            // Glyphs without area, such as a blank one, add no box but still move the pen.
            pen += g.advance * metricScale;
        }
    }
}

}  // namespace ff
