// The "Soldier" template: the root with its body, capsule and Soldier, the sensors, and the model with its
// animator below a body root that the soldier tilts.

#include "units/UnitTemplates.h"

#include "match/BattleDefines.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/World.h"
#include "units/CollisionCounter.h"
#include "units/CollisionCounterForBattle.h"
#include "units/RagdollTemplate.h"
#include "units/Soldier.h"
#include "units/SoldierAnimCallback.h"
#include "units/SoldierClips.h"
#include "units/SoldierModel.h"
#include "units/SoldierParts.h"

#include <string>

namespace Flankfall {

namespace {

using ProjectName::CommonDefines;

ff::GameObject* BuildSoldier(ff::World& world) {
    const SoldierModelData& data = SoldierModelData::Get(world);
    ff::GameObject& root = world.CreateObject("Soldier");
    root.SetLayer(CommonDefines::OBJ_LAYER_SOLDIER);

    auto& body = root.AddComponent<ff::Rigidbody>();
    body.SetMass(data.mass);
    body.SetFreezeRotation(true);  // it stays upright; only the look-at and root motion turn it
    auto& capsule = root.AddComponent<ff::CapsuleCollider>();
    capsule.SetRadius(data.capsuleRadius);
    capsule.SetHeight(data.capsuleHeight);
    capsule.SetCenter({0.0f, data.capsuleHeight * 0.5f, 0.0f});

    // The sensors sit on the default layer: they are not bodies that other soldiers' casts and counts
    // should find. Each leaves out the layers nothing reads from it, so a crowd is not tested against
    // every tile and corpse it stands among: the feet count the ground, the tiles and the soldiers they
    // land on, the fight sensor counts soldiers.
    constexpr uint32_t GROUND_BIT = 1u << CommonDefines::OBJ_LAYER_GROUND;
    constexpr uint32_t TILE_BIT = 1u << CommonDefines::OBJ_LAYER_TILE;
    constexpr uint32_t SOLDIER_BIT = 1u << CommonDefines::OBJ_LAYER_SOLDIER;
    ff::GameObject& ground = world.CreateObject(std::string(SoldierParts::GROUND_SENSOR), &root.transform());
    ground.transform().SetLocalPosition({0.0f, data.groundSensorHeight, 0.0f});
    auto& groundVolume = ground.AddComponent<ff::SphereCollider>();
    groundVolume.SetRadius(data.groundSensorRadius);
    groundVolume.SetTrigger(true);
    groundVolume.SetExcludeLayers(~(GROUND_BIT | TILE_BIT | SOLDIER_BIT));
    auto& groundCounter = ground.AddComponent<CollisionCounter>();

    ff::GameObject& battle = world.CreateObject(std::string(SoldierParts::BATTLE_SENSOR), &root.transform());
    battle.transform().SetLocalPosition({0.0f, data.capsuleHeight * 0.5f, 0.0f});
    auto& battleVolume = battle.AddComponent<ff::SphereCollider>();
    battleVolume.SetRadius(data.battleSensorRadius);
    battleVolume.SetTrigger(true);
    battleVolume.SetExcludeLayers(~SOLDIER_BIT);
    auto& battleCounter = battle.AddComponent<CollisionCounterForBattle>();

    ff::GameObject& bodyRoot = world.CreateObject(std::string(SoldierParts::BODY_ROOT), &root.transform());
    bodyRoot.SetLayer(CommonDefines::OBJ_LAYER_SOLDIER);
    const SoldierModel model = BuildSoldierModel(world, bodyRoot, data);
    // its bones are read by the renderer, and by a blow's hit point and the ragdoll copy at death, which
    // bring them up to date first
    model.model->AddComponent<ff::Animator>(SoldierAnimatorController(data)).SetBonesDrawnOnly(true);
    model.model->AddComponent<SoldierAnimCallback>();

    auto& soldier = root.AddComponent<Soldier>();
    soldier.m_colorMaterial = model.materials;
    soldier.m_skinnedRenderer = model.renderer;
    soldier.m_collCountOnGround = &groundCounter;
    soldier.m_collBattleCounter = &battleCounter;
    soldier.m_fightCollisionTr = model.hitPoints;
    soldier.m_headTr = model.head;
    soldier.m_bodyRootTr = &bodyRoot;
    return &root;
}

}  // namespace

void RegisterUnitTemplates(ff::World& world) {
    world.RegisterTemplate("Soldier", BuildSoldier);
    RegisterRagdollTemplate(world);
}

}  // namespace Flankfall
