// The soldier's model: the skeleton of SoldierParts, one rigid mesh per bone in the body material, and the
// trims in their own colours. Meshes and materials are made once and shared by every soldier.

#include "units/SoldierModel.h"

#include "framework/SceneData.h"
#include "framework/TeamPalette.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/scene/World.h"
#include "units/Soldier.h"
#include "units/SoldierParts.h"
#include "units/SoldierTrim.h"

#include <glm/gtc/matrix_transform.hpp>

#include <map>
#include <string>

namespace Flankfall {

namespace P = SoldierParts;

namespace {

// The same translation serves two uses below: baked into a mesh by Append, or handed to AddPart to
// shift a whole part against its bone.
ff::Mat4 Offset(ff::Vec3 t) { return glm::translate(ff::Mat4(1.0f), t); }

/// The body meshes of each bone, in the bone's space.
struct BodyMeshes {
    // One limb mesh serves both the left and the right side, so a change to it shows on both.
    std::shared_ptr<ff::Mesh> hips, torso, head, upperArm, lowerArm, upperLeg, lowerLeg;
    // Apart from these four, the meshes are parts of the body renderer; these become trims with
    // renderers and colours of their own.
    std::shared_ptr<ff::Mesh> face, eyes, hand, belt;
};

const BodyMeshes& Meshes() {
    // A function-local static is built on the first call only, so every later soldier shares these
    // meshes. Changing one in place would change it for all of them.
    static const BodyMeshes meshes = [] {
        BodyMeshes m;
        m.hips = ff::Mesh::Box({0.34f, 0.2f, 0.24f}, 0.05f);
        // torso: a chunky box with rounded shoulders
        m.torso = std::make_shared<ff::Mesh>();
        m.torso->Append(*ff::Mesh::Box({0.42f, 0.40f, 0.27f}, 0.07f), Offset({0, 0.2f, 0}));
        m.torso->Append(*ff::Mesh::Sphere(0.095f, 8, 5), Offset({-0.22f, 0.35f, 0}));
        m.torso->Append(*ff::Mesh::Sphere(0.095f, 8, 5), Offset({0.22f, 0.35f, 0}));
        // head: a big ball on a short neck, with a little helmet crest
        m.head = std::make_shared<ff::Mesh>();
        m.head->Append(*ff::Mesh::Cylinder(0.08f, 0.1f, 10), Offset({0, 0.03f, 0}));
        m.head->Append(*ff::Mesh::Sphere(0.21f, 14, 9), Offset({0, 0.22f, 0}));
        m.head->Append(*ff::Mesh::Box({0.06f, 0.08f, 0.3f}, 0.02f), Offset({0, 0.43f, -0.01f}));
        m.upperArm = ff::Mesh::Capsule(0.075f, 0.30f, 8, 3);
        m.lowerArm = ff::Mesh::Capsule(0.07f, 0.26f, 8, 3);
        m.upperLeg = ff::Mesh::Capsule(0.09f, 0.30f, 8, 3);
        m.lowerLeg = std::make_shared<ff::Mesh>();
        m.lowerLeg->Append(*ff::Mesh::Capsule(0.085f, 0.26f, 8, 3), Offset({0, -0.12f, 0}));
        // The foot reaches the ground: the knee sits 0.55 - 0.02 - 0.26 = 0.27 above the model's
        // origin, and the box's underside is 0.23 + 0.045 = 0.275 below the knee.
        m.lowerLeg->Append(*ff::Mesh::Box({0.15f, 0.09f, 0.25f}, 0.03f), Offset({0, -0.23f, 0.045f}));
        // trims: the face is a flattened ball in front of the head ball, the eyes sit on it
        m.face = std::make_shared<ff::Mesh>();
        // The scale applies before the translation, so the ball is squashed about its own centre.
        // Its front lies at 0.075 + 0.17 * 0.85 = 0.2195, just ahead of the head ball's 0.21,
        // which keeps the face visible.
        m.face->Append(*ff::Mesh::Sphere(0.17f, 12, 8), glm::scale(Offset({0, 0.2f, 0.075f}), ff::Vec3(1.0f, 0.9f, 0.85f)));
        m.eyes = std::make_shared<ff::Mesh>();
        m.eyes->Append(*ff::Mesh::Sphere(0.035f, 6, 4), Offset({-0.065f, 0.23f, 0.205f}));
        m.eyes->Append(*ff::Mesh::Sphere(0.035f, 6, 4), Offset({0.065f, 0.23f, 0.205f}));
        m.hand = ff::Mesh::Sphere(0.09f, 8, 6);
        m.belt = ff::Mesh::Box({0.37f, 0.07f, 0.27f}, 0.02f);
        return m;
    }();
    return meshes;
}

std::shared_ptr<ff::Material> BodyMaterial(ff::Color color, const char* name) {
    auto m = std::make_shared<ff::Material>(color, name);
    m->SetRim(true);  // the rim keeps a soldier readable on a tile of its own colour, and a corpse on grey
    return m;
}

// Leaves the layer alone; callers that need a certain one set it themselves.
ff::GameObject& Child(ff::World& world, std::string_view name, ff::GameObject& parent, ff::Vec3 local) {
    ff::GameObject& o = world.CreateObject(std::string(name), &parent.transform());
    o.transform().SetLocalPosition(local);
    return o;
}

void AddTrim(ff::World& world, SoldierTrim& trims, ff::GameObject& bone, std::string_view name,
             std::shared_ptr<ff::Mesh> mesh, ff::Vec3 local, ff::Color color) {
    ff::GameObject& o = Child(world, name, bone, local);
    o.SetLayer(bone.layer());
    // No material is passed here because SoldierTrim::AddTrim gives the renderer its own, which
    // lets a trim be tinted without touching other soldiers.
    auto& renderer = o.AddComponent<ff::MeshRenderer>(std::move(mesh), nullptr);
    trims.AddTrim(renderer, color);
}

using Data = SoldierModelData;
// Maps each scene key to its member, with the allowed range for numbers. The team colours have no
// entry because Get takes them from the palette.
constexpr BaseSystem::Field<Data> FIELDS[] = {
    {"dead", &Data::dead},
    {"skin", &Data::skin},
    {"eyes", &Data::eyes},
    {"belt", &Data::belt},
    {"mass", &Data::mass, {0.05, 50}},
    {"capsuleRadius", &Data::capsuleRadius, {0.05, 0.9}},  // within half a tile
    {"capsuleHeight", &Data::capsuleHeight, {0.1, 4}},
    {"groundSensorRadius", &Data::groundSensorRadius, {0.01, 0.9}},
    {"groundSensorHeight", &Data::groundSensorHeight, {-0.5, 0.5}},
    {"battleSensorRadius", &Data::battleSensorRadius, {0.1, 5}},
    {"walkCycle", &Data::walkCycle, {0.1, 5}},
    {"walkStride", &Data::walkStride, {0.1, 5}},  // up to a few metres a second
};

}  // namespace

const SoldierModelData& SoldierModelData::Get(ff::World& world) {
    // Only the first call loads; later calls return the same values whatever world they pass.
    static const SoldierModelData loaded = [&] {
        SoldierModelData d;
        const BaseSystem::SceneData s = BaseSystem::SceneData::Load(world, "Scenes/Soldier.json").Section("soldier");
        d.blue = BaseSystem::TeamPalette::Of(world).blue;
        d.red = BaseSystem::TeamPalette::Of(world).red;
        s.ReadFields<SoldierModelData>(FIELDS, d);
        // a broken file must not give a soldier that cannot walk or sense
        const SoldierModelData fallback;
        // The test is written as a negated comparison so that NaN, which fails every comparison,
        // is replaced as well as zero and negative values.
        if (!(d.mass > 0.0f)) d.mass = fallback.mass;
        if (!(d.capsuleRadius > 0.0f)) d.capsuleRadius = fallback.capsuleRadius;
        // A capsule cannot be shorter than its two round ends. With a radius of 0.9 and a height
        // of 1.45 the height becomes 1.8. The radius must be repaired first, since this line
        // builds on it.
        if (!(d.capsuleHeight >= 2.0f * d.capsuleRadius)) d.capsuleHeight = 2.0f * d.capsuleRadius;
        if (!(d.groundSensorRadius > 0.0f)) d.groundSensorRadius = fallback.groundSensorRadius;
        if (!(d.battleSensorRadius > 0.0f)) d.battleSensorRadius = fallback.battleSensorRadius;
        if (!(d.walkCycle > 0.05f)) d.walkCycle = fallback.walkCycle;
        return d;
    }();
    return loaded;
}

SoldierModel BuildSoldierModel(ff::World& world, ff::GameObject& parent, const SoldierModelData& data) {
    // Made from the data of the first call and shared from then on. The order blue, red, dead is
    // the one SoldierModel::materials promises, and the template passes the array on to Soldier.
    static const std::array<std::shared_ptr<ff::Material>, 3> materials = {
        BodyMaterial(data.blue, "SoldierBlue"), BodyMaterial(data.red, "SoldierRed"),
        BodyMaterial(data.dead, "SoldierDead")};
    const BodyMeshes& mesh = Meshes();

    SoldierModel out;
    out.materials = materials;
    ff::GameObject& model = Child(world, P::MODEL, parent, ff::Vec3(0.0f));
    // Layers are copied while building, so the parent's layer has to be set before this function
    // is called.
    model.SetLayer(parent.layer());
    out.model = &model;
    auto& renderer = model.AddComponent<ff::SkinnedMeshRenderer>();
    // Each model starts out in the dead grey, index 2 of the shared array.
    renderer.SetSharedMaterial(materials[2]);
    out.renderer = &renderer;
    auto& trims = model.AddComponent<SoldierTrim>();
    trims.SetBody(renderer);

    // the skeleton: each bone under the one its path names
    std::map<std::string_view, ff::GameObject*> bones;
    // The same index must mean the same bone in BONES, BONE_SHAPES and BONE_PATHS, and parents
    // must come before children, or the lookup of the parent below throws.
    for (size_t i = 0; i < P::BONES.size(); ++i) {
        const P::BoneShape& shape = P::BONE_SHAPES[i];
        const std::string_view path = P::BONE_PATHS[i];
        const size_t slash = path.rfind('/');
        ff::GameObject* boneParent = &model;
        // A path without a slash, such as "Hips", hangs directly under the model.
        if (slash != std::string_view::npos) {
            const std::string_view parentPath = path.substr(0, slash);
            // Takes the last name of the parent path: "Hips/Spine/UpperArm_L" gives "UpperArm_L",
            // while "Hips" has no slash and is used from position 0.
            boneParent = bones.at(parentPath.substr(parentPath.rfind('/') == std::string_view::npos ? 0 : parentPath.rfind('/') + 1));
        }
        ff::GameObject& bone = Child(world, shape.name, *boneParent, {shape.x, shape.y, shape.z});
        bone.SetLayer(parent.layer());
        // Keyed by the shape's name but looked up by path segment, so the two tables must spell
        // each bone alike.
        bones[shape.name] = &bone;
    }

    renderer.AddPart(mesh.hips, *bones[P::HIPS], Offset({0, 0.02f, 0}));
    renderer.AddPart(mesh.torso, *bones[P::SPINE]);
    renderer.AddPart(mesh.head, *bones[P::HEAD]);
    // Shifting the capsule down makes the limb hang from its bone, so that it swings about the
    // joint and not about its middle.
    for (std::string_view arm : {P::UPPER_ARM_L, P::UPPER_ARM_R}) renderer.AddPart(mesh.upperArm, *bones[arm], Offset({0, -0.12f, 0}));
    for (std::string_view arm : {P::LOWER_ARM_L, P::LOWER_ARM_R}) renderer.AddPart(mesh.lowerArm, *bones[arm], Offset({0, -0.1f, 0}));
    for (std::string_view leg : {P::UPPER_LEG_L, P::UPPER_LEG_R}) renderer.AddPart(mesh.upperLeg, *bones[leg], Offset({0, -0.12f, 0}));
    // No offset here: the shin and foot were already placed when their mesh was put together.
    for (std::string_view leg : {P::LOWER_LEG_L, P::LOWER_LEG_R}) renderer.AddPart(mesh.lowerLeg, *bones[leg]);

    // Face and eyes sit at the bone's origin because their meshes already contain their place on
    // the head.
    AddTrim(world, trims, *bones[P::HEAD], "Face", mesh.face, ff::Vec3(0.0f), data.skin);
    AddTrim(world, trims, *bones[P::HEAD], "Eyes", mesh.eyes, ff::Vec3(0.0f), data.eyes);
    AddTrim(world, trims, *bones[P::LOWER_ARM_L], "Hand_L", mesh.hand, {0, -0.25f, 0}, data.skin);
    AddTrim(world, trims, *bones[P::LOWER_ARM_R], "Hand_R", mesh.hand, {0, -0.25f, 0}, data.skin);
    // The belt box is 0.37 wide against 0.34 for the hips, so it stands out 0.015 on either side.
    AddTrim(world, trims, *bones[P::HIPS], "Belt", mesh.belt, {0, 0.08f, 0}, data.belt);

    out.head = bones[P::HEAD];
    // Fight events pick a point by index, so this order must stay right hand, left hand, right
    // foot, head.
    out.hitPoints.emplace_back(&Child(world, P::HIT_POINT_HAND_R, *bones[P::LOWER_ARM_R], {0, -0.27f, 0.05f}));
    out.hitPoints.emplace_back(&Child(world, P::HIT_POINT_HAND_L, *bones[P::LOWER_ARM_L], {0, -0.27f, 0.05f}));
    out.hitPoints.emplace_back(&Child(world, P::HIT_POINT_FOOT_R, *bones[P::LOWER_LEG_R], {0, -0.24f, 0.12f}));
    out.hitPoints.emplace_back(&Child(world, P::HIT_POINT_HEAD, *bones[P::HEAD], {0, 0.22f, 0.2f}));
    return out;
}

}  // namespace Flankfall
