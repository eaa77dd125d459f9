#pragma once
// The app's logo, drawn by code: an emblem (a diamond of board tiles in the two team colours) and the
// "FLANKFALL" wordmark in rounded bold strokes. RGBA8 pixels, top row first, premultiplied-free.

#include <cstdint>
#include <vector>

namespace Logo {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes

    /// The pixel at (x, y), y down; {0, 0, 0, 0} outside.
    struct Pixel {
        uint8_t r, g, b, a;
    };
    Pixel At(int x, int y) const;
};

class LogoArt {
public:
    /// The emblem, `size` x `size` pixels (at least 16).
    static Picture Emblem(int size);
    /// The wordmark, `width` pixels wide (at least 64); the height follows the lettering's shape.
    static Picture Wordmark(int width);
};

}  // namespace Logo
