#pragma once
// A drop shadow for a UI text: a second text drawn just before the one it shades, following its words and
// its alpha every frame, so a text that blinks or changes keeps its shadow.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace ff {
class Text;
}

namespace Flankfall {

class TextShadow : public ff::Component {
public:
    ff::Ref<ff::Text> m_source;  ///< the text shaded
    float m_opacity = 0.55f;     ///< the shadow's alpha when the source is fully shown

    /// Copies the source's text, and its alpha times m_opacity, onto the text on this object; hides with
    /// the source.
    void LateUpdate() override;
};

}  // namespace Flankfall
