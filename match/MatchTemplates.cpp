#include "match/MatchTemplates.h"

#include "match/MatchStage.h"
#include "platform/scene/World.h"

namespace Flankfall {

void RegisterMatchTemplates(ff::World& world) { (void)world; }

void BuildMatchScene(ff::World& world) { BuildMatchStage(world); }

}  // namespace Flankfall
