/*
 * Passes the model's root motion and fight events up to its soldier. Each callback repeats the
 * lookup while the soldier is missing, then does nothing if it is still not found.
 */
#include "units/SoldierAnimCallback.h"

#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "units/Soldier.h"

namespace Flankfall {

void SoldierAnimCallback::Start() {
    find();
}

// Sets both references together, so a repeated lookup for a missing soldier also refreshes the
// animator.
void SoldierAnimCallback::find() {
    m_soldier = gameObject().GetComponentInParent<Soldier>();
    m_animator = gameObject().GetComponent<ff::Animator>();
}

void SoldierAnimCallback::OnAnimatorMove() {
    // the animator may step before this component's first frame
    if (!m_soldier) find();
    ff::Animator* animator = m_animator.get();
    Soldier* soldier = m_soldier.get();
    if (animator && soldier) soldier->ApplyAnimationMove(animator->deltaPosition(), animator->deltaRotation());
}

void SoldierAnimCallback::OnAnimationEvent(std::string_view name, int intArgument) {
    // The argument is passed on still packed.
    if (name == "AnimEvent_FightCollision") AnimEvent_FightCollision(intArgument);
}

void SoldierAnimCallback::AnimEvent_FightCollision(int param) {
    if (!m_soldier) find();
    if (Soldier* soldier = m_soldier.get()) soldier->AnimEvent_FightCollision(param);
}

}  // namespace Flankfall
