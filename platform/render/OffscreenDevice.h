#pragma once
// The offscreen GL ES 3.0 context (GraphicsDevice's offscreen mode): EGL without a display server natively;
// the browser has no such thing, only its canvas.

#include "platform/render/GraphicsDevice.h"

namespace ff {

/// A one-line reason when no offscreen context can be had.
Result<std::unique_ptr<GraphicsDevice>> CreateOffscreenDevice(const GraphicsConfig& config);

}  // namespace ff
