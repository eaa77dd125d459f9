/*
 * Turns a match outcome into a capped increment of a counter held by GameSaveData.
 */
#include "persistence/MatchRecord.h"

#include "persistence/GameSaveData.h"

#include <climits>

namespace ProjectName::MatchRecord {

namespace {
// Signed overflow is undefined behaviour, hence the cap: INT_MAX stays, -5 gives 1.
int oneMore(int count) { return count < 0 ? 1 : count == INT_MAX ? INT_MAX : count + 1; }
}  // namespace

void Record(Outcome outcome) {
    GameSaveData* save = GameSaveData::Instance();
    if (!save) return;
    if (outcome == Outcome::Won) save->SetTotalWonNum(oneMore(save->TotalWonNum()));
    if (outcome == Outcome::Lost) save->SetTotalLostNum(oneMore(save->TotalLostNum()));
}

}  // namespace ProjectName::MatchRecord
