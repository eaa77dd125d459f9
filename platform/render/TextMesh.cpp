/*
 * Turns a UTF-8 string into world-space glyph quads for the render queue. SetText stores the
 * string and reserves scratch room; Gather then decodes it, measures the lines, places the block
 * by anchor and alignment, and writes six vertices per glyph. Measuring and writing walk the same
 * code points with the same advances and kerning, and a change to one walk must be made in the
 * other or the alignment drifts.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/RenderQueue.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <vector>

namespace ff {

namespace {

/// Decodes UTF-8; a malformed byte becomes U+FFFD and decoding goes on with the next byte.
void DecodeUtf8(const std::string& s, std::u32string& out) {
    out.clear();
    // A code point takes at least one byte, so the byte count is always room enough.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            // The lead byte's top bits give the number of bytes that follow. For C3 A9, C3 leaves
            // 3, and 3 shifted by 6 with 0x29 added is U+00E9.
            if ((c >> 5) == 0x6) {
                extra = 1;
                cp = c & 0x1F;
            } else if ((c >> 4) == 0xE) {
                extra = 2;
                cp = c & 0x0F;
            } else if ((c >> 3) == 0x1E) {
                extra = 3;
                cp = c & 0x07;
            } else {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        // A sequence cut off by the end of the string fails here, before any byte past the end is
        // read.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skipping one byte only keeps a good character after a broken lead: C3 41 gives
            // U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

}  // namespace

void TextMesh::SetText(std::string text) {
    m_text = std::move(text);
    // room for the new text's layout now, so drawing it allocates nothing
    const size_t lines = size_t(std::count(m_text.begin(), m_text.end(), '\n')) + 1;
    // Gather produces at most one code point per byte and exactly one line more than there are
    // newlines.
    m_codePoints.reserve(m_text.size());
    m_lines.reserve(lines);
    m_widths.reserve(lines);
}

void TextMesh::Gather(RenderQueue& queue) {
    if (m_text.empty() || m_size <= 0.0f) return;
    FontAtlas& font = queue.renderer().Font(m_fontPixels);
    // the text is laid out anew each frame, in scratch that keeps its room
    std::u32string& text = m_codePoints;
    std::vector<std::pair<size_t, size_t>>& lines = m_lines;
    std::vector<float>& widths = m_widths;
    DecodeUtf8(m_text, text);
    lines.clear();
    widths.clear();
    const float em = font.ascent() + font.descent();
    // Guards the division by em just below.
    if (em <= 0.0f) return;
    const float s = m_size / em;  // world units per font pixel
    const float lineStep = (em + font.lineGap()) * s;

    // lines and their widths first, for the anchor and the alignment
    size_t start = 0;
    // Running one step past the end closes the last line, so there is always at least one for
    // max_element. "a\n" gives the ranges 0..1 and 2..2, the second empty.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            float w = 0.0f;
            for (size_t k = start; k < i; ++k) {
                w += font.GetGlyph(text[k]).advance;
                if (k + 1 < i) w += font.Kerning(text[k], text[k + 1]);
            }
            lines.push_back({start, i});
            widths.push_back(w * s);
            start = i + 1;
        }
    }
    const float blockWidth = *std::max_element(widths.begin(), widths.end());
    // With size 1 and a line gap of 0.2 em, three lines take 1 + 2 * 1.2 = 3.4 units.
    const float blockHeight = m_size + lineStep * float(lines.size() - 1);
    // The enum runs row by row, three to a row, so its order matters: MiddleRight is 5, giving
    // column 2 (left = -blockWidth) and row 1 (top = half the height).
    const int a = int(m_anchor);
    const float left = (a % 3 == 0) ? 0.0f : (a % 3 == 1) ? -blockWidth * 0.5f : -blockWidth;
    const float top = (a / 3 == 0) ? 0.0f : (a / 3 == 1) ? blockHeight * 0.5f : blockHeight;

    size_t glyphs = 0;
    // Must match the quads written below, because the queue is asked for exactly six vertices for
    // each; spaces count too.
    for (char32_t c : text)
        if (c != U'\n') ++glyphs;
    if (glyphs == 0) return;

    Mat4 toWorld = transform().localToWorldMatrix();
    if (m_faceCamera) {
        const Mat4 rot = glm::mat4_cast(queue.cameraRotation);
        // Rebuilt from position, camera rotation and scale, which leaves the object's own rotation
        // out.
        toWorld = glm::translate(Mat4(1.0f), transform().position()) * rot * glm::scale(Mat4(1.0f), transform().lossyScale());
    }
    WorldVertex* out = queue.AddTriangles(&font.texture(), sharedMaterial().get(), int(glyphs * 6),
                                          Vec3(toWorld[3]), false);
    size_t written = 0;
    auto place = [&](float x, float y) { return Vec3(toWorld * Vec4(x, y, 0.0f, 1.0f)); };
    for (size_t li = 0; li < lines.size(); ++li) {
        const float lineLeft = left + (m_alignment == Alignment::Left     ? 0.0f
                                       : m_alignment == Alignment::Center ? (blockWidth - widths[li]) * 0.5f
                                                                          : blockWidth - widths[li]);
        // One middle-anchored line of size 1 with ascent 0.75 has top 0.5 and baseline -0.25.
        const float baseline = top - font.ascent() * s - lineStep * float(li);
        float pen = lineLeft;
        for (size_t k = lines[li].first; k < lines[li].second; ++k) {
            const Glyph g = font.GetGlyph(text[k]);
            const float x0 = pen + g.offset.x * s, x1 = x0 + g.size.x * s;
            // Glyph offsets and sizes count downwards in font pixels while world y goes up, hence
            // the subtractions.
            const float y0 = baseline - g.offset.y * s, y1 = y0 - g.size.y * s;  // y0 top, y1 bottom
            RenderQueue::WriteQuad(out + 6 * written, place(x0, y1), place(x1, y1), place(x1, y0), place(x0, y0),
                                   g.uvMin, g.uvMax, m_color);
            ++written;
            pen += g.advance * s;
            if (k + 1 < lines[li].second) pen += font.Kerning(text[k], text[k + 1]) * s;
        }
    }
}

}  // namespace ff
