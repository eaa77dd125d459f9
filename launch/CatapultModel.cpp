#include "launch/CatapultModel.h"

#include "framework/TeamPalette.h"
#include "launch/Catapult.h"
#include "launch/JumpTarget.h"
#include "match/FlankfallMaster.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Flankfall {

namespace {

constexpr ff::Color WOOD = ff::Color::FromHex(0xB07A44);
constexpr ff::Color WOOD_DARK = ff::Color::FromHex(0x7A5230);
constexpr ff::Color IRON = ff::Color::FromHex(0x5E646C);
constexpr ff::Color ROPE = ff::Color::FromHex(0xD9C28F);

// the arm turns about this point (frame space)
constexpr ff::Vec3 ARM_PIVOT{0.0f, 0.78f, 0.15f};
// Beam, spoon, rim and seat are placed from this length: the spoon's centre lies at -1.7 + 0.05 =
// -1.65 on the arm's z axis. The iron band has a fixed place and does not follow a change here.
constexpr float ARM_LENGTH = 1.7f;

// Copies the parent's layer at the moment of the call, so a group needs its layer before its
// pieces are added. The mesh is taken by value: a caller passing a named mesh keeps its reference
// and can give the same mesh to several pieces.
ff::GameObject& part(ff::World& world, ff::GameObject& parent, const char* name, std::shared_ptr<ff::Mesh> mesh,
                     const std::shared_ptr<ff::Material>& material, ff::Vec3 position, ff::Quat rotation = {1, 0, 0, 0}) {
    ff::GameObject& o = world.CreateObject(name, &parent.transform());
    o.SetLayer(parent.layer());
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(rotation);
    o.AddComponent<ff::MeshRenderer>(std::move(mesh), material);
    return o;
}

ff::Quat armAngle(float degrees) { return ff::EulerDegrees(degrees, 0.0f, 0.0f); }

// The ready ring stands on the grass to the right of the catapult (as the camera sees either end), tipped
// back towards the camera behind Blue's end.
constexpr ff::Vec3 RING_OFFSET{2.35f, 0.95f, 0.0f};
constexpr float RING_TILT_DEG = -58.0f;
constexpr float RING_INNER = 0.34f, RING_OUTER = 0.56f;

/// A flat piece of ring in xz facing +y, from angle a0 to a1 (radians, from +x towards +z).
std::shared_ptr<ff::Mesh> arcMesh(float inner, float outer, float a0, float a1, int steps) {
    std::vector<ff::MeshVertex> v;
    std::vector<uint32_t> idx;
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * float(i) / float(steps);
        const float c = std::cos(a), s = std::sin(a);
        v.push_back({{inner * c, 0.0f, inner * s}, {0, 1, 0}, {0.0f, 0.0f}});
        v.push_back({{outer * c, 0.0f, outer * s}, {0, 1, 0}, {0.0f, 1.0f}});
    }
    for (int i = 0; i < steps; ++i) {
        const uint32_t b = uint32_t(i * 2);
        idx.insert(idx.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
    return std::make_shared<ff::Mesh>(std::move(v), std::move(idx));
}

}  // namespace

// Lays out vertices in pairs, inner edge at even indices and outer edge at odd ones. `segments` is
// a divisor and must be above 0.
std::shared_ptr<ff::Mesh> RingMesh(float inner, float outer, int segments) {
    std::vector<ff::MeshVertex> v;
    std::vector<uint32_t> idx;
    // The extra pair at i == segments repeats the first position with u = 1, so the texture does
    // not run backwards over the closing quad. 24 segments give 50 vertices and 144 indices.
    for (int i = 0; i <= segments; ++i) {
        const float a = float(i) / float(segments) * 2.0f * std::numbers::pi_v<float>;
        const float c = std::cos(a), s = std::sin(a);
        v.push_back({{inner * c, 0.0f, inner * s}, {0, 1, 0}, {float(i) / float(segments), 0.0f}});
        v.push_back({{outer * c, 0.0f, outer * s}, {0, 1, 0}, {float(i) / float(segments), 1.0f}});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t b = uint32_t(i * 2);
        // wound so the face is seen from above in the left-handed frame
        idx.insert(idx.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
    return std::make_shared<ff::Mesh>(std::move(v), std::move(idx));
}

CatapultParts BuildCatapultModel(ff::World& world, ff::GameObject& root) {
    CatapultParts parts;
    auto wood = std::make_shared<ff::Material>(WOOD, "CatapultWood");
    auto woodDark = std::make_shared<ff::Material>(WOOD_DARK, "CatapultWoodDark");
    auto iron = std::make_shared<ff::Material>(IRON, "CatapultIron");
    auto rope = std::make_shared<ff::Material>(ROPE, "CatapultRope");
    auto team = std::make_shared<ff::Material>(ff::Color(1, 1, 1), "CatapultTeam");

    // the frame moves as one piece in the throw's recoil
    ff::GameObject& frame = world.CreateObject("Frame", &root.transform());
    frame.SetLayer(root.layer());

    const auto rail = ff::Mesh::Box({0.24f, 0.24f, 2.7f}, 0.04f);
    const auto plank = ff::Mesh::Box({1.5f, 0.16f, 0.34f}, 0.03f);
    const auto wheel = ff::Mesh::Cylinder(0.36f, 0.18f, 18);
    const auto hub = ff::Mesh::Cylinder(0.12f, 0.24f, 10);
    const auto post = ff::Mesh::Box({0.2f, 1.25f, 0.2f}, 0.03f);
    const auto brace = ff::Mesh::Box({0.14f, 1.1f, 0.14f}, 0.02f);
    const auto bar = ff::Mesh::Box({1.5f, 0.2f, 0.22f}, 0.04f);
    const auto pad = ff::Mesh::Box({0.5f, 0.14f, 0.3f}, 0.04f);
    const ff::Quat wheelTurn = ff::EulerDegrees(0.0f, 0.0f, 90.0f);

    for (float side : {-1.0f, 1.0f}) {
        part(world, frame, "Rail", rail, wood, {0.72f * side, 0.42f, 0.0f});
        for (float z : {-0.95f, 0.95f}) {
            part(world, frame, "Wheel", wheel, woodDark, {0.92f * side, 0.36f, z}, wheelTurn);
            part(world, frame, "Hub", hub, iron, {0.95f * side, 0.36f, z}, wheelTurn);
        }
        // an upright pair carries the stop bar that the arm strikes at the top of the throw
        part(world, frame, "Post", post, wood, {0.55f * side, 1.05f, 0.55f});
        part(world, frame, "Brace", brace, woodDark, {0.55f * side, 0.95f, 1.0f}, ff::EulerDegrees(-28.0f, 0.0f, 0.0f));
    }
    for (float z : {-1.15f, 0.0f, 1.15f}) part(world, frame, "Plank", plank, wood, {0.0f, 0.42f, z});
    part(world, frame, "StopBar", bar, woodDark, {0.0f, 1.62f, 0.55f});
    part(world, frame, "StopPad", pad, rope, {0.0f, 1.62f, 0.42f});
    // the twisted rope bundle that drives the arm
    part(world, frame, "Skein", ff::Mesh::Cylinder(0.2f, 1.25f, 14), rope, ARM_PIVOT, wheelTurn);

    // the pennant on a pole at the back corner shows whose catapult it is
    part(world, frame, "Pole", ff::Mesh::Cylinder(0.04f, 1.6f, 8), woodDark, {-0.72f, 1.2f, -1.2f});
    ff::GameObject& flag =
        part(world, frame, "Pennant", ff::Mesh::Box({0.04f, 0.38f, 0.62f}, 0.0f), team, {-0.72f, 1.8f, -1.52f});
    parts.teamParts.push_back(flag.GetComponent<ff::MeshRenderer>());

    // the arm: a beam out to the back ending in the spoon
    ff::GameObject& arm = world.CreateObject("Arm", &root.transform());
    arm.SetLayer(root.layer());
    arm.transform().SetLocalPosition(ARM_PIVOT);
    arm.transform().SetLocalRotation(armAngle(CATAPULT_ARM_REST_DEG));
    parts.arm = &arm;
    part(world, arm, "Beam", ff::Mesh::Box({0.18f, 0.18f, ARM_LENGTH}, 0.03f), wood,
         {0.0f, 0.0f, -ARM_LENGTH * 0.5f + 0.15f});
    part(world, arm, "Band", ff::Mesh::Box({0.22f, 0.22f, 0.12f}, 0.02f), iron, {0.0f, 0.0f, -0.9f});
    ff::GameObject& cup =
        part(world, arm, "Spoon", ff::Mesh::Cylinder(0.46f, 0.2f, 18), woodDark, {0.0f, 0.1f, -ARM_LENGTH + 0.05f});
    (void)cup;
    ff::GameObject& rim = part(world, arm, "SpoonRim", RingMesh(0.3f, 0.46f, 24), team,
                               {0.0f, 0.21f, -ARM_LENGTH + 0.05f});
    parts.teamParts.push_back(rim.GetComponent<ff::MeshRenderer>());
    ff::GameObject& seat = world.CreateObject("SpoonCenter", &arm.transform());
    seat.SetLayer(root.layer());
    seat.transform().SetLocalPosition({0.0f, 0.2f, -ARM_LENGTH + 0.05f});
    parts.spoonCenter = &seat;

    // The catapult turns on the spot towards its marker, half the remaining angle per frame, through the
    // soldiers queueing round it. Its body is an upright capsule about the turning axis: the same shape at
    // every angle, so turning moves nothing, and wide enough that the spoon and its rider, swinging round
    // with the turn, stay inside it and clear of the queue.
    auto& body = root.AddComponent<ff::CapsuleCollider>();
    body.SetRadius(CATAPULT_BODY_RADIUS);
    body.SetHeight(2.0f * CATAPULT_BODY_RADIUS + 0.4f);
    body.SetCenter({0.0f, 0.6f, 0.0f});
    parts.body = &body;
    return parts;
}

void BuildCatapultReadyRing(ff::World& world, ff::GameObject& root) {
    ff::GameObject& ring = world.CreateObject(CatapultReadyRing::RING_PART, &root.transform());
    ring.SetLayer(root.layer());
    ring.transform().SetLocalPosition(RING_OFFSET);
    ring.transform().SetLocalRotation(ff::EulerDegrees(RING_TILT_DEG, 0.0f, 0.0f));
    auto& gauge = root.AddComponent<CatapultReadyRing>();
    gauge.m_ring = &ring;
    // a dark rim behind the segments, so the ring reads on the grass and on the sand alike
    auto rimMaterial = std::make_shared<ff::Material>(ff::Color::FromHex(0x2A2420), "ReadyRingRim");
    rimMaterial->SetUnlit(true);
    // the meshes are shared by both catapults' rings, so each part of the two is one instanced draw
    static const std::shared_ptr<ff::Mesh> rimMesh = RingMesh(RING_INNER - 0.06f, RING_OUTER + 0.06f, 40);
    constexpr float STEP = 2.0f * std::numbers::pi_v<float> / float(CatapultReadyRing::SEGMENTS);
    static const std::shared_ptr<ff::Mesh> piece = arcMesh(RING_INNER, RING_OUTER, 0.0f, STEP * 0.82f, 4);
    ff::GameObject& rim = part(world, ring, "ReadyRim", rimMesh, rimMaterial, {0.0f, -0.01f, 0.0f});
    rim.GetComponent<ff::MeshRenderer>()->SetCastShadows(false);
    // one piece turned into place for every segment
    auto segmentMaterial = std::make_shared<ff::Material>(ff::Color(1, 1, 1), "ReadySegment");
    segmentMaterial->SetUnlit(true);
    for (int i = 0; i < CatapultReadyRing::SEGMENTS; ++i) {
        // clockwise as the camera sees it, from the top
        const float a = std::numbers::pi_v<float> * 0.5f - STEP * float(i + 1) + STEP * 0.09f;
        ff::GameObject& seg = part(world, ring, CatapultReadyRing::SEGMENT_PART, piece, segmentMaterial, ff::Vec3(0.0f),
                                   ff::AngleAxis(-a * 180.0f / std::numbers::pi_v<float>, {0.0f, 1.0f, 0.0f}));
        ff::MeshRenderer* renderer = seg.GetComponent<ff::MeshRenderer>();
        renderer->SetCastShadows(false);
        renderer->material();  // its own instance: each segment's colour is its own
        gauge.m_segments[size_t(i)] = &seg;
    }
    ring.SetActive(false);
}

bool CatapultReadyRing::CatapultTakesAThrow() const {
    const Catapult* catapult = gameObject().GetComponent<Catapult>();
    if (!catapult || !catapult->IsReadyToLaunch() || catapult->isLaunchCommand()) return false;
    // the side throws at its marker: until it is shown again for the next throw a release throws nothing
    const JumpTarget* marker = catapult->jumpTarget();
    return !marker || (marker->IsActive() && !marker->IsLeaving());
}

bool CatapultReadyRing::IsShown() const {
    const ff::GameObject* ring = m_ring.get();
    return ring && ring->activeInHierarchy();
}

void CatapultReadyRing::Start() {
    const Catapult* catapult = gameObject().GetComponent<Catapult>();
    const BaseSystem::TeamPalette& palette = BaseSystem::TeamPalette::Of(world());
    m_full = catapult && catapult->m_myColorId == ColorId::Red ? palette.red : palette.blue;
}

void CatapultReadyRing::LateUpdate() {
    ff::GameObject* ring = m_ring.get();
    if (!ring) return;
    // no throw is wanted once the match has its result: the ring goes with the play
    const FlankfallMaster* master = FlankfallMaster::Instance();
    const bool over = master && master->GetPlayingMode() == FlankfallMaster::PlayingMode::Result;
    const bool show = !over && !CatapultTakesAThrow();
    if (ring->activeSelf() != show) ring->SetActive(show);
    if (!show) {
        m_waited = 0.0f;
        return;
    }
    // upright and facing the camera's end whichever way the catapult has turned
    ring->transform().SetPositionAndRotation(transform().position() + RING_OFFSET,
                                             ff::EulerDegrees(RING_TILT_DEG, 0.0f, 0.0f));
    m_waited += time().deltaTime();
    m_fill = std::min(m_waited / FILL_SECONDS, HOLD_FILL);
    const int lit = int(std::floor(m_fill * float(SEGMENTS) + 1e-4f));
    if (lit == m_litSegments) return;
    m_litSegments = lit;
    for (int i = 0; i < SEGMENTS; ++i) {
        ff::GameObject* seg = m_segments[size_t(i)].get();
        ff::MeshRenderer* renderer = seg ? seg->GetComponent<ff::MeshRenderer>() : nullptr;
        if (renderer) renderer->material().SetColor(i < lit ? m_full : m_empty);
    }
}

std::shared_ptr<const ff::AnimatorController> CatapultAnimatorController() {
    // The static local is initialised on the first call only; later calls return the same pointer.
    static const std::shared_ptr<const ff::AnimatorController> controller = [] {
        // One key per track is enough to hold the rest pose through the loop.
        auto idle = std::make_shared<ff::AnimationClip>("CatapultIdle", 1.0f, true);
        idle->AddRotationKey("Arm", 0.0f, armAngle(CATAPULT_ARM_REST_DEG));
        idle->AddPositionKey("Frame", 0.0f, ff::Vec3(0.0f));

        // a fast swing up to the stop bar, a small bounce off it, then the slow winch back down
        auto th = std::make_shared<ff::AnimationClip>("CatapultThrow", CATAPULT_THROW_LENGTH, false);
        th->AddRotationKey("Arm", 0.0f, armAngle(CATAPULT_ARM_REST_DEG));
        th->AddRotationKey("Arm", 0.04f, armAngle(CATAPULT_ARM_REST_DEG + 12.0f));
        // The release comes at 55 degrees, still on the way up. This time must stay between the
        // neighbouring keys at 0.04 and 0.17.
        th->AddRotationKey("Arm", CATAPULT_FIRE_TIME, armAngle(55.0f));
        th->AddRotationKey("Arm", 0.17f, armAngle(CATAPULT_ARM_TOP_DEG));
        th->AddRotationKey("Arm", 0.23f, armAngle(CATAPULT_ARM_TOP_DEG - 9.0f));
        th->AddRotationKey("Arm", 0.3f, armAngle(CATAPULT_ARM_TOP_DEG));
        // Repeats the angle of the key before it to hold the arm at the top; without it the
        // descent would begin at 0.3.
        th->AddRotationKey("Arm", 0.5f, armAngle(CATAPULT_ARM_TOP_DEG));
        th->AddRotationKey("Arm", CATAPULT_THROW_LENGTH, armAngle(CATAPULT_ARM_REST_DEG));
        th->AddPositionKey("Frame", 0.0f, ff::Vec3(0.0f));
        // Keeps the frame still until the arm reaches the stop at 0.17; otherwise it would drift
        // towards the recoil from the clip's start.
        th->AddPositionKey("Frame", 0.17f, ff::Vec3(0.0f, 0.0f, 0.0f));
        th->AddPositionKey("Frame", 0.21f, ff::Vec3(0.0f, 0.09f, 0.06f));
        th->AddPositionKey("Frame", 0.32f, ff::Vec3(0.0f));
        th->AddEvent(CATAPULT_FIRE_TIME, "AnimEvent_Fire");

        auto c = std::make_shared<ff::AnimatorController>("Catapult");
        c->AddTrigger("Launch");
        c->AddState("Idle", idle);
        c->AddState("Throw", th);
        c->SetDefaultState("Idle");
        ff::AnimatorTransition& go = c->AddTransition("Idle", "Throw");
        go.conditions.push_back({ff::ConditionMode::If, ff::StringToHash("Launch"), 0.0f});
        ff::AnimatorTransition& back = c->AddTransition("Throw", "Idle");
        // No condition is needed: exit time 1.0 is the clip's full length, where the arm is back
        // at the idle angle.
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        return c;
    }();
    return controller;
}

}  // namespace Flankfall
