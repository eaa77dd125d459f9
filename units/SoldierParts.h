#pragma once
// The names of the soldier model's parts. The model, its animation clips and the ragdoll template all
// address parts by these names, so a part renamed here is renamed everywhere. Every name is unique within
// one soldier (the ragdoll copy matches parts by name).

#include <array>
#include <string_view>

namespace Flankfall::SoldierParts {

// Below the soldier's root, not animated.
inline constexpr std::string_view BODY_ROOT = "BodyRoot";          ///< tilted as a whole (the kick's turn)
inline constexpr std::string_view MODEL = "Model";                 ///< animator, renderer, event callback
inline constexpr std::string_view GROUND_SENSOR = "GroundSensor";  ///< trigger at the feet
inline constexpr std::string_view BATTLE_SENSOR = "BattleSensor";  ///< trigger around the body

// The skeleton below MODEL; each bone carries one rigid mesh part.
inline constexpr std::string_view HIPS = "Hips";
inline constexpr std::string_view SPINE = "Spine";
inline constexpr std::string_view HEAD = "Head";
inline constexpr std::string_view UPPER_ARM_L = "UpperArm_L";
inline constexpr std::string_view LOWER_ARM_L = "LowerArm_L";
inline constexpr std::string_view UPPER_ARM_R = "UpperArm_R";
inline constexpr std::string_view LOWER_ARM_R = "LowerArm_R";
inline constexpr std::string_view UPPER_LEG_L = "UpperLeg_L";
inline constexpr std::string_view LOWER_LEG_L = "LowerLeg_L";
inline constexpr std::string_view UPPER_LEG_R = "UpperLeg_R";
inline constexpr std::string_view LOWER_LEG_R = "LowerLeg_R";

/// Every bone, parents before children.
inline constexpr std::array<std::string_view, 11> BONES = {HIPS,        SPINE,       HEAD,        UPPER_ARM_L,
                                                           LOWER_ARM_L, UPPER_ARM_R, LOWER_ARM_R, UPPER_LEG_L,
                                                           LOWER_LEG_L, UPPER_LEG_R, LOWER_LEG_R};

/// The path of each bone below MODEL, in the order of BONES (the clips' bone paths).
inline constexpr std::array<std::string_view, 11> BONE_PATHS = {
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Head",
    "Hips/Spine/UpperArm_L",
    "Hips/Spine/UpperArm_L/LowerArm_L",
    "Hips/Spine/UpperArm_R",
    "Hips/Spine/UpperArm_R/LowerArm_R",
    "Hips/UpperLeg_L",
    "Hips/UpperLeg_L/LowerLeg_L",
    "Hips/UpperLeg_R",
    "Hips/UpperLeg_R/LowerLeg_R",
};

// Hit-test points of the fight clips: the last digit of a fight event picks one (Soldier::m_fightCollisionTr).
inline constexpr std::string_view HIT_POINT_HAND_R = "HitPoint_HandR";  ///< index 0
inline constexpr std::string_view HIT_POINT_HAND_L = "HitPoint_HandL";  ///< index 1
inline constexpr std::string_view HIT_POINT_FOOT_R = "HitPoint_FootR";  ///< index 2
inline constexpr std::string_view HIT_POINT_HEAD = "HitPoint_Head";     ///< index 3 (the head butt)

/// Where each bone sits and how big its limb is, so the ragdoll's colliders can match the body. Units are
/// world units with the soldier's root at its soles, +y up, +z the way it faces.
struct BoneShape {
    std::string_view name;
    float x, y, z;   ///< position relative to the parent bone (HIPS: relative to MODEL)
    float length;    ///< the limb's extent from the bone: downwards for arms and legs, upwards for SPINE and HEAD
    float radius;    ///< the limb's thickness (half the width for HIPS and SPINE)
};

inline constexpr std::array<BoneShape, 11> BONE_SHAPES = {{
    {HIPS, 0.0f, 0.55f, 0.0f, 0.18f, 0.17f},
    {SPINE, 0.0f, 0.10f, 0.0f, 0.40f, 0.21f},
    {HEAD, 0.0f, 0.42f, 0.0f, 0.42f, 0.21f},
    {UPPER_ARM_L, -0.27f, 0.36f, 0.0f, 0.28f, 0.075f},
    {LOWER_ARM_L, 0.0f, -0.27f, 0.0f, 0.34f, 0.07f},
    {UPPER_ARM_R, 0.27f, 0.36f, 0.0f, 0.28f, 0.075f},
    {LOWER_ARM_R, 0.0f, -0.27f, 0.0f, 0.34f, 0.07f},
    {UPPER_LEG_L, -0.10f, -0.02f, 0.0f, 0.28f, 0.09f},
    {LOWER_LEG_L, 0.0f, -0.26f, 0.0f, 0.28f, 0.085f},
    {UPPER_LEG_R, 0.10f, -0.02f, 0.0f, 0.28f, 0.09f},
    {LOWER_LEG_R, 0.0f, -0.26f, 0.0f, 0.28f, 0.085f},
}};

/// Height of the whole figure, soles to the top of the head.
inline constexpr float BODY_HEIGHT = 1.49f;

}  // namespace Flankfall::SoldierParts
