#pragma once
// One whole match played headless by the autoplayer against one opponent of the ladder: no window, no
// sound, a fixed step and a seed, through the same engine the game runs on. Shared by the balance tool
// (build/tools/balance), the opponent benchmark and the autoplay test. Header-only so each of them
// builds it without a library of its own.

#include "launch/AutoPlayer.h"
#include "launch/EnemyAI.h"
#include "launch/OpponentsLoader.h"
#include "match/FlankfallMaster.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessLaunch.h"
#include "platform/scene/World.h"
#include "scenes/GameContent.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace Flankfall::Balance {

struct MatchSetup {
    int opponentIndex = 0;   ///< ladder index (wraps)
    float skill = 0.5f;      ///< the autoplayer's skill
    uint64_t seed = 1;
    std::string dataDir;     ///< the save folder for the run (a temp folder)
    uint64_t frameLimit = 60 * 80;  ///< a match that has not ended by then counts as unfinished
};

struct MatchOutcome {
    bool finished = false;   ///< reached its result within the frame limit
    ColorId winner = ColorId::Neutral;
    FlankfallMaster::EndReason endReason = FlankfallMaster::EndReason::None;
    int blueTiles = 0, redTiles = 0;
    float playSeconds = 0.0f;  ///< from the start of play to the end (60 at most)
    int blueThrows = 0, redThrows = 0;
    int blueAimMisses = 0;  ///< autoplayer releases away from the point it chose
    uint64_t frames = 0;
    std::string opponentName;
    std::string error;  ///< the engine would not start
};

/// Plays one match and reports how it ended. Restores the ladder and the autoplayer's own skill after.
inline MatchOutcome PlayHeadlessMatch(const MatchSetup& setup) {
    MatchOutcome out;
    SetOpponentOverride(setup.opponentIndex);
    AutoPlayer::SetSkillOverride(setup.skill);
    {
        ff::LaunchOptions o = ff::HeadlessLaunch(setup.dataDir);
        o.seed = setup.seed;
        o.skipLogo = true;
        o.autoplay = true;
        ff::Engine engine(MakeGameContent());
        if (const ff::Result<void> started = engine.Start(o); !started) {
            out.error = started.error();
            SetOpponentOverride(std::nullopt);
            AutoPlayer::SetSkillOverride(std::nullopt);
            return out;
        }
        for (uint64_t frame = 0; frame < setup.frameLimit; ++frame) {
            if (!engine.Step()) break;
            const FlankfallMaster* master = FlankfallMaster::Instance();
            if (!master) continue;
            if (master->GetPlayingMode() == FlankfallMaster::PlayingMode::Result) {
                out.finished = true;
                out.winner = master->winner();
                out.endReason = master->endReason();
                out.blueTiles = master->tileScore()[0];
                out.redTiles = master->tileScore()[1];
                out.playSeconds = FlankfallMaster::GAME_PLAY_TIME - std::max(0.0f, master->timeLeft());
                out.opponentName = master->opponentsParam().nameText;
                if (const EnemyAI* ai = master->gameObject().GetComponent<EnemyAI>()) out.redThrows = ai->throwCount();
                if (const AutoPlayer* ap = master->gameObject().GetComponent<AutoPlayer>()) {
                    out.blueThrows = ap->throwCount();
                    out.blueAimMisses = ap->aimMisses();
                }
                out.frames = frame + 1;
                break;
            }
        }
        (void)engine.Finish();
    }
    SetOpponentOverride(std::nullopt);
    AutoPlayer::SetSkillOverride(std::nullopt);
    return out;
}

}  // namespace Flankfall::Balance
