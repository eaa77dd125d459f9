/*
 * Sets up the GL objects for drawing, keeps the lists of components, cameras and lights, and
 * delivers the finished picture to the screen, to memory or to a file. Create builds programs,
 * buffers, textures and framebuffers in a current context, then offers the renderer to the world
 * and hooks it into the Render and Present phases. Present and ReadPixels take the picture from
 * resolveFbo, and only while frameReady is set; ensureFramebuffers clears that flag when it
 * replaces the buffers. GL names waiting in the garbage lists are deleted by collectGarbage, which
 * also needs the context current.
 */
#include "platform/render/Renderer.h"

#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/RendererImpl.h"
#include "platform/scene/World.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

namespace ff {
namespace {

// Atomic, so renderers created on different threads still get different serials. The increment
// comes first, so the first serial is 1.
std::atomic<uint64_t> g_rendererSerial{0};
/// Vertices of streamed triangles a frame has room for from the start (a whole match peaks near 3,500).
constexpr size_t STREAMED_VERTEX_ROOM = 8192;

std::vector<uint8_t> ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which Create takes as a missing font and
    // only warns about.
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Renderer::Renderer(World& world, GraphicsDevice& device)
    : m_world(world), m_device(device), m_impl(std::make_unique<Impl>(*this)) {}

Result<std::unique_ptr<Renderer>> Renderer::Create(World& world, GraphicsDevice& device) {
    // Every GL call below acts on the current context, so this has to come first.
    if (!device.MakeCurrent()) return Fail("renderer: cannot make the graphics context current");
    // From here a failed step just returns: r is destroyed on the way out, and its destructor
    // deletes the GL names made so far.
    std::unique_ptr<Renderer> r(new Renderer(world, device));
    Impl& m = *r->m_impl;
    m.serial = ++g_rendererSerial;
    // the streamed triangles (effects, ribbons, text, sprites) of a busy match frame stay within this: a
    // frame that draws more than any before it does not grow the buffers mid-match
    m.queue.triangleVertices.reserve(STREAMED_VERTEX_ROOM);
    m.farVertices.reserve(STREAMED_VERTEX_ROOM);
    if (Result<void> built = m.programs.Build(); !built) return Fail("renderer: " + built.error());

    glGenBuffers(1, &m.instanceVbo);
    glGenVertexArrays(1, &m.streamVao);
    glGenBuffers(1, &m.streamVbo);
    glBindVertexArray(m.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.streamVbo);
    glEnableVertexAttribArray(ATTR_POSITION);
    // The vertex array remembers the buffer bound at this call, so streamVbo must be bound before
    // it. UploadStream later replaces the storage but keeps the buffer name, so this layout stays
    // valid.
    glVertexAttribPointer(ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, position)));
    glEnableVertexAttribArray(ATTR_UV);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, uv)));
    glEnableVertexAttribArray(ATTR_COLOR);
    glVertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, color)));
    glGenVertexArrays(1, &m.uiVao);
    glGenBuffers(1, &m.uiVbo);
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    glEnableVertexAttribArray(ATTR_POSITION);
    // Two floats here, not three: 2D vertices have no depth.
    glVertexAttribPointer(ATTR_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(ATTR_UV);
    glVertexAttribPointer(ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(ATTR_COLOR);
    glVertexAttribPointer(ATTR_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    // Unbound so that later attribute calls cannot change uiVao by accident.
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // Sampling white multiplies a colour by 1, so untextured things can be drawn with the same
    // shaders as textured ones.
    m.white = std::static_pointer_cast<GlTexture>(r->CreateTexture(1, 1, white));
    // a soft round dot for particles that bring no texture of their own
    constexpr int DOT = 32;
    std::vector<uint8_t> dot(DOT * DOT * 4, 255);
    for (int y = 0; y < DOT; ++y)
        for (int x = 0; x < DOT; ++x) {
            // Texel centres are mapped to -1..1 across the picture: x = 0 gives about -0.97 and x
            // = 31 about 0.97.
            const float dx = (float(x) + 0.5f) / DOT * 2.0f - 1.0f, dy = (float(y) + 0.5f) / DOT * 2.0f - 1.0f;
            const float d = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Doubling makes the inner half of the radius solid and fades the rest: distance 0.5
            // gives 255, 0.75 gives 127, and 1 or more gives 0. Only alpha varies; the colour
            // stays white.
            dot[size_t(y * DOT + x) * 4 + 3] = uint8_t(std::min(255.0f, d * 2.0f * 255.0f));
        }
    m.softDot = std::static_pointer_cast<GlTexture>(r->CreateTexture(DOT, DOT, dot));

    m.fontRegular = ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // kana and kanji: a bold Japanese face beside DejaVu's weight (proportional kana, as UI text wants)
    m.fontFallback = ReadWholeFile("/usr/share/fonts/truetype/bizud-gothic/BIZUDPGothic-Bold.ttf");
    if (m.fontRegular.empty()) LogWarning("renderer: DejaVu Sans Bold not found; text uses the fallback font");
    if (m.fontFallback.empty()) LogWarning("renderer: BIZ UDPGothic Bold not found; Japanese text shows boxes");

    if (!r->ensureFramebuffers()) return Fail("renderer: cannot make the frame buffers");

    world.Provide<Renderer>(r.get());
    world.Provide<Draw2D>(r.get());
    std::weak_ptr<GpuGarbage> alive = m.garbage;  // the hooks outlive the renderer; this tells them it is gone
    Renderer* self = r.get();
    world.AddPhaseHook(FramePhase::Render, [alive, self] {
        if (alive.lock()) self->RenderFrame();
    });
    world.AddPhaseHook(FramePhase::Present, [alive, self] {
        if (alive.lock()) self->Present();
    });
    // Picks up what was enabled before this renderer existed. Register ignores anything already on
    // its list, so nothing is listed twice.
    for (RenderComponent* c : world.FindObjectsOfType<RenderComponent>())
        if (c->isActiveAndEnabled()) r->Register(*c);
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) r->Register(*c);
    for (Light* l : world.FindObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) r->Register(*l);
    return r;
}

Renderer::~Renderer() {
    // Cleared only if the world still points here, so another renderer provided since then keeps
    // its place.
    if (m_world.Get<Renderer>() == this) m_world.Provide<Renderer>(nullptr);
    if (m_world.Get<Draw2D>() == this) m_world.Provide<Draw2D>(nullptr);
    // Components can outlive the renderer. A stale m_listedIn would make the next renderer's
    // Register call Unregister on a destroyed object.
    for (RenderComponent* c : m_components) {
        c->m_slot = -1;
        c->m_listedIn = nullptr;
    }
    // The deletes below need this renderer's context, and another may have been made current
    // since.
    m_device.MakeCurrent();
    Impl& m = *m_impl;
    // Fonts and textures go before collectGarbage, so that any GL names their release puts in the
    // garbage lists are deleted by that call.
    m.fonts.clear();
    m.white.reset();
    m.softDot.reset();
    collectGarbage();
    m.programs.Release();
    for (unsigned int* b : {&m.instanceVbo, &m.streamVbo, &m.uiVbo})
        if (*b) glDeleteBuffers(1, b);
    for (unsigned int* a : {&m.streamVao, &m.uiVao})
        if (*a) glDeleteVertexArrays(1, a);
    releaseFramebuffers();
    if (m.shadowFbo) glDeleteFramebuffers(1, &m.shadowFbo);
    if (m.shadowTexture) glDeleteTextures(1, &m.shadowTexture);
}

// Fresh storage each frame (orphaning): draws of the last frame still in flight keep the old one, so the
// copy never waits for them, and the driver may recycle the old storage once they are done.
void UploadStream(unsigned int buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // At least doubles when it must grow, so slowly rising sizes do not reallocate larger storage
    // every time: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // The full capacity is requested even for a small upload, so the storage size stays the same
    // from frame to frame.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

void Renderer::collectGarbage() {
    GpuGarbage& g = *m_impl->garbage;
    if (!g.textures.empty()) glDeleteTextures(GLsizei(g.textures.size()), g.textures.data());
    if (!g.buffers.empty()) glDeleteBuffers(GLsizei(g.buffers.size()), g.buffers.data());
    if (!g.vertexArrays.empty()) glDeleteVertexArrays(GLsizei(g.vertexArrays.size()), g.vertexArrays.data());
    // Emptied right after the delete: GL may hand the same names out again, and a second delete
    // would then destroy a new object.
    g.textures.clear();
    g.buffers.clear();
    g.vertexArrays.clear();
}

void Renderer::releaseFramebuffers() {
    Impl& m = *m_impl;
    // Without multisampling both fields hold the same name; GL ignores the delete of a name that
    // is already gone.
    for (unsigned int* f : {&m.sceneFbo, &m.resolveFbo})
        if (*f) glDeleteFramebuffers(1, f);
    for (unsigned int* rb : {&m.sceneColor, &m.sceneDepth, &m.resolveColor})
        if (*rb) glDeleteRenderbuffers(1, rb);
    m.sceneFbo = m.resolveFbo = m.sceneColor = m.sceneDepth = m.resolveColor = 0;
    m.fbWidth = m.fbHeight = 0;
    // No real sample count is -1, so the next size comparison in ensureFramebuffers cannot match.
    m.fbSamples = -1;
}

// Makes the framebuffers fit the current pixel size and sample count. When nothing changed it
// returns at once, so calling it often costs little; otherwise it frees the old set and builds a
// new one. False means the set is incomplete and has been released.
bool Renderer::ensureFramebuffers() {
    Impl& m = *m_impl;
    // A window of zero size still gets 1 by 1 buffers, since a zero-sized attachment makes a
    // framebuffer incomplete.
    const int w = std::max(1, m_device.pixelWidth()), h = std::max(1, m_device.pixelHeight());
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A wish for 1 sample counts as 0, no multisampling; larger wishes are cut to what the driver
    // offers.
    const int samples = m.wantedSamples > 1 ? std::min(m.wantedSamples, int(maxSamples)) : 0;
    if (m.sceneFbo && w == m.fbWidth && h == m.fbHeight && samples == m.fbSamples) return true;
    releaseFramebuffers();
    // The new buffers hold no picture yet, so Present and ReadPixels must wait for the next
    // rendered frame.
    m.frameReady = false;
    glGenFramebuffers(1, &m.resolveFbo);
    glGenRenderbuffers(1, &m.resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, m.resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, m.resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.resolveColor);
    // GL cannot read pixels straight from a multisampled framebuffer, so the scene gets its own
    // colour buffer beside the single-sample resolve target.
    if (samples > 1) {
        glGenFramebuffers(1, &m.sceneFbo);
        glGenRenderbuffers(1, &m.sceneColor);
        glBindRenderbuffer(GL_RENDERBUFFER, m.sceneColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.sceneColor);
    } else {
        m.sceneFbo = m.resolveFbo;  // drawn straight into the resolve target
    }
    glGenRenderbuffers(1, &m.sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.sceneDepth);
    // Depth must have the same sample count as the colour buffer it is attached with, or the
    // framebuffer is incomplete.
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, m.sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m.sceneDepth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        // The shared name is dropped from one field, leaving resolveFbo to delete it.
        if (m.sceneFbo == m.resolveFbo) m.sceneFbo = 0;
        releaseFramebuffers();
        return false;
    }
    m.fbWidth = w;
    m.fbHeight = h;
    m.fbSamples = samples;
    return true;
}

int Renderer::screenWidth() const { return std::max(1, m_device.pixelWidth()); }
int Renderer::screenHeight() const { return std::max(1, m_device.pixelHeight()); }


void Renderer::SetShadowMapSize(int texels) {
    // Rounds up to a power of two between 256 and 4096: 1000 gives 1024, and 5000 gives 4096.
    int size = 256;
    while (size < texels && size < 4096) size *= 2;
    m_impl->shadowSize = size;
}

// Only records the wish; the buffers change at the next ensureFramebuffers, which also applies the
// driver's limit.
void Renderer::SetMultisample(int samples) { m_impl->wantedSamples = std::clamp(samples, 0, 8); }

// --- registration ---------------------------------------------------------------------------------------

void Renderer::Register(RenderComponent& c) {
    // A component is on one renderer's list at a time: registering here again does nothing, and
    // one listed elsewhere is taken off that list first.
    if (c.m_listedIn == this) return;
    if (c.m_listedIn) c.m_listedIn->Unregister(c);
    c.m_slot = int(m_components.size());
    c.m_listedIn = this;
    m_components.push_back(&c);
}

void Renderer::Unregister(RenderComponent& c) {
    if (c.m_listedIn != this || c.m_slot < 0) return;
    const size_t slot = size_t(c.m_slot);
    // The last component moves into the freed slot, so removal needs no search or shifting but
    // changes the list's order. If c is itself the last, it is written back to its own slot and
    // then popped, which is why its m_slot is reset only afterwards.
    RenderComponent* last = m_components.back();
    m_components[slot] = last;
    last->m_slot = int(slot);
    m_components.pop_back();
    c.m_slot = -1;
    c.m_listedIn = nullptr;
}

void Renderer::Register(Camera& camera) {
    // Cameras store no slot, so a search guards against duplicates.
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end()) m_cameras.push_back(&camera);
}
void Renderer::Unregister(Camera& camera) { std::erase(m_cameras, &camera); }
void Renderer::Register(Light& light) {
    if (std::find(m_lights.begin(), m_lights.end(), &light) == m_lights.end()) m_lights.push_back(&light);
}
void Renderer::Unregister(Light& light) { std::erase(m_lights, &light); }

// The first active camera tagged MainCamera wins outright. Otherwise the lowest depth is chosen,
// and on a tie the one registered earlier; null when no camera is active.
Camera* Renderer::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : m_cameras) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().tag() == "MainCamera") return c;
        if (!best || c->depth() < best->depth()) best = c;
    }
    return best;
}

// --- present and read back --------------------------------------------------------------------------------

void Renderer::Present() {
    Impl& m = *m_impl;
    if (m_device.hasScreen() && m.frameReady) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.resolveFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const int w = std::max(1, m_device.pixelWidth()), h = std::max(1, m_device.pixelHeight());
        // If the window was resized after the frame was drawn, the picture is stretched to the new
        // size with smoothing; at equal size it is copied texel for texel.
        glBlitFramebuffer(0, 0, m.fbWidth, m.fbHeight, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                          (w == m.fbWidth && h == m.fbHeight) ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Called even when nothing was copied, so the device gets its Present each time.
    m_device.Present();
}

std::vector<uint8_t> Renderer::ReadPixels() {
    Impl& m = *m_impl;
    // An empty result means no frame is ready; SaveScreenshotPNG turns it into an error.
    if (!m.frameReady) return {};
    const size_t row = size_t(m.fbWidth) * 4;
    std::vector<uint8_t> pixels(row * size_t(m.fbHeight));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m.fbWidth, m.fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; callers want the picture the right way up
    std::vector<uint8_t> line(row);
    // Rows are swapped in pairs from the outside in. With height 5, rows 0 and 4 then 1 and 3
    // change places, and the middle row stays.
    for (int y = 0; y < m.fbHeight / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * row;
        uint8_t* b = pixels.data() + size_t(m.fbHeight - 1 - y) * row;
        std::copy(a, a + row, line.begin());
        std::copy(b, b + row, a);
        std::copy(line.begin(), line.end(), b);
    }
    return pixels;
}

Result<void> Renderer::SaveScreenshotPNG(const std::string& path) {
    std::vector<uint8_t> pixels = ReadPixels();
    if (pixels.empty()) return Fail("screenshot: no frame has been rendered yet");
    // the frame is opaque; a stray alpha from blending must not punch holes in the picture
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const int w = m_frameWidth, h = m_frameHeight;
    if (!WritePngFile(path, w, h, pixels.data())) return Fail("screenshot: cannot write " + path);
    return Ok();
}

}  // namespace ff
