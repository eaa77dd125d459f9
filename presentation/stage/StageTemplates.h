#pragma once
// The match scene's stage pieces: "MainCamera" (the camera at rest behind Blue's end, with its GameCamera
// moves) and "Arena" (the sun, the sea, the ground with its camps and edge strips, the billboards). Values
// come from assets/Scenes/FlankfallStage.json and Presentation.json, with built-in defaults.

namespace ff {
class World;
}

namespace Flankfall {

void RegisterStageTemplates(ff::World& world);

}  // namespace Flankfall
