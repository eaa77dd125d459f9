// The soldier's body apart from its status logic: tilting the visible body and root motion.
#include "units/Soldier.h"

#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {

// Two rotations this close count as the same (they differ by well under a tenth of a degree).
bool SameRotation(ff::Quat a, ff::Quat b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

}  // namespace

ff::Routine Soldier::CoRotateBody(ff::Quat newRotation, float animTime) {
    ff::GameObject* body = m_bodyRootTr.get();
    if (!body) co_return;
    const ff::Quat startRot = body->transform().localRotation();
    if (SameRotation(startRot, newRotation)) co_return;
    float time = 0.0f;
    while (time < animTime) {
        // plain game time: the body straightens even while the side is paused
        time += this->time().deltaTime();
        body = m_bodyRootTr.get();
        if (!body) co_return;
        const float k = std::min(time / animTime, 1.0f);
        body->transform().SetLocalRotation(glm::slerp(startRot, newRotation, k));
        co_await ff::NextFrame{};
    }
}

void Soldier::ApplyAnimationMove(ff::Vec3 deltaPosition, ff::Quat deltaRotation) {
    if (!m_applyRootMotionFlag || !m_rigidbody) return;
    // through the physics step, so the walk pushes and is stopped like any other move
    m_rigidbody->MovePosition(transform().position() + deltaPosition);
    m_rigidbody->MoveRotation(transform().rotation() * deltaRotation);
}

void Soldier::OnAnimatorMove() {
    ff::Animator* own = gameObject().GetComponent<ff::Animator>();
    if (own) ApplyAnimationMove(own->deltaPosition(), own->deltaRotation());
}

}  // namespace Flankfall
