// The "PauseOverlay" canvas: a dim layer over the whole screen and, inside the safe area, the word "Paused",
// the blinking "Touch to resume" and three plates, the sound, vibration and music toggles. Sizes are units of the
// 720-wide reference canvas, as in the HUD.
#include "presentation/hud/HudArt.h"
#include "presentation/hud/PauseOverlay.h"
#include "presentation/hud/TextBlinkUI.h"
#include "presentation/hud/TextShadow.h"
#include "presentation/hud/UiBuilder.h"

#include "framework/SafeAreaPadding.h"
#include "match/BattleDefines.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace Flankfall {

namespace {

using ff::Color;
using ff::Vec2;

constexpr Color DIM = Color(0.02f, 0.04f, 0.1f, 0.55f);
constexpr Color TITLE = Color::FromHex(0xFFE9A8);  // the warm cream of the opponent's name
constexpr Color PLATE_FILL = Color(0.17f, 0.23f, 0.4f, 0.95f);
constexpr Color PLATE_RIM = Color(1.0f, 1.0f, 1.0f, 0.9f);
constexpr Vec2 BUTTON_SIZE{460.0f, 112.0f};
// behind the words and the toggles, so the HUD's own words do not show through; its top where it always was,
// it reaches down past the music toggle
constexpr Vec2 CARD_SIZE{600.0f, 790.0f};
constexpr float CARD_Y = -55.0f;
constexpr Color CARD_FILL = Color(0.05f, 0.07f, 0.14f, 0.95f);
constexpr Color CARD_RIM = Color(1.0f, 1.0f, 1.0f, 0.45f);
constexpr float TITLE_Y = 230.0f;
constexpr float PROMPT_Y = 110.0f;
constexpr float SOUND_Y = -60.0f;
constexpr float VIBRATION_Y = -210.0f;
constexpr float MUSIC_Y = -360.0f;

// The card behind the words: a rounded panel with a thin light rim (the HUD's plates scale their rim with
// their height, too heavy at this size). Straight alpha, top row first, as HudArt's pictures.
HudArt::Picture cardPicture(int width, int height, Color fill, Color rim, float radius, float rimWidth) {
    HudArt::Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(size_t(width) * size_t(height) * 4);
    const Vec2 half(float(width) * 0.5f - 1.0f, float(height) * 0.5f - 1.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // signed distance to the rounded rectangle, negative inside
            const Vec2 p(std::fabs(float(x) + 0.5f - float(width) * 0.5f), std::fabs(float(y) + 0.5f - float(height) * 0.5f));
            const Vec2 q = p - (half - Vec2(radius));
            const float d = glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            const float inRim = std::clamp(d + rimWidth + 0.5f, 0.0f, 1.0f);
            const Color c = Color(fill.r + (rim.r - fill.r) * inRim, fill.g + (rim.g - fill.g) * inRim,
                                  fill.b + (rim.b - fill.b) * inRim, (fill.a + (rim.a - fill.a) * inRim) * cover);
            uint8_t* out = &picture.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            out[0] = uint8_t(std::lround(c.r * 255.0f));
            out[1] = uint8_t(std::lround(c.g * 255.0f));
            out[2] = uint8_t(std::lround(c.b * 255.0f));
            out[3] = uint8_t(std::lround(c.a * 255.0f));
        }
    }
    return picture;
}

ff::GameObject& element(ff::World& world, ff::Transform& parent, const std::string& name, Vec2 position, Vec2 size) {
    return UiBuilder::Element(world, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

// A centred line of text with its drop shadow beneath.
ff::Text& text(ff::World& world, ff::Transform& parent, const std::string& name, Vec2 position, Vec2 size,
               int fontSize, Color colour, std::string_view words) {
    return UiBuilder::ShadowedText(world, parent, name, {0.5f, 0.5f}, position, size, fontSize, colour, 3.0f, words);
}

// A toggle: a rounded plate the size of its touch area with its caption on it.
ff::RectTransform& button(ff::World& world, ff::Draw2D* draw, ff::Transform& parent, const char* name, float y,
                          ff::Ref<ff::Text>& outCaption) {
    ff::GameObject& plate = element(world, parent, name, {0.0f, y}, BUTTON_SIZE);
    ff::Image& image = plate.AddComponent<ff::Image>();
    image.SetRaycastTarget(false);
    if (draw) {
        // drawn once per process: every match's overlay shows the same plate
        static const HudArt::Picture picture =
            HudArt::Plate(int(BUTTON_SIZE.x), int(BUTTON_SIZE.y), PLATE_FILL, PLATE_RIM, BUTTON_SIZE.y * 0.42f);
        image.SetSprite(HudArt::Upload(*draw, picture));
    } else {
        image.SetColor(PLATE_FILL);
    }
    outCaption = &text(world, plate.transform(), "Caption", {0.0f, 2.0f}, BUTTON_SIZE, 52, Color(1, 1, 1, 1), "");
    return ff::RectTransform::Of(plate);
}

}  // namespace

void RegisterPauseOverlayTemplate(ff::World& world) {
    world.RegisterTemplate(PauseOverlay::TEMPLATE_NAME, [](ff::World& w) -> ff::GameObject* {
        ff::Draw2D* draw = w.Get<ff::Draw2D>();
        ff::GameObject& root = UiBuilder::CanvasRoot(w, PauseOverlay::TEMPLATE_NAME, PauseOverlay::SORTING_ORDER);
        PauseOverlay& overlay = root.AddComponent<PauseOverlay>();

        ff::GameObject& panel = w.CreateObject(PauseOverlay::PANEL_NAME, &root.transform());
        ff::RectTransform::Of(panel).StretchToParent();
        overlay.m_panel = &panel;
        // the dim layer covers the whole screen, notch and corners too
        ff::GameObject& dim = w.CreateObject("Dim", &panel.transform());
        ff::RectTransform::Of(dim).StretchToParent();
        ff::Image& dimImage = dim.AddComponent<ff::Image>();
        dimImage.SetRaycastTarget(false);
        dimImage.SetColor(DIM);

        ff::GameObject& safe = w.CreateObject("SafeArea", &panel.transform());
        ff::RectTransform::Of(safe).StretchToParent();
        safe.AddComponent<BaseSystem::SafeAreaPadding>();
        ff::GameObject& card = element(w, safe.transform(), "Card", {0.0f, CARD_Y}, CARD_SIZE);
        ff::Image& cardImage = card.AddComponent<ff::Image>();
        cardImage.SetRaycastTarget(false);
        if (draw) {
            static const HudArt::Picture picture =
                cardPicture(int(CARD_SIZE.x), int(CARD_SIZE.y), CARD_FILL, CARD_RIM, 44.0f, 4.0f);
            cardImage.SetSprite(HudArt::Upload(*draw, picture));
        } else {
            cardImage.SetColor(CARD_FILL);
        }
        overlay.m_titleText = &text(w, safe.transform(), "Title", {0.0f, TITLE_Y}, {640.0f, 130.0f}, 112, TITLE, "Paused");
        ff::Text& prompt =
            text(w, safe.transform(), "Prompt", {0.0f, PROMPT_Y}, {640.0f, 80.0f}, 50, Color(1, 1, 1, 1), "Touch to resume");
        prompt.gameObject().AddComponent<TextBlinkUI>();
        overlay.m_promptText = &prompt;
        overlay.m_soundButton = &button(w, draw, safe.transform(), PauseOverlay::SOUND_BUTTON_NAME, SOUND_Y, overlay.m_soundText);
        overlay.m_vibrationButton =
            &button(w, draw, safe.transform(), PauseOverlay::VIBRATION_BUTTON_NAME, VIBRATION_Y, overlay.m_vibrationText);
        overlay.m_musicButton =
            &button(w, draw, safe.transform(), PauseOverlay::MUSIC_BUTTON_NAME, MUSIC_Y, overlay.m_musicText);
        panel.SetActive(false);
        return &root;
    });
}

}  // namespace Flankfall
