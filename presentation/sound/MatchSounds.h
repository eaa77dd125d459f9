#pragma once
// What the match sounds like: the sound controller's answers to the match's events (tile flips, items,
// throws, blows, side changes, the bomb's fuse, the start, the end and the loss). Each answer goes to the
// sound controller of the moment, and is silent without one.

namespace Flankfall::MatchSounds {

/// Subscribes the answers to the match's events (once for the process; again is harmless).
void Listen();

}  // namespace Flankfall::MatchSounds
