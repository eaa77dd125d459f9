#pragma once
// Sits on the soldier's model object next to its animator and hands that animator's root motion and clip
// events to the Soldier on the root (the animator raises them on its own object only).

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string_view>

namespace ff {
class Animator;
}

namespace Flankfall {

class Soldier;

class SoldierAnimCallback : public ff::Component {
public:
    /// Finds the Soldier on this object or the nearest parent, and the animator on this object.
    void Start() override;
    /// Root motion of the model's animator: Soldier::ApplyAnimationMove with the animator's deltas.
    void OnAnimatorMove() override;
    /// "AnimEvent_FightCollision" goes to AnimEvent_FightCollision; other names are ignored.
    void OnAnimationEvent(std::string_view name, int intArgument) override;
    /// Fight clip event: Soldier::AnimEvent_FightCollision(param).
    void AnimEvent_FightCollision(int param);

private:
    void find();

    ff::Ref<Soldier> m_soldier;
    ff::Ref<ff::Animator> m_animator;
};

}  // namespace Flankfall
