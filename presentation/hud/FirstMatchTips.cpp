/*
 * Shows one-time tips during play, in two slots that run side by side: one for callouts, one for
 * item cards. Match events and the checks in Update only set bits in m_pending; stepSlot then
 * picks one waiting tip for its slot, show records it in the save, and pose drives scale and
 * opacity from the tip's age until its time runs out. The seen bits in the save keep a tip from
 * coming back, while the pending bits are lost whenever play stops. BuildFirstMatchTips makes the
 * widgets in the order of Tip, since the enum value indexes every array here.
 */
#include "presentation/hud/FirstMatchTips.h"

#include "framework/LocalizeTextManager.h"
#include "framework/SafeAreaPadding.h"
#include "launch/Catapult.h"
#include "match/FlankfallMaster.h"
#include "persistence/GameSaveData.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/hud/HudArt.h"
#include "presentation/hud/UiBuilder.h"
#include "units/Soldier.h"

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {

using ff::Color;
using ff::Vec2;

// Under the clock, from the safe area's top edge: the callouts, and the item cards below them.
constexpr float CALLOUT_Y = -318.0f;
// Plates are centred on these heights, so the callout ends at -318 - 42 = -360 and the card starts
// at -412 + 37 = -375. The 15 units between them leave room for the pop's overshoot; a taller
// plate needs the heights moved too.
constexpr float CARD_Y = -412.0f;
constexpr Vec2 CALLOUT_SIZE{680.0f, 84.0f};
constexpr Vec2 CARD_SIZE{640.0f, 74.0f};
constexpr int CALLOUT_FONT = 38;
constexpr int CARD_FONT = 34;
constexpr Color CALLOUT_FILL = Color(0.08f, 0.1f, 0.18f, 0.86f);
constexpr Color CARD_FILL = Color(0.24f, 0.14f, 0.05f, 0.88f);
constexpr Color CALLOUT_WORDS = Color(1.0f, 1.0f, 1.0f, 1.0f);
constexpr Color CARD_WORDS = Color::FromHex(0xFFE9A8);

// Runs from 0 at k = 0 to 1 at k = 1, but passes its goal on the way: it peaks near 1.1 at about k
// = 0.58, then settles back. The clamp holds the value at 1 for the rest of a tip's life.
float easeOutBack(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    const float u = k - 1.0f;
    return 1.0f + 2.7f * u * u * u + 1.7f * u * u;
}

// May be null, so callers test it before use.
ProjectName::GameSaveData* save() {
    return ProjectName::GameSaveData::Instance();
}

// Without save data the default setting decides.
bool hintsOn() {
    const ProjectName::GameSaveData* s = save();
    return s ? s->ConfigHints() : ProjectName::GameSaveData::CONFIG_HINTS_DEFAULT;
}

}  // namespace

std::string_view FirstMatchTips::Key(Tip tip) {
    switch (tip) {
        case Tip::Throw:
            return "TIP_THROW";
        case Tip::Flank:
            return "TIP_FLANK";
        case Tip::Time:
            return "TIP_TIME";
        case Tip::Bomb:
            return "TIP_BOMB";
        case Tip::StopClock:
            return "TIP_STOP_CLOCK";
        case Tip::Coin:
            return "TIP_COIN";
        case Tip::COUNT:
            break;
    }
    return {};
}

std::string_view FirstMatchTips::English(Tip tip) {
    switch (tip) {
        case Tip::Throw:
            return "Drag to aim \u00B7 lift to throw!";
        case Tip::Flank:
            return "Land past an enemy line to turn it all over!";
        case Tip::Time:
            return "Most tiles when time runs out wins!";
        case Tip::Bomb:
            return "Bomb! In 10 s it blasts everything near it.";
        case Tip::StopClock:
            return "Stop clock! Red freezes for 3 seconds.";
        case Tip::Coin:
            return "Coins! An enemy who grabs one changes sides.";
        case Tip::COUNT:
            break;
    }
    return {};
}

FirstMatchTips::Tip FirstMatchTips::CardFor(Treasure treasure) {
    switch (treasure) {
        case Treasure::Bomb:
            return Tip::Bomb;
        case Treasure::StopTimer:
            return Tip::StopClock;
        case Treasure::Coin:
            return Tip::Coin;
        case Treasure::None:
            break;
    }
    // COUNT doubles as "no card"; callers must test for it before using the result as an index or
    // a bit number.
    return Tip::COUNT;
}

bool FirstMatchTips::AnyShowing() const {
    return std::any_of(m_showing.begin(), m_showing.end(), [](bool b) { return b; });
}

void FirstMatchTips::Awake() {
    Listen<MatchEvent::SoldierLanded, &FirstMatchTips::onLanded>(this);
    Listen<MatchEvent::ItemAppeared, &FirstMatchTips::onItem>(this);
}

void FirstMatchTips::OnDestroy() {
    stopListening();
}

FirstMatchTips::~FirstMatchTips() { stopListening(); }

// Reached from both OnDestroy and the destructor, so it can run twice for one component.
void FirstMatchTips::stopListening() {
    StopListening<MatchEvent::SoldierLanded>(this);
    StopListening<MatchEvent::ItemAppeared>(this);
}

void FirstMatchTips::Start() {
    setWords();
    hideAll();
}

void FirstMatchTips::setWords() {
    const BaseSystem::LocalizeTextManager* table = BaseSystem::LocalizeTextManager::Instance();
    // True only with a table present, which is what makes the table->Get below sound. While it
    // stays false, Update calls this again each frame and the English stands in.
    m_wordsSet = table && table->IsReady();
    for (int i = 0; i < TIP_COUNT; ++i) {
        ff::Text* text = m_widgets[size_t(i)].text.get();
        if (!text) continue;
        const std::string* words = m_wordsSet ? table->Get(Key(Tip(i))) : nullptr;
        // A key that is missing from the table, or has an empty entry, falls back to the English
        // line as well.
        text->SetText(words && !words->empty() ? std::string_view(*words) : English(Tip(i)));
    }
}

void FirstMatchTips::onLanded(MatchEvent::SoldierLanded& event) {
    // Blue's first claim: the moment to say what a landing can do
    if (event.soldier.GetColorId() == ColorId::Blue && !seen(Tip::Flank)) m_pending |= 1 << int(Tip::Flank);
}

void FirstMatchTips::onItem(MatchEvent::ItemAppeared& event) {
    const Tip card = CardFor(event.treasure);
    // The COUNT test comes first: shifting by it would set bit 6, which belongs to no tip.
    if (card != Tip::COUNT && !seen(card)) m_pending |= 1 << int(card);
}

// Each tip's bit is its enum value, so reordering Tip would change the meaning of saves already
// written. With no save data, nothing counts as seen.
bool FirstMatchTips::seen(Tip tip) const {
    const ProjectName::GameSaveData* s = save();
    return s && (s->TipsSeen() & (1 << int(tip))) != 0;
}

void FirstMatchTips::markSeen(Tip tip) {
    // The OR keeps the other tips' bits: with Throw seen (1), adding Bomb (1 << 3) stores 9.
    if (ProjectName::GameSaveData* s = save()) s->SetTipsSeen(s->TipsSeen() | (1 << int(tip)));
}

void FirstMatchTips::Update() {
    if (!m_wordsSet) setWords();  // the table came after the scene
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (!hintsOn() || !master || !master->IsGamePlaying()) {
        // the tips belong to play: none over the result, none once switched off; what waited is dropped
        hideAll();
        // Dropped tips were never marked as seen, so their moment can queue them again later. A
        // tip already on screen was marked when it appeared and does not return.
        m_pending = 0;
        return;
    }
    // Queued before the slots are stepped, so the throw callout can appear on the first frame of
    // play.
    if (!seen(Tip::Throw)) m_pending |= 1 << int(Tip::Throw);
    if (master->timeLeft() <= TIME_TIP_AT && !seen(Tip::Time)) m_pending |= 1 << int(Tip::Time);
    const float dt = time().deltaTime();
    stepSlot(true, dt);
    stepSlot(false, dt);
}

// First ages the tip showing in this slot, and returns if it still has time left. Otherwise it
// goes on to the queue. Since show is called only from here, after that first loop finds the slot
// free, at most one tip of each kind is up.
void FirstMatchTips::stepSlot(bool callouts, float dt) {
    for (int i = 0; i < TIP_COUNT; ++i) {
        const Tip tip = Tip(i);
        if (IsCallout(tip) != callouts || !m_showing[size_t(i)]) continue;
        float& t = m_shownFor[size_t(i)];
        t += dt;
        float length = callouts ? CALLOUT_TIME : CARD_TIME;
        if (tip == Tip::Throw) {
            // it stays while the player finds the gesture, and goes soon after the first throw
            length = THROW_TIME;
            const Catapult* catapult = Catapult::OfTeam(world(), ColorId::Blue);
            // A negative m_throwEnd means no throw yet; it is set once, so later throws don't move
            // it. Adding FADE_TIME makes the fade start at the throw: one at 3.0 s ends the tip at
            // 3.3 s, one at 0.4 s ends it at 1.5 + 0.3 = 1.8 s.
            if (m_throwEnd < 0.0f && catapult && catapult->isLaunchCommand())
                m_throwEnd = std::max(THROW_MIN_TIME, t) + FADE_TIME;
            // A late throw must not prolong the tip: at 7.9 s the end would be 8.2 s, but the 8 s
            // limit holds.
            if (m_throwEnd >= 0.0f) length = std::min(length, m_throwEnd);
        }
        if (t >= length) {
            hide(tip);
            continue;  // the slot is free: the next one may come in the same frame
        }
        pose(tip, t, length);
        return;
    }
    // the slot is free: the first pending tip of its kind, in the order of the list
    for (int i = 0; i < TIP_COUNT; ++i) {
        const Tip tip = Tip(i);
        if (IsCallout(tip) != callouts || !(m_pending & (1 << i))) continue;
        m_pending &= ~(1 << i);
        // Checked again because the save may have changed while the tip waited; the loop then
        // tries the next one.
        if (seen(tip)) continue;
        show(tip);
        return;
    }
}

void FirstMatchTips::pose(Tip tip, float t, float length) {
    const Widget& w = m_widgets[size_t(tip)];
    ff::GameObject* root = w.root.get();
    if (!root) return;
    // Grows from 0.6 to 1, peaking near 1.04 on the overshoot.
    const float scale = 0.6f + 0.4f * easeOutBack(t / POP_TIME);
    root->transform().SetLocalScale(ff::Vec3(scale, scale, 1.0f));
    // The product of a 0.1 s fade in and a fade out over the last FADE_TIME. A card of 4 s is at
    // full opacity from 0.1 s to 3.7 s and at half by 3.85 s.
    const float alpha = std::clamp(t / 0.1f, 0.0f, 1.0f) * std::clamp((length - t) / FADE_TIME, 0.0f, 1.0f);
    if (ff::Image* plate = w.plate.get()) {
        Color c = plate->color();
        c.a = alpha;
        plate->SetColor(c);
    }
    if (ff::Text* text = w.text.get()) {
        Color c = text->color();
        c.a = alpha;
        text->SetColor(c);
    }
}

void FirstMatchTips::show(Tip tip) {
    // Marked as it appears, not as it ends, so a tip cut short by the end of play still counts as
    // shown.
    markSeen(tip);
    m_showing[size_t(tip)] = true;
    m_shownFor[size_t(tip)] = 0.0f;
    // Clears the end time left by an earlier showing, which would otherwise cut this one short.
    if (tip == Tip::Throw) m_throwEnd = -1.0f;
    // Posed before it is activated, so it doesn't flash at the size and opacity of its last use.
    // At t = 0 the opacity is 0 whatever the length, so the 1.0 is arbitrary.
    pose(tip, 0.0f, 1.0f);
    if (ff::GameObject* root = m_widgets[size_t(tip)].root.get()) root->SetActive(true);
}

void FirstMatchTips::hide(Tip tip) {
    m_showing[size_t(tip)] = false;
    // Update calls hideAll on every frame outside play; the activeSelf test spares the repeated
    // SetActive calls.
    if (ff::GameObject* root = m_widgets[size_t(tip)].root.get(); root && root->activeSelf()) root->SetActive(false);
}

void FirstMatchTips::hideAll() {
    for (int i = 0; i < TIP_COUNT; ++i) hide(Tip(i));
}

void BuildFirstMatchTips(ff::World& world, ff::GameObject& canvasRoot) {
    FirstMatchTips& tips = canvasRoot.AddComponent<FirstMatchTips>();
    ff::Draw2D* draw = world.Get<ff::Draw2D>();  // none without rendering: plain rectangles, the same timing
    ff::GameObject& safe = world.CreateObject("TipsSafeArea", &canvasRoot.transform());
    ff::RectTransform::Of(safe).StretchToParent();
    safe.AddComponent<BaseSystem::SafeAreaPadding>();
    // drawn once per process, at twice the canvas size for a sharp phone screen
    const auto plate = [draw](bool callout) -> std::shared_ptr<ff::Texture> {
        // Returns before the static pictures below, so without a renderer they are never drawn.
        if (!draw) return nullptr;
        static const HudArt::Picture calloutPicture =
            HudArt::Plate(int(CALLOUT_SIZE.x * 2), int(CALLOUT_SIZE.y * 2), CALLOUT_FILL, Color(1, 1, 1, 0.85f),
                          CALLOUT_SIZE.y * 0.9f);
        static const HudArt::Picture cardPicture = HudArt::Plate(int(CARD_SIZE.x * 2), int(CARD_SIZE.y * 2), CARD_FILL,
                                                                 Color::FromHex(0xFFD23F), CARD_SIZE.y * 0.5f);
        // The pictures are shared, but each call uploads again, once for each widget.
        return HudArt::Upload(*draw, callout ? calloutPicture : cardPicture);
    };
    for (int i = 0; i < FirstMatchTips::TIP_COUNT; ++i) {
        const FirstMatchTips::Tip tip = FirstMatchTips::Tip(i);
        const bool callout = FirstMatchTips::IsCallout(tip);
        const Vec2 size = callout ? CALLOUT_SIZE : CARD_SIZE;
        ff::GameObject& root =
            UiBuilder::Element(world, safe.transform(), std::string(FirstMatchTips::Key(tip)), {0.5f, 1.0f},
                               {0.5f, 0.5f}, {0.0f, callout ? CALLOUT_Y : CARD_Y}, size);
        ff::Image& image = root.AddComponent<ff::Image>();
        image.SetRaycastTarget(false);
        // the picture has its own colours; without one the plain plate takes the fill
        if (auto texture = plate(callout)) {
            image.SetSprite(texture);
        } else {
            image.SetColor(callout ? CALLOUT_FILL : CARD_FILL);
        }
        ff::Text& text = UiBuilder::ShadowedText(
            world, root.transform(), "Words", {0.5f, 0.5f}, {0.0f, 1.0f},
            Vec2(size.x - 24.0f, float(callout ? CALLOUT_FONT : CARD_FONT) * 1.3f), callout ? CALLOUT_FONT : CARD_FONT,
            callout ? CALLOUT_WORDS : CARD_WORDS, 2.0f, FirstMatchTips::English(tip));
        // a long line (the Japanese, a bigger font) shrinks to one line of the plate
        for (ff::Text* t : {&text, root.transform().Find("WordsShadow")->gameObject().GetComponent<ff::Text>()}) {
            // Applied to the words and their shadow alike, or the two would shrink to different
            // sizes and drift apart. The lookup relies on ShadowedText naming the shadow
            // "WordsShadow" under the same root.
            t->SetHorizontalOverflow(ff::Text::HorizontalWrap::Overflow);
            t->SetResizeTextForBestFit(true);
            t->SetBestFitRange(20, callout ? CALLOUT_FONT : CARD_FONT);
            t->SetVerticalOverflow(ff::Text::VerticalWrap::Truncate);  // one line: a second would not fit
        }
        tips.m_widgets[size_t(i)] = {&root, &image, &text};
        // Stays inactive until show turns it on.
        root.SetActive(false);
    }
}

}  // namespace Flankfall
