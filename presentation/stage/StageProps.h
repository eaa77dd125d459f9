#pragma once
// The island's dressing: palms at its corners, rocks along the sand, a hedge behind each camp and flowers
// in the camp grass. Only looks — no colliders — so nothing in play touches it. Each material is one
// merged mesh, so the whole dressing costs a handful of draws.

namespace BaseSystem {
class SceneData;
}
namespace ff {
class Transform;
class World;
}  // namespace ff

namespace Flankfall {

/// Builds "Props" under `root`. `data` is the stage data's "props" section (colours and the camp depth;
/// defaults for what is absent). `campDepth` is how far each camp reaches beyond the board's end.
void BuildStageProps(ff::World& world, const BaseSystem::SceneData& data, float campDepth, ff::Transform& root);

}  // namespace Flankfall
