#pragma once
// The match clock: seconds and sixtieths as "{0}'{1}", rebuilt every frame of play from one reused buffer.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace ff {
class Text;
}

namespace Flankfall {

class TimerUI : public ff::Component {
public:
    /// The clock's text element (scene data; the first Text on this object or below when not set).
    ff::Ref<ff::Text> m_timeText;

    /// Shows `seconds`: whole seconds truncated toward zero, then the fraction in sixtieths truncated and
    /// clamped to 0..59, two digits: 60 -> "60'00", 59.5 -> "59'30", -0.01 -> "0'00".
    void SetTime(float seconds);

    /// The text SetTime shows for `seconds`, written into `out` (cleared first; no allocation once it has room).
    static void FormatTime(float seconds, std::string& out);

    void Awake() override;

private:
    std::string m_sb;  // the one text builder, reused every frame
};

}  // namespace Flankfall
