/*
 * Turns match events into calls on the HUD's parts and keeps almost no state of its own. Listening
 * lasts from `Awake` to destruction. `MatchPrepared` resets the screen and stores the canvas size
 * that `MatchStarted` needs later, so it has to come first. A part whose reference is empty is
 * skipped, so a HUD with fewer parts still works.
 */
#include "presentation/hud/MatchHud.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/hud/OpponentsName.h"
#include "presentation/hud/PowerGaugeUI.h"
#include "presentation/hud/ResultUI.h"
#include "presentation/hud/TimerUI.h"

namespace Flankfall {

MatchHud::~MatchHud() { stopListening(); }

void MatchHud::Awake() {
    Listen<MatchEvent::MatchPrepared, &MatchHud::onPrepared>(this);
    Listen<MatchEvent::TouchPrompt, &MatchHud::onTouchPrompt>(this);
    Listen<MatchEvent::MatchStarted, &MatchHud::onStarted>(this);
    Listen<MatchEvent::ClockTicked, &MatchHud::onClock>(this);
    Listen<MatchEvent::ScoresChanged, &MatchHud::onScores>(this);
    Listen<MatchEvent::MatchEnded, &MatchHud::onEnded>(this);
}

// Mirrors the list in `Awake`: an event type added there needs its line here too, or its
// subscription outlives the component.
void MatchHud::stopListening() {
    StopListening<MatchEvent::MatchPrepared>(this);
    StopListening<MatchEvent::TouchPrompt>(this);
    StopListening<MatchEvent::MatchStarted>(this);
    StopListening<MatchEvent::ClockTicked>(this);
    StopListening<MatchEvent::ScoresChanged>(this);
    StopListening<MatchEvent::MatchEnded>(this);
}

void MatchHud::onPrepared(MatchEvent::MatchPrepared& event) {
    m_canvasSize = m_canvas ? m_canvas->size()
                            : ff::Vec2(ProjectName::CommonDefines::GAME_CANVAS_WIDTH,
                                       ProjectName::CommonDefines::GAME_CANVAS_HEIGHT);
    // Clears what the previous match left: the result panel stays hidden until `onEnded`, and the
    // prompt until a `TouchPrompt` event shows it.
    if (ResultUI* result = m_resultUI.get()) result->gameObject().SetActive(false);
    if (ff::GameObject* prompt = m_touchToStartText.get()) prompt->SetActive(false);
    if (OpponentsName* name = m_opponentsNameUI.get()) name->SetName(event.opponent.nameText, event.opponent.flagImage);
}

void MatchHud::onTouchPrompt(MatchEvent::TouchPrompt& event) {
    if (ff::GameObject* prompt = m_touchToStartText.get()) prompt->SetActive(event.shown);
}

void MatchHud::onStarted(MatchEvent::MatchStarted&) {
    // the opponent's name flies to the right score box
    OpponentsName* name = m_opponentsNameUI.get();
    if (!name) return;
    // The name is anchored at the screen's centre and the box at the top right corner, so half the
    // canvas bridges the two. With the default layout that is (360, 640) + (-91, -88) = (269,
    // 552). Without a gauge the name flies to the corner itself.
    ff::Vec2 goal = m_canvasSize * 0.5f;
    if (PowerGaugeUI* gauge = m_powerGaugeUI.get()) {
        if (ff::RectTransform* box = gauge->GetRightBoxTr()) goal += box->anchoredPosition();
    }
    name->StartRoutine(name->CoLeaveAnim(goal));
}

void MatchHud::onClock(MatchEvent::ClockTicked& event) {
    if (TimerUI* timer = m_timerUI.get()) timer->SetTime(event.timeLeft);
}

void MatchHud::onScores(MatchEvent::ScoresChanged& event) {
    if (PowerGaugeUI* gauge = m_powerGaugeUI.get()) gauge->SetScore(event.tileScore[0], event.tileScore[1]);
}

void MatchHud::onEnded(MatchEvent::MatchEnded& event) {
    ResultUI* result = m_resultUI.get();
    if (!result) return;
    // The panel is inactive until now, both as built and after `onPrepared`, so it is switched on
    // before the outcome is filled in.
    result->gameObject().SetActive(true);
    result->SetResult(event.winner, event.reason, event.tileScore);
}

}  // namespace Flankfall
