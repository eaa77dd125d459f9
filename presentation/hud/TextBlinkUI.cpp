/*
 * Drives a text's alpha from the clock. Start caches the text and its colour, and Update changes
 * only the alpha of that cached colour, so red, green and blue stay as Start found them.
 */
#include "presentation/hud/TextBlinkUI.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <numbers>

namespace Flankfall {

float TextBlinkUI::AlphaAt(double seconds) {
    // abs folds the sine's negative half upwards, so one full blink takes BLINK_CYCLE, not twice
    // that.
    return float(std::abs(std::sin(std::numbers::pi * seconds / double(BLINK_CYCLE))));
}

void TextBlinkUI::Start() {
    m_text = gameObject().GetComponent<ff::Text>();
    if (ff::Text* text = m_text.get()) m_baseColor = text->color();
}

void TextBlinkUI::Update() {
    ff::Text* text = m_text.get();
    if (!text) return;
    m_baseColor.a = AlphaAt(time().realtimeSinceStartup());
    text->SetColor(m_baseColor);
}

}  // namespace Flankfall
