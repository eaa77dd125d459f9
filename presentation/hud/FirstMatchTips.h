#pragma once
// The first match's lessons, beside the hand's gesture: three short callouts under the clock at the moments
// they matter — how to throw as play begins, how flanking turns a line at Blue's first landing, and how the
// match is won as the last 20 seconds begin — and a one-line card the first time each item (bomb, stop
// clock, coin) comes out of a tile. None of them takes a touch or stops the game. Each shows once: the save
// remembers it (GameSaveData::TipsSeen) and the pause card's "Hints" toggle brings them all back. Every
// widget is made, and its words set, as the scene starts, so a tip only shows and hides what is there.
// Lives on the hand's canvas (template "HintHand").

#include "match/BattleDefines.h"
#include "match/MatchEvents.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <string_view>

namespace ff {
class GameObject;
class Image;
class Text;
class World;
}  // namespace ff

namespace Flankfall {

class FirstMatchTips : public ff::Component {
public:
    /// The tips, in their bit order in the save. The first three are callouts, the rest item cards.
    enum class Tip { Throw, Flank, Time, Bomb, StopClock, Coin, COUNT };
    static constexpr int TIP_COUNT = int(Tip::COUNT);
    static constexpr int ALL_TIPS = (1 << TIP_COUNT) - 1;

    /// Seconds a callout or a card stays (the throw callout goes sooner, at the player's first throw).
    static constexpr float CALLOUT_TIME = 4.5f;
    static constexpr float CARD_TIME = 4.0f;
    /// The throw callout stays until the first throw, or this long.
    static constexpr float THROW_TIME = 8.0f;
    /// The throw callout stays at least this long even when the player throws at once.
    static constexpr float THROW_MIN_TIME = 1.5f;
    /// The clock's callout comes with this many seconds left.
    static constexpr float TIME_TIP_AT = 20.0f;
    /// The pop in and the fade out.
    static constexpr float POP_TIME = 0.2f;
    static constexpr float FADE_TIME = 0.3f;

    /// One tip's widget: a plate and its line, made with the canvas.
    struct Widget {
        ff::Ref<ff::GameObject> root;
        ff::Ref<ff::Image> plate;
        ff::Ref<ff::Text> text;
    };
    std::array<Widget, TIP_COUNT> m_widgets;

    /// The table's key and the English of each tip.
    static std::string_view Key(Tip tip);
    static std::string_view English(Tip tip);
    static bool IsCallout(Tip tip) { return int(tip) < int(Tip::Bomb); }
    /// The card for what a tile let out, or COUNT for a soldier.
    static Tip CardFor(Treasure treasure);

    /// The tip on screen now (a callout and a card may show together).
    bool IsShowing(Tip tip) const { return m_showing[size_t(tip)]; }
    /// Any tip on screen.
    bool AnyShowing() const;

    void Awake() override;
    /// Sets each widget's words from the text table.
    void Start() override;
    /// Watches the match for each tip's moment, shows one callout and one card at a time, fades them out.
    void Update() override;
    void OnDestroy() override;
    /// A scene load frees the tips without OnDestroy: they stop listening here as well.
    ~FirstMatchTips() override;

private:
    void onLanded(MatchEvent::SoldierLanded& event);
    void onItem(MatchEvent::ItemAppeared& event);
    void stopListening();
    void setWords();
    bool seen(Tip tip) const;
    void markSeen(Tip tip);
    void show(Tip tip);
    void hide(Tip tip);
    void hideAll();
    /// Steps one slot (callouts or cards): its tip's time, pop and fade, and the next pending tip.
    void stepSlot(bool callouts, float dt);
    void pose(Tip tip, float t, float length);

    std::array<bool, TIP_COUNT> m_showing{};
    std::array<float, TIP_COUNT> m_shownFor{};
    int m_pending = 0;         ///< bits of tips whose moment came and that wait for their slot
    bool m_wordsSet = false;   ///< the table was ready when the words were set
    float m_throwEnd = -1.0f;  ///< when the throw callout goes, once the player has thrown
};

/// Adds the tips' widgets to the hand's canvas root (called by its template).
void BuildFirstMatchTips(ff::World& world, ff::GameObject& canvasRoot);

}  // namespace Flankfall
