/*
 * Builds an OpenGL ES 3 context through EGL without any window and hands it out as a
 * GraphicsDevice. CreateOffscreenDevice runs the steps in a fixed order: find and initialise a
 * display, bind the ES API, choose a config, create the context, add a small pbuffer if the config
 * allows one, and make the context current. Every failing step returns an error Result. On success
 * OffscreenDevice takes over the context and surface and destroys them later, while the display
 * outlives it.
 */
#include "platform/render/OffscreenDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

namespace ff {
namespace {

class OffscreenDevice final : public GraphicsDevice {
public:
    OffscreenDevice(EGLDisplay display, EGLContext context, EGLSurface surface, int width, int height)
        : m_display(display), m_context(context), m_surface(surface), m_width(width), m_height(height) {}
    ~OffscreenDevice() override {
        // Unbinding comes first because EGL only marks a current context or surface for deletion
        // and keeps it alive until it is released.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
        eglDestroyContext(m_display, m_context);
        // The display stays initialised: EGL displays are shared per process, and terminating one here
        // would pull the context out from under a second device made later in the same run.
    }
    GraphicsConfig::Mode mode() const override { return GraphicsConfig::Mode::Offscreen; }
    // All four sizes report the configured size, not the pbuffer's: with a 1280x720 config they
    // give 1280 and 720 although the pbuffer is 16x16.
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    int windowWidth() const override { return m_width; }
    int windowHeight() const override { return m_height; }
    uint32_t windowId() const override { return 0; }
    bool hasScreen() const override { return false; }
    // There is no window to swap, so presenting only pushes queued commands to the driver and does
    // not wait for them to finish.
    void Present() override { glFlush(); }
    bool MakeCurrent() override { return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE; }

private:
    EGLDisplay m_display;
    EGLContext m_context;
    EGLSurface m_surface;
    int m_width, m_height;
};

// Matches whole names in a space-separated list. Searching for EGL_EXT_platform_device must not
// accept a longer name such as EGL_EXT_platform_device_x, so both neighbours of a hit are checked.
// A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        // The test for the list's start must come first, since p[-1] would otherwise read before
        // the string.
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

EGLDisplay OpenHeadlessDisplay() {
    // Querying without a display gives the client extensions, which are needed before any display
    // exists. EGL returns null where it has no such list, and then neither platform below is
    // tried.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    // Surfaceless first: it needs neither a display server nor a GPU node, which is what CI has.
    if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // Initialising a display that is already initialised succeeds, so a second device can
        // share it.
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    if (HasExtension(clientExt, "EGL_EXT_platform_device")) {
        auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        // At most eight devices are listed, and count receives how many were written. The first
        // one that initialises wins.
        if (queryDevices && queryDevices(8, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
            }
        }
    }
    return EGL_NO_DISPLAY;
}

}  // namespace

Result<std::unique_ptr<GraphicsDevice>> CreateOffscreenDevice(const GraphicsConfig& config) {
    EGLDisplay display = OpenHeadlessDisplay();
    if (display == EGL_NO_DISPLAY) {
        return Fail("offscreen graphics: no EGL display without a window system (surfaceless or device platform)");
    }
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so this has to precede it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail("offscreen graphics: EGL cannot bind the OpenGL ES API");
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,   EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                    EGL_RED_SIZE,        8,                 EGL_GREEN_SIZE,      8,
                                    EGL_BLUE_SIZE,       8,                 EGL_ALPHA_SIZE,      8,
                                    EGL_NONE};
    EGLConfig eglConfig = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, hence the separate check of count.
    bool pbuffer = eglChooseConfig(display, configAttribs, &eglConfig, 1, &count) && count > 0;
    if (!pbuffer) {
        // Surfaceless displays may offer no pbuffer configs; any ES3 config with a surfaceless context will do.
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        // A null config is still passed on: EGL implementations that support contexts without a
        // config accept it, and others fail at eglCreateContext, which is reported below.
        if (!eglChooseConfig(display, anyAttribs, &eglConfig, 1, &count) || count == 0) eglConfig = nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, eglConfig, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        return Fail("offscreen graphics: no OpenGL ES 3.0 context (EGL error " + std::to_string(eglGetError()) + ")");
    }
    // A tiny pbuffer keeps drivers that dislike surfaceless contexts happy; the renderer draws into its own
    // frame buffer object at the configured size either way.
    EGLSurface surface = EGL_NO_SURFACE;
    if (pbuffer) {
        const EGLint pbAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        // If this fails it yields EGL_NO_SURFACE, and the code carries on as it does for a config
        // without pbuffers.
        surface = eglCreatePbufferSurface(display, eglConfig, pbAttribs);
    }
    // The context stays current on the calling thread, so the caller can issue GL calls as soon as
    // it has the device.
    if (!eglMakeCurrent(display, surface, surface, context)) {
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        return Fail("offscreen graphics: cannot make the EGL context current (EGL error " +
                    std::to_string(eglGetError()) + ")");
    }
    return std::unique_ptr<GraphicsDevice>(
        std::make_unique<OffscreenDevice>(display, context, surface, config.width, config.height));
}

}  // namespace ff
