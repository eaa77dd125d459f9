#pragma once
// The match HUD canvas (template "MatchHUD"): a 720 x 1280 reference canvas whose elements sit inside the
// screen's safe area. The root carries MatchHud, which finds its parts once and shows what the match's
// events tell it (MatchHud.cpp): the clock, the scores, the prompt, the opponent's name and the result.

#include "match/MatchEvents.h"
#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace ff {
class Canvas;
class GameObject;
class World;
}  // namespace ff

namespace Flankfall {

class PowerGaugeUI;
class TimerUI;
class ResultUI;
class OpponentsName;

/// The HUD's parts, found once when the canvas is built.
class MatchHud : public ff::Component {
public:
    static constexpr const char* TEMPLATE_NAME = "MatchHUD";
    /// Object names inside the HUD (for tools and tests).
    static constexpr const char* SAFE_AREA_NAME = "SafeArea";
    static constexpr const char* TOUCH_TO_START_NAME = "TouchToStart";
    static constexpr const char* RESULT_NAME = "Result";

    ff::Ref<ff::Canvas> m_canvas;
    ff::Ref<PowerGaugeUI> m_powerGaugeUI;
    ff::Ref<TimerUI> m_timerUI;
    ff::Ref<ff::GameObject> m_touchToStartText;  ///< the blinking prompt, shown and hidden as a whole
    ff::Ref<ResultUI> m_resultUI;                ///< its object is the result panel (starts hidden)
    ff::Ref<OpponentsName> m_opponentsNameUI;

    ~MatchHud() override;
    void Awake() override;

private:
    void onPrepared(MatchEvent::MatchPrepared& event);
    void onTouchPrompt(MatchEvent::TouchPrompt& event);
    void onStarted(MatchEvent::MatchStarted& event);
    void onClock(MatchEvent::ClockTicked& event);
    void onScores(MatchEvent::ScoresChanged& event);
    void onEnded(MatchEvent::MatchEnded& event);
    void stopListening();

    ff::Vec2 m_canvasSize{0.0f};  ///< taken as the match is prepared: where the opponent's name goes
};

/// Registers "MatchHUD". Its layout values come from assets/Scenes/Presentation.json ("hud").
void RegisterMatchHudTemplate(ff::World& world);

}  // namespace Flankfall
