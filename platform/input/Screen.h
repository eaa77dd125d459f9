#pragma once
// The screen as the game sees it: size in pixels, density, orientation, safe area, whether the device is
// a phone, and the system language. Owned by the application and reached through World::Get<Screen>().

#include "platform/core/Result.h"
#include "platform/math/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ff {

/// Orientation told from the screen's size: taller than wide (or square) is Portrait.
enum class ScreenOrientation { Unknown, Portrait, Landscape };

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;
    /// Density assumed when the display does not tell.
    static constexpr float DEFAULT_DPI = 96.0f;

    /// DEFAULT_WIDTH x DEFAULT_HEIGHT, the whole screen as the safe area, the environment's language.
    Screen();

    int width() const { return m_width; }
    int height() const { return m_height; }
    Vec2 size() const { return Vec2(float(m_width), float(m_height)); }
    /// Set by the application from the drawable size (or --screen with no rendering), and by the input
    /// layer when the window is resized. Sizes below one pixel are ignored.
    void SetSize(int width, int height);

    /// Dots per inch of the display.
    float dpi() const { return m_dpi; }
    /// Values of 0 or less (the display does not know) are ignored.
    void SetDpi(float dpi);

    /// Portrait when height >= width, Landscape otherwise; Unknown only for an empty screen.
    ScreenOrientation orientation() const;

    /// The part of the screen not covered by notches and rounded corners, in pixels, origin bottom-left
    /// like touch positions. The whole screen unless an override is set; an override is clipped to the
    /// screen (an override wholly outside it gives the whole screen).
    Rect safeArea() const;
    /// Sets (or with nothing, removes) the safe-area override (--safe-area).
    void SetSafeAreaOverride(std::optional<Rect> area) { m_safeAreaOverride = area; }
    const std::optional<Rect>& safeAreaOverride() const { return m_safeAreaOverride; }

    /// True on a phone build; false on a desktop.
    bool isPhone() const { return m_isPhone; }

    /// The system language's name ("English", "Japanese", "French", ..., "Unknown").
    const std::string& systemLanguage() const { return m_systemLanguage; }
    /// Overrides the language (--lang). Use CanonicalLanguageName to check a name first.
    void SetSystemLanguage(std::string name) { m_systemLanguage = std::move(name); }

    /// The density of the first display as the video driver reports it, or nothing when video is not
    /// running or the driver does not know.
    static std::optional<float> QueryDisplayDpi();

private:
    int m_width = DEFAULT_WIDTH;
    int m_height = DEFAULT_HEIGHT;
    float m_dpi = DEFAULT_DPI;
    std::optional<Rect> m_safeAreaOverride;
    bool m_isPhone = false;
    std::string m_systemLanguage;
};

/// Parses "x,y,w,h" (pixels, decimals allowed): x, y at least 0, w, h more than 0. A failure's message is
/// one line without the switch name.
[[nodiscard]] Result<Rect> ParseSafeArea(std::string_view text);

/// Parses "WxH" (whole pixels, 1 to 16384 each).
struct ScreenSize {
    int width = 0;
    int height = 0;
};
[[nodiscard]] Result<ScreenSize> ParseScreenSize(std::string_view text);

}  // namespace ff
