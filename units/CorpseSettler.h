#pragma once
// Rests a ragdoll once it has come to lie still. Added to a dying soldier's object next to its ragdoll:
// when every part has been slow for a moment, the joints and the bodies of all parts but the topmost are
// switched off, and their colliders become part of the topmost body. The corpse then lies as one rigid
// body in the pose it fell in: it is still pushed, tossed by a turning tile and thrown by a blast, but costs
// the solver one body instead of a chain of seven with their joints. A crowd's fallen are most of the work
// of a busy step; once down, a body that no longer bends looks no different.

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace Flankfall {

class CorpseSettler : public ff::Component {
public:
    /// No settling before this long after the fall began: the collapse itself is all ragdoll.
    static constexpr float SETTLE_AFTER = 1.0f;
    /// Every part at most this fast (m/s, rad/s) ...
    static constexpr float STILL_SPEED = 0.3f;
    static constexpr float STILL_TURN = 1.5f;
    /// ... over this many frames in a row.
    static constexpr int STILL_FRAMES = 10;

    /// Collects the ragdoll's bodies (every dynamic body below this object) and joints.
    void Start() override;
    void Update() override;

    bool settled() const { return m_settled; }
    /// The body that carries the whole corpse once settled.
    ff::Rigidbody* keeper() const { return m_keeper.get(); }

private:
    void settle();

    std::vector<ff::Ref<ff::Rigidbody>> m_parts;  // the keeper first
    std::vector<ff::Ref<ff::CharacterJoint>> m_joints;
    ff::Ref<ff::Rigidbody> m_keeper;
    float m_age = 0.0f;
    int m_stillFrames = 0;
    bool m_settled = false;
};

}  // namespace Flankfall
