#pragma once
// What the match looks like when something happens: the effects bank's answers to the match's events
// (the shock on a frozen catapult, a guard's ring, a blow, a soul, a side change, a claimed tile, a bomb's
// blasts), and the result camera. Each answer goes to the effects bank (or main camera) of the moment and
// shows nothing without one.

namespace Flankfall::MatchEffects {

/// Subscribes the answers to the match's events (once for the process; again is harmless).
void Listen();

}  // namespace Flankfall::MatchEffects
