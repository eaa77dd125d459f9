/*
 * Checks the requested size, then opens either an SDL window with an OpenGL ES 3.0 context or an
 * offscreen device behind the same interface. For a window the order is fixed: SDL video must be
 * running, the GL attributes are set, then window, context and swap interval follow. WindowDevice
 * takes over the two handles once both exist, so a failure before that is cleaned up in
 * CreateWindowed.
 */
#include "platform/render/GraphicsDevice.h"

#include "platform/render/OffscreenDevice.h"

#include <GLES3/gl3.h>
#include <SDL.h>


namespace ff {
namespace {

class WindowDevice final : public GraphicsDevice {
public:
    WindowDevice(SDL_Window* window, SDL_GLContext context) : m_window(window), m_context(context) {}
    // The context goes first because it was created for this window.
    ~WindowDevice() override {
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
    bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }

private:
    struct Size {
        int x, y;
    };
    // Asked of SDL on each call, so a resize shows up without a cached size to refresh.
    Size drawable() const {
        Size s{0, 0};
        SDL_GL_GetDrawableSize(m_window, &s.x, &s.y);
        return s;
    }
    SDL_Window* m_window;
    SDL_GLContext m_context;
};

Result<std::unique_ptr<GraphicsDevice>> CreateWindowed(const GraphicsConfig& config) {
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0)
        return Fail("window graphics: SDL video is not initialised");
    // SDL reads these attributes when it creates the window and context; set afterwards they would
    // not change either.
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
    if (!window) return Fail(std::string("window graphics: cannot open a window: ") + SDL_GetError());
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The message is built before SDL_DestroyWindow, since further SDL calls may replace the
        // text SDL_GetError returns.
        Failure failure = Fail(std::string("window graphics: no OpenGL ES 3.0 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return failure;
    }
    // Interval 1 ties swaps to the display's refresh. The result is not checked, so a driver that
    // refuses it still yields a device.
    SDL_GL_SetSwapInterval(1);
    return std::unique_ptr<GraphicsDevice>(std::make_unique<WindowDevice>(window, context));
}

}  // namespace

Result<std::unique_ptr<GraphicsDevice>> CreateGraphicsDevice(const GraphicsConfig& config) {
    // Runs before either mode opens anything; 1 and 16384 pass, 0 and 16385 fail.
    if (config.width <= 0 || config.height <= 0 || config.width > 16384 || config.height > 16384) {
        return Fail("graphics: size " + std::to_string(config.width) + "x" + std::to_string(config.height) +
                    " is out of range");
    }
    return config.mode == GraphicsConfig::Mode::Window ? CreateWindowed(config) : CreateOffscreenDevice(config);
}

}  // namespace ff
