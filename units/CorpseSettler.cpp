#include "units/CorpseSettler.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <glm/geometric.hpp>

namespace Flankfall {

namespace {

// the part's body has another part's body above it in the hierarchy
bool HangsFromAnother(const ff::Rigidbody& rb, const std::vector<ff::Rigidbody*>& all) {
    for (const ff::Transform* t = rb.transform().parent(); t; t = t->parent()) {
        for (const ff::Rigidbody* other : all) {
            if (other != &rb && &other->transform() == t) return true;
        }
    }
    return false;
}

}  // namespace

void CorpseSettler::Start() {
    std::vector<ff::Rigidbody*> bodies;
    gameObject().GetComponentsInChildren(bodies, true);
    std::vector<ff::Rigidbody*> parts;
    for (ff::Rigidbody* rb : bodies) {
        // the soldier's own body is held kinematic once dead: it is not part of the ragdoll
        if (rb->isKinematic() || &rb->gameObject() == &gameObject()) continue;
        parts.push_back(rb);
    }
    for (ff::Rigidbody* rb : parts) {
        if (!m_keeper && !HangsFromAnother(*rb, parts)) m_keeper = rb;
    }
    if (!m_keeper) {
        m_settled = true;  // nothing to rest
        return;
    }
    m_parts.reserve(parts.size());
    m_parts.emplace_back(m_keeper.get());
    for (ff::Rigidbody* rb : parts) {
        if (rb != m_keeper.get()) m_parts.emplace_back(rb);
    }
    std::vector<ff::CharacterJoint*> joints;
    gameObject().GetComponentsInChildren(joints, true);
    m_joints.assign(joints.begin(), joints.end());
}

void CorpseSettler::Update() {
    if (m_settled) return;
    m_age += time().deltaTime();
    if (m_age < SETTLE_AFTER) return;
    bool still = true;
    for (const ff::Ref<ff::Rigidbody>& part : m_parts) {
        const ff::Rigidbody* rb = part.get();
        if (!rb || !rb->enabled()) continue;
        if (glm::length(rb->velocity()) > STILL_SPEED || glm::length(rb->angularVelocity()) > STILL_TURN) {
            still = false;
            break;
        }
    }
    m_stillFrames = still ? m_stillFrames + 1 : 0;
    if (m_stillFrames >= STILL_FRAMES) settle();
}

void CorpseSettler::settle() {
    m_settled = true;
    for (const ff::Ref<ff::CharacterJoint>& joint : m_joints) {
        if (ff::CharacterJoint* j = joint.get()) j->SetEnabled(false);
    }
    // the parts' colliders find the keeper, the nearest body above them, at the physics world's next flush
    for (size_t i = 1; i < m_parts.size(); ++i) {
        if (ff::Rigidbody* rb = m_parts[i].get()) rb->SetEnabled(false);
    }
}

}  // namespace Flankfall
