#include "units/RagdollTemplate.h"

#include "framework/SceneData.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "units/SoldierParts.h"

#include <array>
#include <string>

namespace Flankfall {

namespace {

using namespace SoldierParts;

enum class Shape { Box, Sphere, Capsule };

// One bone of the ragdoll. Bones pivot at their joint: limbs hang along −y from it, the spine and the
// head rise along +y. Angles follow CharacterJoint: the bone's turn relative to its parent bone.
struct PartSpec {
    std::string_view name;
    std::string_view parent;  // empty: no joint (the hips move freely)
    ff::Vec3 localPosition{0.0f};
    Shape shape = Shape::Box;
    ff::Vec3 size{0.2f};  // box: edges; sphere: x is the radius; capsule: x radius, y height
    ff::Vec3 center{0.0f};
    float mass = 1.0f;
    ff::Vec3 axis{1, 0, 0};       // twist axis: the bend of a knee, an elbow, a hip or a shoulder
    ff::Vec3 swingAxis{0, 1, 0};  // swing 1 turns the bone about its own length
    float lowTwist = 0.0f, highTwist = 0.0f, swing1 = 0.0f, swing2 = 0.0f;
};

// A positive turn about +x swings a hanging bone's end backwards (−z) and a rising one's forwards (+z).
constexpr std::array<PartSpec, 11> DEFAULT_PARTS = {{
    {HIPS, "", {0, 0.55f, 0}, Shape::Box, {0.34f, 0.2f, 0.22f}, {0, 0, 0}, 3.0f},
    {SPINE, HIPS, {0, 0.08f, 0}, Shape::Box, {0.36f, 0.36f, 0.24f}, {0, 0.2f, 0}, 3.0f, {1, 0, 0}, {0, 1, 0},
     -20.0f, 45.0f, 20.0f, 20.0f},
    {HEAD, SPINE, {0, 0.42f, 0}, Shape::Sphere, {0.19f, 0, 0}, {0, 0.17f, 0}, 1.0f, {1, 0, 0}, {0, 1, 0},
     -30.0f, 40.0f, 35.0f, 20.0f},
    {UPPER_ARM_L, SPINE, {-0.25f, 0.34f, 0}, Shape::Capsule, {0.065f, 0.3f, 0}, {0, -0.13f, 0}, 0.6f, {1, 0, 0},
     {0, 1, 0}, -110.0f, 40.0f, 30.0f, 70.0f},
    {LOWER_ARM_L, UPPER_ARM_L, {0, -0.27f, 0}, Shape::Capsule, {0.06f, 0.3f, 0}, {0, -0.13f, 0}, 0.5f, {1, 0, 0},
     {0, 1, 0}, -120.0f, 5.0f, 10.0f, 10.0f},
    {UPPER_ARM_R, SPINE, {0.25f, 0.34f, 0}, Shape::Capsule, {0.065f, 0.3f, 0}, {0, -0.13f, 0}, 0.6f, {1, 0, 0},
     {0, 1, 0}, -110.0f, 40.0f, 30.0f, 70.0f},
    {LOWER_ARM_R, UPPER_ARM_R, {0, -0.27f, 0}, Shape::Capsule, {0.06f, 0.3f, 0}, {0, -0.13f, 0}, 0.5f, {1, 0, 0},
     {0, 1, 0}, -120.0f, 5.0f, 10.0f, 10.0f},
    {UPPER_LEG_L, HIPS, {-0.1f, -0.05f, 0}, Shape::Capsule, {0.085f, 0.3f, 0}, {0, -0.12f, 0}, 1.2f, {1, 0, 0},
     {0, 1, 0}, -90.0f, 30.0f, 20.0f, 35.0f},
    {LOWER_LEG_L, UPPER_LEG_L, {0, -0.25f, 0}, Shape::Capsule, {0.08f, 0.3f, 0}, {0, -0.12f, 0}, 0.9f, {1, 0, 0},
     {0, 1, 0}, -5.0f, 110.0f, 5.0f, 5.0f},
    {UPPER_LEG_R, HIPS, {0.1f, -0.05f, 0}, Shape::Capsule, {0.085f, 0.3f, 0}, {0, -0.12f, 0}, 1.2f, {1, 0, 0},
     {0, 1, 0}, -90.0f, 30.0f, 20.0f, 35.0f},
    {LOWER_LEG_R, UPPER_LEG_R, {0, -0.25f, 0}, Shape::Capsule, {0.08f, 0.3f, 0}, {0, -0.12f, 0}, 0.9f, {1, 0, 0},
     {0, 1, 0}, -5.0f, 110.0f, 5.0f, 5.0f},
}};

struct RagdollData {
    float linearDrag = 0.1f;
    float angularDrag = 0.6f;
    float limitSpring = 0.0f;  // 0: hard limits
    float limitDamper = 0.0f;
    std::array<PartSpec, 11> parts = DEFAULT_PARTS;
};

RagdollData ReadData(ff::World& world) {
    RagdollData data;
    const BaseSystem::SceneData root = BaseSystem::SceneData::Load(world, RAGDOLL_SCENE_DATA).Section("ragdoll");
    root.ReadOptional("linearDrag", data.linearDrag);
    root.ReadOptional("angularDrag", data.angularDrag);
    root.ReadOptional("limitSpring", data.limitSpring);
    root.ReadOptional("limitDamper", data.limitDamper);
    if (!root.Has("parts")) return data;
    const BaseSystem::SceneData parts = root.Section("parts");
    for (PartSpec& p : data.parts) {
        if (!parts.Has(p.name)) continue;
        const BaseSystem::SceneData s = parts.Section(p.name);
        s.ReadOptional("size", p.size);
        s.ReadOptional("center", p.center);
        s.ReadOptional("mass", p.mass);
        s.ReadOptional("lowTwist", p.lowTwist);
        s.ReadOptional("highTwist", p.highTwist);
        s.ReadOptional("swing1", p.swing1);
        s.ReadOptional("swing2", p.swing2);
    }
    return data;
}

ff::GameObject* BuildRagdoll(ff::World& world) {
    const RagdollData data = ReadData(world);
    ff::GameObject& root = world.CreateObject(std::string(RAGDOLL_TEMPLATE));
    ff::GameObject& model = world.CreateObject(std::string(MODEL), &root.transform());

    // bones are made parents first, so each finds its parent's object and body by name
    std::array<ff::GameObject*, 11> made{};
    for (size_t i = 0; i < data.parts.size(); ++i) {
        const PartSpec& p = data.parts[i];
        ff::Transform* parent = &model.transform();
        ff::Rigidbody* parentBody = nullptr;
        for (size_t k = 0; k < i; ++k) {
            if (data.parts[k].name != p.parent) continue;
            parent = &made[k]->transform();
            parentBody = made[k]->GetComponent<ff::Rigidbody>();
        }
        ff::GameObject& bone = world.CreateObject(std::string(p.name), parent);
        bone.transform().SetLocalPosition(p.localPosition);
        made[i] = &bone;

        switch (p.shape) {
        case Shape::Box: {
            auto& c = bone.AddComponent<ff::BoxCollider>();
            c.SetSize(p.size);
            c.SetCenter(p.center);
            break;
        }
        case Shape::Sphere: {
            auto& c = bone.AddComponent<ff::SphereCollider>();
            c.SetRadius(p.size.x);
            c.SetCenter(p.center);
            break;
        }
        case Shape::Capsule: {
            auto& c = bone.AddComponent<ff::CapsuleCollider>();
            c.SetRadius(p.size.x);
            c.SetHeight(p.size.y);
            c.SetCenter(p.center);
            break;
        }
        }
        auto& body = bone.AddComponent<ff::Rigidbody>();
        body.SetMass(p.mass);
        body.SetDrag(data.linearDrag);
        body.SetAngularDrag(data.angularDrag);

        if (!parentBody) continue;
        auto& joint = bone.AddComponent<ff::CharacterJoint>();
        joint.SetConnectedBody(parentBody);
        joint.SetAnchor(ff::Vec3(0.0f));
        joint.SetAxis(p.axis);
        joint.SetSwingAxis(p.swingAxis);
        joint.SetLowTwistLimit({p.lowTwist});
        joint.SetHighTwistLimit({p.highTwist});
        joint.SetSwing1Limit({p.swing1});
        joint.SetSwing2Limit({p.swing2});
        joint.SetTwistLimitSpring({data.limitSpring, data.limitDamper});
        joint.SetSwingLimitSpring({data.limitSpring, data.limitDamper});
    }
    return &root;
}

}  // namespace

void RegisterRagdollTemplate(ff::World& world) { world.RegisterTemplate(std::string(RAGDOLL_TEMPLATE), &BuildRagdoll); }

}  // namespace Flankfall
