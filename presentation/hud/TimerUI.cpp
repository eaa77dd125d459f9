/*
 * Turns seconds into clock text. Awake settles which text element to use and reserves the buffer
 * that SetTime refills through FormatTime.
 */
#include "presentation/hud/TimerUI.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Flankfall {

void TimerUI::FormatTime(float seconds, std::string& out) {
    out.clear();
    // NaN would pass through the clamp below, and converting it to int is undefined.
    if (!std::isfinite(seconds)) seconds = 0.0f;
    // an int holds any clock we show; a wild value must not overflow the conversion
    seconds = std::clamp(seconds, -1.0e9f, 1.0e9f);
    const int whole = int(std::trunc(seconds));
    // Negative times have a negative remainder, which the clamp turns into 00: -2.5 shows as
    // -2'00.
    const int fraction = std::clamp(int(std::trunc(std::fmod(seconds, 1.0f) * 60.0f)), 0, 59);
    // The longest whole part, -1000000000, takes 11 characters, so to_chars cannot run out of
    // room.
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, whole).ptr;
    out.append(buffer, end);
    out.push_back('\'');
    out.push_back(char('0' + fraction / 10));
    out.push_back(char('0' + fraction % 10));
}

void TimerUI::Awake() {
    m_sb.reserve(16);
    if (!m_timeText) m_timeText = gameObject().GetComponentInChildren<ff::Text>(true);
}

void TimerUI::SetTime(float seconds) {
    FormatTime(seconds, m_sb);
    if (ff::Text* text = m_timeText.get()) text->SetText(m_sb);
}

}  // namespace Flankfall
