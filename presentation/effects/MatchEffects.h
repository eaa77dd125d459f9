#pragma once
// What the match looks like when something happens: the effects bank's answers to the match's events
// (the shock on a frozen catapult, a guard's ring, a blow, a soul, a side change, a claimed tile and the
// "+N" of the runs it closes, a captured tile's pop, a bomb's blasts sized by what they take and the
// camera's jolt). Each answer goes to the effects bank (or main camera) of the moment and
// shows nothing without one.

namespace Flankfall::MatchEffects {

/// Subscribes the answers to the match's events (once for the process; again is harmless).
void Listen();

}  // namespace Flankfall::MatchEffects
