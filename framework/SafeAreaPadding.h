#pragma once
// Fits a UI element to the screen's safe area (the part clear of notches and rounded corners) and refits
// it when the device turns. The element's parent is expected to cover the whole screen.

#include "platform/input/Screen.h"
#include "platform/scene/Component.h"

namespace ff {
class RectTransform;
}

namespace BaseSystem {

class SafeAreaPadding : public ff::Component {
public:
    /// Anchors the element to the safe area: anchored position and size delta 0, anchors the safe area's
    /// corners as fractions of the screen.
    void ApplySafeArea();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    ff::RectTransform* m_uiRect = nullptr;
    ff::ScreenOrientation m_deviceOrientation = ff::ScreenOrientation::Unknown;
};

}  // namespace BaseSystem
