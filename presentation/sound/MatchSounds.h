#pragma once
// What the match sounds and feels like: the sound controller's answers to the match's events (tile flips and
// captures, items and coins, throws and landings, blows, side changes, the bomb's fuse and boom, the stop
// clock, the last seconds, the start, the end and the loss), the music's cues and the phone's buzz on a
// landing of Blue's, a blast and the result. Each answer goes to the
// sound controller of the moment, and is silent without one.

namespace Flankfall::MatchSounds {

/// Subscribes the answers to the match's events (once for the process; again is harmless).
void Listen();

}  // namespace Flankfall::MatchSounds
