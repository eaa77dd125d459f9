/*
 * Refuses every request for an offscreen device, whatever the config, with an error Result.
 */
#include "platform/render/OffscreenDevice.h"

namespace ff {

Result<std::unique_ptr<GraphicsDevice>> CreateOffscreenDevice(const GraphicsConfig&) {
    return Fail(
        "offscreen graphics: not in the browser, where the page's canvas is the screen (use --video window or none)");
}

}  // namespace ff
