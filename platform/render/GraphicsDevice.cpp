/*
 * Opens an OpenGL ES 3.0 context behind one interface, either in an SDL window or offscreen
 * through EGL. CreateGraphicsDevice checks the size and picks the path; each path builds its
 * handles in order, makes the context current and only then wraps them in a device object, which
 * owns them from there on. A step that fails fills outError and returns null, after releasing the
 * window, surface or context made so far.
 */
#include "platform/render/GraphicsDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>

namespace ff {
namespace {

// Takes over both SDL handles and destroys them itself, so the creator must not free them after
// construction. Sizes are asked of SDL on each call, not stored, which is how a resize or a move
// to a screen of another density shows up without any event handling here.
class WindowDevice final : public GraphicsDevice {
public:
    WindowDevice(SDL_Window* window, SDL_GLContext context) : m_window(window), m_context(context) {}
    ~WindowDevice() override {
        // The context goes before the window it was created for.
        SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
    }
    GraphicsConfig::Mode mode() const override { return GraphicsConfig::Mode::Window; }
    int pixelWidth() const override { return drawable().x; }
    int pixelHeight() const override { return drawable().y; }
    int windowWidth() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        return w;
    }
    int windowHeight() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        return h;
    }
    uint32_t windowId() const override { return SDL_GetWindowID(m_window); }
    bool hasScreen() const override { return true; }
    void Present() override { SDL_GL_SwapWindow(m_window); }
    // SDL returns 0 for success, hence the comparison.
    bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }

private:
    struct Size {
        int x, y;
    };
    Size drawable() const {
        Size s{0, 0};
        SDL_GL_GetDrawableSize(m_window, &s.x, &s.y);
        return s;
    }
    SDL_Window* m_window;
    SDL_GLContext m_context;
};

// Owns an EGL context and perhaps a small pbuffer. The sizes it reports are the configured ones,
// not the pbuffer's: with a 540x960 config it answers 540 and 960 while the surface is 16x16 or
// absent.
class OffscreenDevice final : public GraphicsDevice {
public:
    OffscreenDevice(EGLDisplay display, EGLContext context, EGLSurface surface, int width, int height)
        : m_display(display), m_context(context), m_surface(surface), m_width(width), m_height(height) {}
    ~OffscreenDevice() override {
        // EGL puts off destroying a context or surface that is still current, so both are released
        // from the thread first.
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
        eglDestroyContext(m_display, m_context);
        // The display stays initialised: EGL displays are shared per process, and terminating one here
        // would pull the context out from under a second device made later in the same run.
    }
    GraphicsConfig::Mode mode() const override { return GraphicsConfig::Mode::Offscreen; }
    int pixelWidth() const override { return m_width; }
    int pixelHeight() const override { return m_height; }
    int windowWidth() const override { return m_width; }
    int windowHeight() const override { return m_height; }
    uint32_t windowId() const override { return 0; }
    bool hasScreen() const override { return false; }
    // There are no buffers to show, so this only pushes the queued GL commands to the driver.
    void Present() override { glFlush(); }
    // m_surface may be EGL_NO_SURFACE here; CreateOffscreen has already made the same pair current
    // once, so the driver accepts it.
    bool MakeCurrent() override { return eglMakeCurrent(m_display, m_surface, m_surface, m_context) == EGL_TRUE; }

private:
    EGLDisplay m_display;
    EGLContext m_context;
    EGLSurface m_surface;
    int m_width, m_height;
};

// Looks for a whole word in a space-separated extension list. A bare strstr would also accept a
// prefix: "EGL_EXT_platform" is found at the start of "EGL_EXT_platform_device", but the next
// character is '_', so endOk is false and the search moves on. A null list, which EGL gives when
// it has no client extensions, counts as not found.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// Returns a display that is already initialised, or EGL_NO_DISPLAY. Failing at one platform is not
// an error; the next one is tried.
EGLDisplay OpenHeadlessDisplay() {
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // Extension entry points have to be looked up at run time. A non-null pointer does not prove
    // that a platform is supported, so the extension list is checked as well before each use.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    // Surfaceless first: it needs neither a display server nor a GPU node, which is what CI has.
    if (HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    }
    if (HasExtension(clientExt, "EGL_EXT_platform_device")) {
        auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        // At most 8 devices are listed, and count says how many were written. The first one whose
        // display initialises wins, so a device without a usable driver is passed over.
        if (queryDevices && queryDevices(8, devices, &count)) {
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
            }
        }
    }
    return EGL_NO_DISPLAY;
}

std::unique_ptr<GraphicsDevice> CreateOffscreen(const GraphicsConfig& config, std::string& outError) {
    EGLDisplay display = OpenHeadlessDisplay();
    if (display == EGL_NO_DISPLAY) {
        outError = "offscreen graphics: no EGL display without a window system (surfaceless or device platform)";
        return nullptr;
    }
    // eglCreateContext makes a context for whichever API is bound, so this has to come before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        outError = "offscreen graphics: EGL cannot bind the OpenGL ES API";
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,   EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                    EGL_RED_SIZE,        8,                 EGL_GREEN_SIZE,      8,
                                    EGL_BLUE_SIZE,       8,                 EGL_ALPHA_SIZE,      8,
                                    EGL_NONE};
    EGLConfig eglConfig = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed and still match nothing, so the count is tested too. The result
    // is kept because it later decides whether a pbuffer may be created from this config.
    bool pbuffer = eglChooseConfig(display, configAttribs, &eglConfig, 1, &count) && count > 0;
    if (!pbuffer) {
        // Surfaceless displays may offer no pbuffer configs; any ES3 config with a surfaceless context will do.
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        if (!eglChooseConfig(display, anyAttribs, &eglConfig, 1, &count) || count == 0) eglConfig = nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, eglConfig, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        outError = "offscreen graphics: no OpenGL ES 3.0 context (EGL error " + std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    // A tiny pbuffer keeps drivers that dislike surfaceless contexts happy; the renderer draws into its own
    // frame buffer object at the configured size either way.
    EGLSurface surface = EGL_NO_SURFACE;
    // A config from the fallback query was not asked for pbuffer support, so in that case the
    // surface stays EGL_NO_SURFACE.
    if (pbuffer) {
        const EGLint pbAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, eglConfig, pbAttribs);
    }
    // No device object exists yet to own the handles, so a failure releases them here.
    if (!eglMakeCurrent(display, surface, surface, context)) {
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
        outError = "offscreen graphics: cannot make the EGL context current (EGL error " +
                   std::to_string(eglGetError()) + ")";
        return nullptr;
    }
    return std::make_unique<OffscreenDevice>(display, context, surface, config.width, config.height);
}

std::unique_ptr<GraphicsDevice> CreateWindowed(const GraphicsConfig& config, std::string& outError) {
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0) {
        outError = "window graphics: SDL video is not initialised";
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before either call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own buffers and blits
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          config.width, config.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        outError = std::string("window graphics: cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The SDL error text is copied before the window is destroyed, since another SDL call
        // could replace it.
        outError = std::string("window graphics: no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // The interval applies to the current context, which SDL_GL_CreateContext has just set. With
    // 1, Present waits for the screen's refresh.
    SDL_GL_SetSwapInterval(1);
    return std::make_unique<WindowDevice>(window, context);
}

}  // namespace

// Sides from 1 to 16384 pass. The check runs before any graphics call, so a refused size such as
// 0x960 leaves nothing to clean up.
std::unique_ptr<GraphicsDevice> CreateGraphicsDevice(const GraphicsConfig& config, std::string& outError) {
    if (config.width <= 0 || config.height <= 0 || config.width > 16384 || config.height > 16384) {
        outError = "graphics: size " + std::to_string(config.width) + "x" + std::to_string(config.height) +
                   " is out of range";
        return nullptr;
    }
    return config.mode == GraphicsConfig::Mode::Window ? CreateWindowed(config, outError)
                                                       : CreateOffscreen(config, outError);
}

}  // namespace ff
