#pragma once
// The won/lost record: each finished match counted once in the game's save data, at its result.

namespace ProjectName::MatchRecord {

enum class Outcome { Won, Lost, Drawn };

/// Counts a finished match: a win adds one to the wins, a loss one to the losses, a draw neither (a count
/// stops at its largest value; a damaged negative count starts again at 1). No save data: nothing.
void Record(Outcome outcome);

}  // namespace ProjectName::MatchRecord
