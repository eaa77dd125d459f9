#pragma once
// The names the game's scenes are registered and loaded under. Defined here only.

#include <string_view>

namespace ProjectName::SceneNames {

inline constexpr std::string_view LOGO = "Logo";
inline constexpr std::string_view MATCH = "Flankfall";

}  // namespace ProjectName::SceneNames
