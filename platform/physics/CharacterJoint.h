#pragma once
// A ball joint with a twist axis and two swing limits, for ragdolls: it ties the Rigidbody on its own
// object to a connected body (or to the world when there is none). Angles are in degrees and measure how
// the own body has turned, relative to the connected body (or the world), from the pose both had when the
// joint was made: a positive twist is a positive turn about the twist axis (AngleAxis), swing 1 turns
// about the swing axis and swing 2 about the third axis. Twist runs from the low to the high limit; each
// swing is symmetric (swing 1 at most 89°, swing 2 at most 177°).

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace ff {

class PhysicsWorld;
class Rigidbody;
struct JointBackend;

/// A limit angle in degrees. (Limits do not bounce: the solver stops a body at a limit, or a limit spring
/// pulls it back.)
struct SoftJointLimit {
    float limit = 0.0f;
};

/// Softens a limit: past it the body is pulled back with stiffness `spring` (N·m per radian) and damped by
/// `damper`; 0 spring means a hard limit.
struct SoftJointLimitSpring {
    float spring = 0.0f;
    float damper = 0.0f;
};

class CharacterJoint final : public Component {
public:
    ~CharacterJoint() override;

    /// The other body; null ties the joint to the world.
    Rigidbody* connectedBody() const { return m_connectedBody.get(); }
    void SetConnectedBody(Rigidbody* body);
    /// Joint position in this object's local space.
    Vec3 anchor() const { return m_anchor; }
    void SetAnchor(Vec3 a);
    /// Joint position in the connected body's local space; by default taken from where the anchor is when
    /// the joint is made.
    Vec3 connectedAnchor() const { return m_connectedAnchor; }
    void SetConnectedAnchor(Vec3 a);
    bool autoConfigureConnectedAnchor() const { return m_autoConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);
    /// Twist axis in local space (default +x).
    Vec3 axis() const { return m_axis; }
    void SetAxis(Vec3 a);
    /// First swing axis in local space (default +y); the second is their cross product.
    Vec3 swingAxis() const { return m_swingAxis; }
    void SetSwingAxis(Vec3 a);

    SoftJointLimit lowTwistLimit() const { return m_lowTwist; }
    void SetLowTwistLimit(SoftJointLimit l);
    SoftJointLimit highTwistLimit() const { return m_highTwist; }
    void SetHighTwistLimit(SoftJointLimit l);
    SoftJointLimit swing1Limit() const { return m_swing1; }
    void SetSwing1Limit(SoftJointLimit l);
    SoftJointLimit swing2Limit() const { return m_swing2; }
    void SetSwing2Limit(SoftJointLimit l);
    SoftJointLimitSpring twistLimitSpring() const { return m_twistSpring; }
    void SetTwistLimitSpring(SoftJointLimitSpring s);
    SoftJointLimitSpring swingLimitSpring() const { return m_swingSpring; }
    void SetSwingLimitSpring(SoftJointLimitSpring s);

    /// Whether the two joined bodies collide with each other (default false).
    bool enableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool on);
    /// Force (N) / torque (N·m) above which the joint breaks (infinite by default). The solver has one
    /// threshold per joint, so the smaller of the two is what breaks it, compared with what the joint
    /// carries in one step. A broken joint stays broken.
    float breakForce() const { return m_breakForce; }
    void SetBreakForce(float f);
    float breakTorque() const { return m_breakTorque; }
    void SetBreakTorque(float t);
    /// True once the joint has broken (it then holds nothing, for good).
    bool isBroken() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void changed();

    Ref<Rigidbody> m_connectedBody;
    Vec3 m_anchor{0.0f};
    Vec3 m_connectedAnchor{0.0f};
    bool m_autoConnectedAnchor = true;
    Vec3 m_axis{1, 0, 0};
    Vec3 m_swingAxis{0, 1, 0};
    SoftJointLimit m_lowTwist{-20.0f};
    SoftJointLimit m_highTwist{70.0f};
    SoftJointLimit m_swing1{40.0f};
    SoftJointLimit m_swing2{40.0f};
    SoftJointLimitSpring m_twistSpring;
    SoftJointLimitSpring m_swingSpring;
    bool m_enableCollision = false;
    bool m_broken = false;
    float m_breakForce = 1e30f;
    float m_breakTorque = 1e30f;
    PhysicsWorld* m_physics = nullptr;
    JointBackend* m_backend = nullptr;
};

}  // namespace ff
