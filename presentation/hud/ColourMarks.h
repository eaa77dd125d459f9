#pragma once
// The colour-blind marks on the score gauge: its fill drawn with the team's pattern. The marks' setting,
// colours and shapes (shared with the tiles and the soldiers) are in match/ColourMarkKit.h.

#include "match/ColourMarkKit.h"
#include "presentation/hud/HudArt.h"

namespace Flankfall::ColourMarks {

// --- pictures (RGBA8, straight alpha, top row first) --------------------------------------------------
/// A gauge fill of `width` x `height` pixels: a rounded bar of corner `radius` in `base`, with `team`'s
/// pattern (stripes for Blue, a row of rings for Red) in its mark colour.
HudArt::Picture GaugeFill(int width, int height, float radius, ColorId team, ff::Color base);

}  // namespace Flankfall::ColourMarks
