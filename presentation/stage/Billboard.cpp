#include "presentation/stage/Billboard.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace Flankfall {

// late, so a camera moved by a routine this frame is already where it will be drawn from
void Billboard::LateUpdate() {
    if (const ff::Camera* camera = ff::Camera::Main(world())) transform().SetRotation(camera->transform().rotation());
}

}  // namespace Flankfall
