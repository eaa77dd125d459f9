#pragma once
// The GL ES 3.0 context and the surface it draws to: a desktop window through SDL, or an offscreen context
// through EGL that needs no display server at all (tests, CI, --video offscreen).

#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ff {

struct GraphicsConfig {
    enum class Mode { Window, Offscreen };
    Mode mode = Mode::Window;
    /// Window size in screen points (the drawable may be larger on a high-DPI screen), or the offscreen
    /// surface in pixels.
    int width = 540, height = 960;
    std::string title = "Flankfall";
};

/// Owns the GL context (and the window, in window mode). The context is current on the calling thread once
/// created. Everything GL runs on the main thread.
class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;
    virtual GraphicsConfig::Mode mode() const = 0;
    /// Drawable size in pixels. In window mode it follows resizes and is the high-DPI pixel size.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    /// Window size in screen points (equal to the pixel size offscreen and on ordinary screens). Mouse and
    /// touch events arrive in points; multiply by pixelWidth() / windowWidth() for pixels.
    virtual int windowWidth() const = 0;
    virtual int windowHeight() const = 0;
    /// The SDL window id in window mode (to match SDL events to this window), 0 offscreen.
    virtual uint32_t windowId() const = 0;
    /// True when frames are shown somewhere (a window); offscreen the renderer's own frame buffer is the result.
    virtual bool hasScreen() const = 0;
    /// Shows the frame: swaps buffers in a window, flushes offscreen.
    virtual void Present() = 0;
    /// Makes this device's context current on the calling thread. False if the driver refuses.
    virtual bool MakeCurrent() = 0;
};

/// Opens a device. Window mode expects SDL_Init(SDL_INIT_VIDEO) to have been called by the app. A one-line
/// reason when no GL ES 3.0 context can be had.
Result<std::unique_ptr<GraphicsDevice>> CreateGraphicsDevice(const GraphicsConfig& config);

}  // namespace ff
