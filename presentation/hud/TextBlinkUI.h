#pragma once
// A text that fades out and in once a second by itself (the touch prompt).

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace ff {
class Text;
}

namespace Flankfall {

class TextBlinkUI : public ff::Component {
public:
    /// Seconds from one fully shown moment to the next.
    static constexpr float BLINK_CYCLE = 1.0f;

    /// |sin(pi * t / BLINK_CYCLE)| for t seconds of application time: 0 at whole seconds, 1 at half seconds.
    static float AlphaAt(double seconds);

    /// Remembers the text element on this object and its colour.
    void Start() override;
    /// Sets the text's alpha to AlphaAt(real time since start-up), keeping its red, green and blue.
    void Update() override;

    ff::Color baseColor() const { return m_baseColor; }

private:
    ff::Ref<ff::Text> m_text;
    ff::Color m_baseColor;
};

}  // namespace Flankfall
