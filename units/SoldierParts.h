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

/// Heights of the model, in world units, with the root at the soles.
inline constexpr float HIPS_HEIGHT = 0.55f;
inline constexpr float BODY_HEIGHT = 1.35f;

}  // namespace Flankfall::SoldierParts
