#include "units/RagdollTemplate.h"

#include "framework/DebugLog.h"
#include "framework/SceneData.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "units/SoldierParts.h"

#include <algorithm>
#include <array>
#include <string>

namespace Flankfall {

namespace {

using namespace SoldierParts;

enum class Shape { Box, Sphere, Capsule };

// One bone of the ragdoll: its collider follows the model's limb (SoldierParts::BONE_SHAPES); mass and
// limits are the ragdoll's own. Bones pivot at their joint: limbs hang along −y from it, the spine and the
// head rise along +y. Angles follow CharacterJoint: the bone's turn relative to its parent bone.
struct PartSpec {
    std::string_view name;
    std::string_view parent;  // empty: no joint (the hips move freely)
    Shape shape = Shape::Box;
    float mass = 1.0f;
    float lowTwist = 0.0f, highTwist = 0.0f, swing1 = 0.0f, swing2 = 0.0f;
    ff::Vec3 size{0.0f};  // box: edges; sphere: x is the radius; capsule: x radius, y height
    ff::Vec3 center{0.0f};
    ff::Vec3 axis{1, 0, 0};       // twist axis: the bend of a knee, an elbow, a hip or a shoulder
    ff::Vec3 swingAxis{0, 1, 0};  // swing 1 turns the bone about its own length
};

// A positive turn about +x swings a hanging bone's end backwards (−z) and a rising one's forwards (+z):
// knees bend one way, elbows the other, the trunk mostly forwards.
constexpr std::array<PartSpec, 11> DEFAULT_PARTS = {{
    {HIPS, "", Shape::Box, 3.0f},
    {SPINE, HIPS, Shape::Box, 3.0f, -20.0f, 45.0f, 20.0f, 20.0f},
    {HEAD, SPINE, Shape::Sphere, 1.0f, -30.0f, 40.0f, 35.0f, 20.0f},
    {UPPER_ARM_L, SPINE, Shape::Capsule, 0.6f, -110.0f, 40.0f, 30.0f, 70.0f},
    {LOWER_ARM_L, UPPER_ARM_L, Shape::Capsule, 0.5f, -120.0f, 5.0f, 10.0f, 10.0f},
    {UPPER_ARM_R, SPINE, Shape::Capsule, 0.6f, -110.0f, 40.0f, 30.0f, 70.0f},
    {LOWER_ARM_R, UPPER_ARM_R, Shape::Capsule, 0.5f, -120.0f, 5.0f, 10.0f, 10.0f},
    {UPPER_LEG_L, HIPS, Shape::Capsule, 1.2f, -90.0f, 30.0f, 20.0f, 35.0f},
    {LOWER_LEG_L, UPPER_LEG_L, Shape::Capsule, 0.9f, -5.0f, 110.0f, 5.0f, 5.0f},
    {UPPER_LEG_R, HIPS, Shape::Capsule, 1.2f, -90.0f, 30.0f, 20.0f, 35.0f},
    {LOWER_LEG_R, UPPER_LEG_R, Shape::Capsule, 0.9f, -5.0f, 110.0f, 5.0f, 5.0f},
}};

constexpr float TRUNK_DEPTH = 0.26f;
// The trunk's box is a little narrower than the drawn body, so the hanging forearms beside it do not
// start the fall already pressed into it.
constexpr float SPINE_WIDTH_SCALE = 0.9f;

// The collider of a bone from the model's limb.
void FitShape(PartSpec& p, const BoneShape& limb) {
    switch (p.shape) {
        case Shape::Box:
            if (p.name == SPINE) {
                p.size = {2.0f * limb.radius * SPINE_WIDTH_SCALE, limb.length, TRUNK_DEPTH};
                p.center = {0.0f, limb.length * 0.5f, 0.0f};
            } else {  // the hips: a block around the bone, up to where the spine starts
                p.size = {2.0f * limb.radius, limb.length, TRUNK_DEPTH * 0.9f};
                p.center = {0.0f, limb.length * 0.25f, 0.0f};
            }
            break;
        case Shape::Sphere:
            p.size = {limb.radius, 0.0f, 0.0f};
            p.center = {0.0f, limb.length * 0.5f, 0.0f};
            break;
        case Shape::Capsule:
            p.size = {limb.radius, std::max(limb.length, 2.0f * limb.radius), 0.0f};
            p.center = {0.0f, -limb.length * 0.5f, 0.0f};
            break;
    }
}

struct RagdollData {
    float linearDrag = 0.1f;
    float angularDrag = 0.6f;
    float limitSpring = 0.0f;  // 0: hard limits
    float limitDamper = 0.0f;
    std::array<PartSpec, 11> parts = DEFAULT_PARTS;
    std::array<ff::Vec3, 11> localPositions{};
    std::array<bool, 11> built{};  // a bone the data leaves out rides on its parent's body
};

// A limb whose lower bone has no body of its own is one piece: its capsule runs on over the lower bone,
// which keeps the bend it had when the soldier fell.
void TakeInChildLimbs(RagdollData& data) {
    for (size_t i = 0; i < data.parts.size(); ++i) {
        PartSpec& p = data.parts[i];
        if (!data.built[i] || p.shape != Shape::Capsule) continue;
        for (size_t k = 0; k < data.parts.size(); ++k) {
            const PartSpec& child = data.parts[k];
            if (data.built[k] || child.parent != p.name || child.shape != Shape::Capsule) continue;
            // from the joint down to the end of the lower bone's limb
            const float length = -data.localPositions[k].y + child.size.y;
            p.size.y = std::max(p.size.y, length);
            p.center = {0.0f, -p.size.y * 0.5f, 0.0f};
        }
    }
}

RagdollData ReadData(ff::World& world) {
    RagdollData data;
    for (size_t i = 0; i < data.parts.size(); ++i) {
        for (const BoneShape& limb : BONE_SHAPES) {
            if (limb.name != data.parts[i].name) continue;
            FitShape(data.parts[i], limb);
            data.localPositions[i] = {limb.x, limb.y, limb.z};
        }
    }
    // drags per second, joint limits in degrees, part sizes and offsets in metres of a soldier-sized body
    constexpr BaseSystem::Range DRAGS{0, 100}, ANGLES{-180, 180};
    const BaseSystem::SceneData root = BaseSystem::SceneData::Load(world, RAGDOLL_SCENE_DATA).Section("ragdoll");
    root.ReadOptional("linearDrag", data.linearDrag, DRAGS);
    root.ReadOptional("angularDrag", data.angularDrag, DRAGS);
    root.ReadOptional("limitSpring", data.limitSpring, {0, 1e4});
    root.ReadOptional("limitDamper", data.limitDamper, {0, 1e4});
    data.built.fill(true);
    if (!root.Has("parts")) return data;
    // with a parts list, the bones it names are the ragdoll's; the hips always are (the rest hang from them)
    const BaseSystem::SceneData parts = root.Section("parts");
    for (size_t i = 0; i < data.parts.size(); ++i) {
        PartSpec& p = data.parts[i];
        data.built[i] = parts.Has(p.name) || p.parent.empty();
        if (!parts.Has(p.name)) continue;
        const BaseSystem::SceneData s = parts.Section(p.name);
        s.ReadOptional("size", p.size, {0.01, 2});
        s.ReadOptional("center", p.center, {-1, 1});
        s.ReadOptional("mass", p.mass, {0.05, 50});
        s.ReadOptional("lowTwist", p.lowTwist, ANGLES);
        s.ReadOptional("highTwist", p.highTwist, ANGLES);
        s.ReadOptional("swing1", p.swing1, ANGLES);
        s.ReadOptional("swing2", p.swing2, ANGLES);
    }
    // a bone named without its parent would hang from a part that has no body
    for (size_t i = 0; i < data.parts.size(); ++i) {
        for (size_t k = 0; k < data.parts.size(); ++k) {
            if (data.built[i] && data.parts[k].name == data.parts[i].parent && !data.built[k]) {
                GAME_DEBUG_WARNING("Ragdoll: part '", data.parts[i].name, "' needs its parent '", data.parts[k].name,
                                   "'; it is left out");
                data.built[i] = false;
            }
        }
    }
    TakeInChildLimbs(data);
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
        if (!data.built[i]) continue;
        ff::Transform* parent = &model.transform();
        ff::Rigidbody* parentBody = nullptr;
        for (size_t k = 0; k < i; ++k) {
            if (data.parts[k].name != p.parent || !made[k]) continue;
            parent = &made[k]->transform();
            parentBody = made[k]->GetComponent<ff::Rigidbody>();
        }
        ff::GameObject& bone = world.CreateObject(std::string(p.name), parent);
        bone.transform().SetLocalPosition(data.localPositions[i]);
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

void RegisterRagdollTemplate(ff::World& world) {
    world.RegisterTemplate(std::string(RAGDOLL_TEMPLATE), &BuildRagdoll);
}

}  // namespace Flankfall
