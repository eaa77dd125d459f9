#pragma once
// Pictures written as PNG files: the renderer's screenshots, and the tools that draw the game's own art.

#include <cstdint>
#include <string>

namespace ff {

/// Writes `width` × `height` RGBA pixels, top row first, to `path`; false when the file cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba);

}  // namespace ff
