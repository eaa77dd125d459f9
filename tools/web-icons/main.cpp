// The web app's home-screen icons, drawn from the game's own emblem (a diamond of board tiles) on the
// logo screen's night blue, so the icon, the splash and the first frame read as one.
//
//   build/tools/web-icons OUT_DIR
//
// writes icon-192.png and icon-512.png (a rounded badge on a clear ground, for launchers that show the
// picture as it is) and icon-maskable-192.png and icon-maskable-512.png (the ground to every edge, the
// emblem inside the central circle that any mask shape keeps). The pictures are the same bytes on every
// run, so the committed copies in platform/web/site/icons/ can be checked against a fresh draw.
#include "platform/render/PngFile.h"
#include "presentation/hud/PictureKit.h"
#include "scenes/LogoArt.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using glm::vec2;
using glm::vec3;

// the logo screen's backdrop, lifted a touch toward the top so the badge has some depth
constexpr vec3 NIGHT{0x1B / 255.0f, 0x24 / 255.0f, 0x40 / 255.0f};
constexpr vec3 NIGHT_TOP{0x2A / 255.0f, 0x37 / 255.0f, 0x5E / 255.0f};

struct Icon {
    const char* file;
    int size;
    bool maskable;
};

// One icon: the ground (a rounded square, or the whole square for a maskable icon) and the emblem in
// its middle. A maskable icon's emblem stays inside the circle of 40 % of the size around the centre.
Flankfall::HudArt::Picture draw(const Icon& icon) {
    using namespace Flankfall::PictureKit;
    const float s = float(icon.size);
    // the emblem's diamond reaches about 0.47 of its own size from its centre
    const Logo::Picture emblem = Logo::LogoArt::Emblem(int(std::lround(s * (icon.maskable ? 0.76f : 0.80f))));
    const vec2 origin(float((icon.size - emblem.width) / 2), float((icon.size - emblem.height) / 2));
    const float inset = icon.maskable ? 0.0f : s * 0.04f;
    const float corner = icon.maskable ? 0.0f : s * 0.2f;
    return paint(icon.size, icon.size, [&](vec2 p) {
        const float ground = icon.maskable ? 1.0f : cover(roundBox(p, vec2(s * 0.5f), vec2(s * 0.5f - inset), corner));
        const Rgba under = over({}, glm::mix(NIGHT_TOP, NIGHT, std::clamp(p.y / s, 0.0f, 1.0f)), ground);
        const vec2 at = p - 0.5f - origin;
        const Logo::Picture::Pixel e = emblem.At(int(at.x), int(at.y));
        return over(under, vec3(e.r, e.g, e.b) / 255.0f, float(e.a) / 255.0f);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-icons OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "web-icons: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 2;
    }
    constexpr Icon ICONS[] = {
        {"icon-192.png", 192, false},
        {"icon-512.png", 512, false},
        {"icon-maskable-192.png", 192, true},
        {"icon-maskable-512.png", 512, true},
    };
    for (const Icon& icon : ICONS) {
        const Flankfall::HudArt::Picture picture = draw(icon);
        const std::string path = (dir / icon.file).string();
        if (!ff::WritePngFile(path, picture.width, picture.height, picture.rgba.data())) {
            std::fprintf(stderr, "web-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
