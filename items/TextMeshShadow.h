#pragma once
// A dark copy of a floating 3D text, drawn just behind it and a little lower, so the bomb's countdown reads
// on light and coloured tiles alike. Follows the source's words every frame.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace ff {
class TextMesh;
}

namespace Flankfall {

class TextMeshShadow : public ff::Component {
public:
    /// The text shaded; the shadow is the TextMesh on this component's own object.
    ff::Ref<ff::TextMesh> m_source;

    void LateUpdate() override;
};

}  // namespace Flankfall
