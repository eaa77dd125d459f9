#include "platform/render/OffscreenDevice.h"

namespace ff {

std::unique_ptr<GraphicsDevice> CreateOffscreenDevice(const GraphicsConfig&, std::string& outError) {
    outError = "offscreen graphics: not in the browser, where the page's canvas is the screen (use --video window or none)";
    return nullptr;
}

}  // namespace ff
