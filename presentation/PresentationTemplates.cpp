/*
 * Hands one world to each presentation registration function in turn, sound first and stage last;
 * it keeps no state of its own, so a further group of templates needs its own call here.
 */
#include "presentation/PresentationTemplates.h"

#include "presentation/hud/HintHand.h"
#include "presentation/hud/MatchHud.h"
#include "presentation/hud/PauseOverlay.h"
#include "presentation/sound/SoundController.h"
#include "presentation/stage/StageTemplates.h"
#include "presentation/effects/VfxBank.h"

namespace Flankfall {

void RegisterPresentationTemplates(ff::World& world) {
    ProjectName::RegisterSoundControllerTemplate(world);
    RegisterVfxTemplates(world);
    RegisterMatchHudTemplate(world);
    RegisterHintHandTemplate(world);
    RegisterPauseOverlayTemplate(world);
    RegisterStageTemplates(world);
}

}  // namespace Flankfall
