#pragma once
// The offscreen GL ES 3.0 context (GraphicsDevice's offscreen mode): EGL without a display server natively;
// the browser has no such thing, only its canvas.

#include "platform/render/GraphicsDevice.h"

namespace ff {

/// Null and a one-line reason in `outError` when no offscreen context can be had.
std::unique_ptr<GraphicsDevice> CreateOffscreenDevice(const GraphicsConfig& config, std::string& outError);

}  // namespace ff
