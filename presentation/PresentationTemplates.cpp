/*
 * Registers the sound controller, effects, HUD, hint hand, pause overlay and stage templates with
 * one world in a single call, which has to come before anything instantiates them there.
 */
#include "presentation/PresentationTemplates.h"

#include "presentation/HintHand.h"
#include "presentation/MatchHud.h"
#include "presentation/PauseOverlay.h"
#include "presentation/SoundController.h"
#include "presentation/StageTemplates.h"
#include "presentation/VfxBank.h"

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
