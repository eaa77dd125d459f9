#pragma once
// A flat sprite that always faces the camera: its rotation follows the main camera's.

#include "platform/scene/Component.h"

namespace Flankfall {

class Billboard : public ff::Component {
public:
    void LateUpdate() override;
};

}  // namespace Flankfall
