// The renderer's textures, fonts and the 2D pass.
#include "platform/render/Renderer.h"

#include "platform/render/GraphicsDevice.h"
#include "platform/render/RendererImpl.h"
#include "platform/scene/World.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace ff {

// Creates GL textures and font atlases, and collects 2D triangles until the frame draws them over
// the scene. SubmitTriangles only appends vertices and ranges into them; draw2D sorts the ranges,
// uploads the vertices once and issues the draws. Textures pass through PrepareTexture on their
// way to a draw: it swaps in white for one that belongs to another renderer or has no GL id, and
// uploads the rows changed since the last use. The ranges index the shared vertex list, so
// RenderFrame must clear both lists together once draw2D is done.
GlTexture& PrepareTexture(Renderer::Impl& m, const Texture* texture) {
    auto* gl = dynamic_cast<GlTexture*>(const_cast<Texture*>(texture));
    if (!gl || gl->owner() != m.serial || gl->id() == 0) gl = m.white.get();
    if (gl->dirtyMax > gl->dirtyMin && !gl->pixels.empty()) {
        glBindTexture(GL_TEXTURE_2D, gl->id());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Only the rows from dirtyMin up to, not including, dirtyMax go up: for a 512 wide atlas
        // with rows 10 to 14 dirty, four rows are read from byte 512 * 4 * 10 = 20480.
        const size_t row = size_t(gl->width()) * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, gl->dirtyMin, gl->width(), gl->dirtyMax - gl->dirtyMin, GL_RGBA,
                        GL_UNSIGNED_BYTE, gl->pixels.data() + row * size_t(gl->dirtyMin));
        gl->dirtyMin = gl->dirtyMax = 0;
    }
    return *gl;
}

std::shared_ptr<Texture> Renderer::CreateTexture(int width, int height, std::span<const uint8_t> rgba) {
    Impl& m = *m_impl;
    // Extra bytes are accepted and ignored; too few would make GL read past the span.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
        rgba.size() < size_t(width) * size_t(height) * 4) {
        LogWarning("renderer: texture of " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                   std::to_string(rgba.size()) + " bytes is malformed; using white");
        const uint8_t white[4] = {255, 255, 255, 255};
        // The 1x1 call passes the checks above with exactly 4 bytes, so this recursion ends after
        // one step.
        return CreateTexture(1, 1, white);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // rows go in top first, so v = 0 is the top of the picture as Draw2D promises
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The minifying filter below samples smaller levels, so the texture would be incomplete
    // without this chain.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // repeat so a scrolling offset runs the texture along a line or across the water
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return std::make_shared<GlTexture>(m.garbage, m.serial, id, width, height);
}

Texture& Renderer::whiteTexture() { return *m_impl->white; }
Texture& Renderer::softDotTexture() { return *m_impl->softDot; }

FontAtlas& Renderer::Font(float pixelSize) {
    Impl& m = *m_impl;
    pixelSize = std::clamp(std::isfinite(pixelSize) ? pixelSize : 32.0f, 4.0f, 256.0f);
    // Sizes are cached in quarter pixels: 12.0 and 12.1 both give key 48 and share the atlas built
    // for whichever was asked first.
    const int key = int(std::lround(pixelSize * 4.0f));
    auto it = m.fonts.find(key);
    if (it != m.fonts.end()) return *it->second;
    const int side = pixelSize <= 40.0f ? 512 : pixelSize <= 100.0f ? 1024 : 2048;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    auto texture = std::make_shared<GlTexture>(m.garbage, m.serial, id, side, side);
    texture->pixels.assign(size_t(side) * size_t(side) * 4, 255);
    // Blank texels are white with zero alpha, so filtering next to them fades the alpha without
    // darkening the colour. The pixels stay in memory because PrepareTexture uploads later changes
    // from them.
    for (size_t i = 3; i < texture->pixels.size(); i += 4) texture->pixels[i] = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels.data());
    // Only level 0 exists here, so the filter must not be one that needs mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    auto atlas = std::make_unique<GlFontAtlas>(m.fontRegular, m.fontFallback, pixelSize, std::move(texture));
    return *m.fonts.emplace(key, std::move(atlas)).first->second;
}

void Renderer::SubmitTriangles(Texture& texture, std::span<const Vertex2D> vertices, int sortKey) {
    Impl& m = *m_impl;
    // A trailing incomplete triangle is dropped: 7 vertices count as 6.
    const size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    auto* gl = dynamic_cast<GlTexture*>(&texture);
    // The swap to white happens before the joining test, so neighbouring foreign textures can
    // share a draw too.
    if (!gl || gl->owner() != m.serial) gl = m.white.get();
    const auto first = uint32_t(m.uiVertices.size());
    m.uiVertices.insert(m.uiVertices.end(), vertices.begin(), vertices.begin() + std::ptrdiff_t(count));
    // a submission right after one with the same texture and key joins it: one draw for a run of quads
    if (!m.ui.empty()) {
        UiSubmission& last = m.ui.back();
        if (last.texture.get() == gl && last.sortKey == sortKey && last.first + last.count == first) {
            last.count += uint32_t(count);
            return;
        }
    }
    m.ui.push_back({gl->shared_from_this(), first, uint32_t(count), sortKey, m.uiOrder++});
}

void Renderer::draw2D() {
    Impl& m = *m_impl;
    if (m.ui.empty()) return;
    // submission order breaks ties, as a stable sort would, without its buffer from the heap
    std::sort(m.ui.begin(), m.ui.end(), [](const UiSubmission& a, const UiSubmission& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.order < b.order;
    });
    // Sorting moved only the ranges; the vertices go up in submission order, so each `first` still
    // holds.
    UploadStream(m.uiVbo, m.uiCapacity, m.uiVertices.data(), m.uiVertices.size() * sizeof(Vertex2D));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors to keep an opaque target opaque: source 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m.programs.stream.id);
    // pixels, origin top-left, y down, onto clip space
    const float w = float(m.fbWidth), h = float(m.fbHeight);
    // The values are columns: x runs from 0 to w onto -1 to 1, y from 0 to h onto 1 to -1.
    const Mat4 proj(2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1);
    glUniformMatrix4fv(m.programs.stream.viewProj, 1, GL_FALSE, &proj[0][0]);
    // drawScene uses this program with material values, and uniforms persist, so scale, offset and
    // tint are reset here.
    glUniform4f(m.programs.stream.texST, 1, 1, 0, 0);
    glUniform4f(m.programs.stream.tint, 1, 1, 1, 1);
    glBindVertexArray(m.uiVao);
    glActiveTexture(GL_TEXTURE0);
    const GlTexture* bound = nullptr;
    size_t i = 0;
    while (i < m.ui.size()) {
        // after the sort, neighbours with one texture can still share a draw if their vertices touch
        UiSubmission run = m.ui[i++];
        while (i < m.ui.size() && m.ui[i].texture == run.texture && m.ui[i].first == run.first + run.count)
            run.count += m.ui[i++].count;
        GlTexture& tex = PrepareTexture(m, run.texture.get());
        if (&tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex.id());
            bound = &tex;
        }
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
        ++m_stats.uiDrawCalls;
        m_stats.triangles += int(run.count / 3);
    }
    glBindVertexArray(0);
}

}  // namespace ff
