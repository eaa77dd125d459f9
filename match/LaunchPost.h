#pragma once
// Where a team's soldiers go to be thrown, as the master hands it to them: the team's catapult's object and
// the waiting place behind it, in the catapult's own frame. Plain data, so a soldier needs no catapult class.

#include "platform/math/Types.h"
#include "platform/scene/Ref.h"

namespace ff {
class GameObject;
}

namespace Flankfall {

struct LaunchPost {
    ff::Ref<ff::GameObject> catapult;  ///< empty when the team has no catapult
    ff::Vec3 localBack{0.0f};
};

}  // namespace Flankfall
