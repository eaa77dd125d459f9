#pragma once
// The animation ids as the soldier code reads them: the scene's Ids when the match has one, otherwise one
// private copy with the same hashes (bare test scenes, tools).

#include "match/Ids.h"

namespace Flankfall {

struct SoldierIds {
    static const Ids& Get();
};

}  // namespace Flankfall
