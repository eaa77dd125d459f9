// The "Bomberman" template: a round black bomb with a metal cap, a smouldering fuse, big eyes and two
// stubby legs, the countdown floating above it. One sphere collider on the root (the soldier layer, where
// flying soldiers and the blast look for it) and an upright body that may only turn about the vertical.

#include "items/Bomberman.h"
#include "items/ItemModelKit.h"
#include "items/ItemTemplates.h"
#include "items/TextMeshShadow.h"
#include "match/BattleDefines.h"
#include "platform/animation/Animator.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/World.h"

namespace Flankfall {

namespace {

using ff::Color;
using ff::Mesh;
using ff::Vec3;
using ItemModel::Glow;
using ItemModel::Paint;
using ItemModel::Part;

// Built-in look that ReadLook starts from. The eye and pupil colours are not read from the scene
// data, so they stay as given here.
struct BombLook {
    Color body = Color::FromHex(0x23232B);
    Color cap = Color::FromHex(0x9AA0A8);
    Color fuse = Color::FromHex(0x8A6A3E);
    Color spark = Color::FromHex(0xFFB23A);
    Color feet = Color::FromHex(0xFFB020);
    Color eye = Color::FromHex(0xFFFFFF);
    Color pupil = Color::FromHex(0x111111);
    Color timer = Color::FromHex(0xFFFFFF);
    float radius = 0.6f;
    float mass = 1.0f;
    float drag = 0.5f;
    float timerHeight = 1.9f;
    float timerSize = 0.75f;
};

BombLook ReadLook(ff::World& world) {
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, ItemModel::SCENE_DATA).Section("bomberman");
    BombLook look;
    data.Read("bodyColor", look.body);
    data.Read("capColor", look.cap);
    data.Read("fuseColor", look.fuse);
    data.Read("sparkColor", look.spark);
    data.Read("feetColor", look.feet);
    data.Read("timerColor", look.timer);
    data.Read("radius", look.radius, {0.05, 0.9});  // within half a tile
    data.Read("mass", look.mass, {0.05, 50});
    data.Read("drag", look.drag, {0, 100});
    data.Read("timerHeight", look.timerHeight, {0, 10});
    data.Read("timerSize", look.timerSize, {0.05, 5});
    if (!(look.radius > 0.05f)) look.radius = 0.6f;
    return look;
}

// Idle: the body breathes and the legs shuffle. Damage: a squash and a wobble, then back to idle.
std::shared_ptr<const ff::AnimatorController> MakeController(float bodyY) {
    // The first and last keys of each track are equal, so the 0.8 second loop restarts without a
    // jump.
    auto idle = std::make_shared<ff::AnimationClip>("Idle", 0.8f, true);
    idle->AddScaleKey("Body", 0.0f, Vec3(1.0f));
    idle->AddScaleKey("Body", 0.4f, Vec3(1.04f, 0.95f, 1.04f));
    idle->AddScaleKey("Body", 0.8f, Vec3(1.0f));
    // The keys hold the body's full height and not an offset, so bodyY must equal the height
    // BuildBomberman gives "Body". With a radius of 0.6 the body moves between 0.6 and 0.57.
    idle->AddPositionKey("Body", 0.0f, Vec3(0, bodyY, 0));
    idle->AddPositionKey("Body", 0.4f, Vec3(0, bodyY - 0.03f, 0));
    idle->AddPositionKey("Body", 0.8f, Vec3(0, bodyY, 0));
    // The track names must match the parts made in BuildBomberman. The character at index 3 is the
    // L or R, and the opposite signs swing one leg forward while the other goes back.
    for (const char* leg : {"LegL", "LegR"}) {
        const float sign = leg[3] == 'L' ? 1.0f : -1.0f;
        idle->AddRotationKey(leg, 0.0f, ff::EulerDegrees(10.0f * sign, 0, 0));
        idle->AddRotationKey(leg, 0.4f, ff::EulerDegrees(-10.0f * sign, 0, 0));
        idle->AddRotationKey(leg, 0.8f, ff::EulerDegrees(10.0f * sign, 0, 0));
    }

    auto damage = std::make_shared<ff::AnimationClip>("Damage", 0.4f, false);
    damage->AddScaleKey("Body", 0.0f, Vec3(1.0f));
    // Flattening in y goes with widening in x and z, and the next key reverses it, so the body
    // seems to keep its volume while it bounces.
    damage->AddScaleKey("Body", 0.08f, Vec3(1.25f, 0.7f, 1.25f));
    damage->AddScaleKey("Body", 0.2f, Vec3(0.9f, 1.15f, 0.9f));
    damage->AddScaleKey("Body", 0.4f, Vec3(1.0f));
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation: the wobble starts and ends
    // upright.
    damage->AddRotationKey("Body", 0.0f, ff::Quat(1, 0, 0, 0));
    damage->AddRotationKey("Body", 0.1f, ff::EulerDegrees(0, 0, 14));
    damage->AddRotationKey("Body", 0.22f, ff::EulerDegrees(0, 0, -9));
    damage->AddRotationKey("Body", 0.4f, ff::Quat(1, 0, 0, 0));
    // Holds the rest height throughout, so a blow that lands during the idle dip brings the body
    // back to bodyY.
    damage->AddPositionKey("Body", 0.0f, Vec3(0, bodyY, 0));
    damage->AddPositionKey("Body", 0.4f, Vec3(0, bodyY, 0));

    auto controller = std::make_shared<ff::AnimatorController>("Bomberman");
    // The name must be the one Bomberman hashes for ANIM_TRIGGER_DAMAGE, because PutDamage sets
    // the trigger by that hash.
    controller->AddTrigger("damage");
    controller->AddState("Idle", idle);
    controller->AddState("Damage", damage);
    ff::AnimatorTransition& hit = controller->AddTransition("", "Damage");
    hit.conditions.push_back({ff::ConditionMode::If, ff::StringToHash("damage"), 0.0f});
    hit.duration = 0.05f;
    hit.fixedDuration = true;
    // Lets a further blow restart the squash while the damage clip is still playing.
    hit.canTransitionToSelf = true;
    ff::AnimatorTransition& back = controller->AddTransition("Damage", "Idle");
    back.hasExitTime = true;
    // Exit time is a share of the clip, so 1.0 lets the whole 0.4 seconds play before the blend
    // back to idle.
    back.exitTime = 1.0f;
    back.duration = 0.1f;
    back.fixedDuration = true;
    return controller;
}

ff::GameObject* BuildBomberman(ff::World& world) {
    const BombLook look = ReadLook(world);
    const float r = look.radius;

    ff::GameObject& root = world.CreateObject("Bomberman");
    root.SetLayer(ProjectName::CommonDefines::OBJ_LAYER_SOLDIER);
    auto& rb = root.AddComponent<ff::Rigidbody>();
    rb.SetMass(look.mass);
    rb.SetDrag(look.drag);
    rb.SetConstraints(ff::FREEZE_ROTATION_X | ff::FREEZE_ROTATION_Z);
    // it comes into being in its rise out of a tile: carried from the first physics step, which comes
    // before the bomb is first active, so the island it starts in never knocks it about
    rb.SetKinematic(true);
    auto& sphere = root.AddComponent<ff::SphereCollider>();
    sphere.SetRadius(r);
    sphere.SetCenter(Vec3(0, r, 0));

    // the face is on +z: the tile releases the bomb turned half round, so it looks down the board at Blue
    ff::GameObject& body = Part(world, root, "Body", nullptr, nullptr, Vec3(0, r, 0));
    Part(world, body, "Shell", Mesh::Sphere(r, 24, 16), Paint(look.body, "BombBody"), Vec3(0));
    Part(world, body, "Shine", Mesh::Sphere(r * 0.16f, 10, 6), Glow(Color(0.55f, 0.55f, 0.6f), "BombShine"),
         Vec3(-0.45f * r, 0.55f * r, 0.55f * r), ff::Quat(1, 0, 0, 0), Vec3(1.0f, 0.7f, 0.5f));
    const auto eyeMesh = Mesh::Sphere(r * 0.2f, 12, 8);
    const auto pupilMesh = Mesh::Sphere(r * 0.1f, 10, 6);
    for (float side : {-1.0f, 1.0f}) {
        ff::GameObject& eye =
            Part(world, body, side < 0 ? "EyeL" : "EyeR", eyeMesh, Paint(look.eye, "BombEye"),
                 Vec3(0.3f * r * side, 0.18f * r, 0.86f * r), ff::Quat(1, 0, 0, 0), Vec3(0.8f, 1.25f, 0.6f));
        Part(world, eye, "Pupil", pupilMesh, Paint(look.pupil, "BombPupil"), Vec3(0, -0.02f, 0.14f * r));
    }
    Part(world, body, "Cap", Mesh::Cylinder(r * 0.32f, r * 0.3f, 16), Paint(look.cap, "BombCap"),
         Vec3(0, 0.92f * r, 0));
    ff::GameObject& fuse = Part(world, body, "Fuse", Mesh::Cylinder(0.07f, 0.42f, 8), Paint(look.fuse, "BombFuse"),
                                Vec3(0.1f, 1.18f * r, 0), ff::EulerDegrees(0, 0, -30));
    ff::GameObject& spark =
        Part(world, fuse, "Spark", Mesh::Sphere(0.13f, 10, 6), Glow(look.spark, "BombSpark"), Vec3(0, 0.26f, 0));
    ff::ParticleSettings sparks;
    sparks.burstCount = 0;
    sparks.emissionRate = 24.0f;
    sparks.lifetime = 0.35f;
    sparks.speed = 1.6f;
    sparks.spreadDegrees = 70.0f;
    sparks.gravity = 2.0f;
    sparks.startSize = 0.1f;
    sparks.startColor = look.spark;
    sparks.endColor = Color(1.0f, 0.3f, 0.1f, 0.0f);
    sparks.additive = true;
    sparks.maxParticles = 32;
    spark.AddComponent<ff::ParticleSystem>(sparks);

    const auto legMesh = Mesh::Capsule(0.09f, 0.36f, 10, 3);
    const auto footMesh = Mesh::Sphere(0.17f, 12, 8);
    for (float side : {-1.0f, 1.0f}) {
        // a leg pivots at the hip, so the shuffle swings the foot; the feet stick out in front of the body
        ff::GameObject& leg =
            Part(world, root, side < 0 ? "LegL" : "LegR", nullptr, nullptr, Vec3(0.42f * r * side, 0.3f, 0.25f * r));
        Part(world, leg, "Shin", legMesh, Paint(look.body, "BombLeg"), Vec3(0, -0.14f, 0));
        Part(world, leg, "Foot", footMesh, Paint(look.feet, "BombFoot"), Vec3(0, -0.24f, 0.5f * r),
             ff::Quat(1, 0, 0, 0), Vec3(1.0f, 0.6f, 1.5f));
    }

    ff::GameObject& timer = Part(world, root, "Timer", nullptr, nullptr, Vec3(0, look.timerHeight, 0));
    auto& text = timer.AddComponent<ff::TextMesh>();
    text.SetSize(look.timerSize);
    text.SetColor(look.timer);
    text.SetFaceCamera(true);
    text.SetFontPixelSize(96.0f);
    auto textMaterial = std::make_shared<ff::Material>(Color(1, 1, 1, 1), "BombTimerText");
    textMaterial->SetUnlit(true);
    text.SetSharedMaterial(textMaterial);
    // the shadow sits a little lower and farther from the camera (which looks along +z), so it draws first
    ff::GameObject& shade = Part(world, timer, "TimerShadow", nullptr, nullptr, Vec3(0.03f, -0.05f, 0.08f));
    auto& shadowText = shade.AddComponent<ff::TextMesh>();
    shadowText.SetSize(look.timerSize);
    shadowText.SetColor(Color(0.08f, 0.08f, 0.12f, 0.8f));
    shadowText.SetFaceCamera(true);
    shadowText.SetFontPixelSize(96.0f);
    shadowText.SetSharedMaterial(textMaterial);
    shade.AddComponent<TextMeshShadow>().m_source = &text;

    root.AddComponent<ff::Animator>(MakeController(r));
    auto& bomb = root.AddComponent<Bomberman>();
    bomb.m_textTimer = &text;
    return &root;
}

}  // namespace

// Hands over only the function. The scene settings are read inside the builder, each time it is
// called.
void RegisterBombermanTemplate(ff::World& world) {
    world.RegisterTemplate("Bomberman", &BuildBomberman);
}

}  // namespace Flankfall
