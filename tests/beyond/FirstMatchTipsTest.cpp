// The first match's tips on the real match scene: the three callouts come at their moments (play begins,
// Blue's first landing, the last 20 seconds), each once; a second run of the app on the same save shows none;
// the pause card's hints toggle puts a showing tip away and, turned on again, brings them all back; an item's
// card shows the first time that item comes out of a tile, and never for a soldier.
#include "GameRun.h"

#include "launch/Catapult.h"
#include "match/MatchEvents.h"
#include "match/Tile.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/hud/FirstMatchTips.h"
#include "presentation/hud/PauseOverlay.h"
#include "tests/storage/TempFolder.h"

#include <SDL.h>

namespace beyond {
namespace {

using Flankfall::FirstMatchTips;
using Tip = FirstMatchTips::Tip;

FirstMatchTips* tips(GameRun& run) {
    return run.world().FindObjectOfType<FirstMatchTips>();
}

// A tile to let an item out of: a real one of the board.
Flankfall::Tile& someTile(GameRun& run) {
    return *run.master()->GetTileCell()[2][3].m_tile;
}

void letOut(GameRun& run, Flankfall::Treasure treasure) {
    Flankfall::Publish(Flankfall::MatchEvent::ItemAppeared{someTile(run), treasure});
}

// The app goes to the background (the pause card comes up), the player touches the hints toggle on the
// card and then anywhere else to play on.
void toggleHintsOnThePauseCard(GameRun& run, Flankfall::PauseOverlay& overlay) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    run.Frames(2);
    ASSERT_TRUE(overlay.overlayShown());
    const ff::Rect r = overlay.m_hintsButton->screenRect();
    const auto click = [&](ff::Vec2 at) {
        ff::Input& input = *run.world().Get<ff::Input>();
        input.InjectTouch(0, ff::TouchPhase::Began, at);
        run.Frames(1);
        input.InjectTouch(0, ff::TouchPhase::Ended, at);
        run.Frames(1);
    };
    click({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    ASSERT_TRUE(overlay.overlayShown()) << "the toggle does not resume";
    click({270.0f, 40.0f});
    ASSERT_FALSE(overlay.paused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;  // and the app is in front again
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    run.Frames(2);
}

bool callouts(GameRun& run) {
    return tips(run)->IsShowing(Tip::Throw) || tips(run)->IsShowing(Tip::Flank) || tips(run)->IsShowing(Tip::Time);
}

// Throws once the catapult is ready and steps until a Blue soldier has landed on its cell.
bool throwAndLand(GameRun& run) {
    Flankfall::Catapult* catapult = Flankfall::Catapult::OfTeam(run.world(), ColorId::Blue);
    if (!catapult || !run.Until([&] { return catapult->IsReadyToLaunch(); }, 600)) return false;
    run.Drag();
    return true;
}

TEST(FirstMatchTips, TheCalloutsComeAtTheirMomentsOnceAndNotAfterAReload) {
    TempFolder folder;
    const std::string data = folder / "data";
    {
        GameRun run(data);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.Until([&] { return tips(run) && run.master(); }));
        run.Frames(90);
        EXPECT_FALSE(tips(run)->AnyShowing()) << "nothing before play";

        ASSERT_TRUE(run.StartPlay());
        run.master()->SetTeamColorPause(ColorId::Red, true);  // Red stands still: the match runs to its end
        ASSERT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::Throw); }, 5)) << "how to throw, as play begins";
        EXPECT_FALSE(tips(run)->IsShowing(Tip::Flank));
        ASSERT_TRUE(throwAndLand(run));
        // the throw puts the first callout away and the landing brings the second
        ASSERT_TRUE(run.Until([&] { return !tips(run)->IsShowing(Tip::Throw); }, 120));
        ASSERT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::Flank); }, 400)) << "at Blue's first landing";
        EXPECT_TRUE(run.Until([&] { return !tips(run)->IsShowing(Tip::Flank); },
                              int(FirstMatchTips::CALLOUT_TIME * 60.0f) + 2));
        // later landings do not bring it back
        ASSERT_TRUE(throwAndLand(run));
        run.Frames(240);
        EXPECT_FALSE(tips(run)->IsShowing(Tip::Flank));

        ASSERT_TRUE(run.Until([&] { return run.master()->timeLeft() <= FirstMatchTips::TIME_TIP_AT + 0.5f; }, 4000));
        EXPECT_FALSE(tips(run)->IsShowing(Tip::Time)) << "not before the last 20 seconds";
        ASSERT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::Time) || !run.master()->IsGamePlaying(); }, 60));
        EXPECT_TRUE(tips(run)->IsShowing(Tip::Time)) << "how the match is won, with 20 s left";
        const int all = (1 << int(Tip::Throw)) | (1 << int(Tip::Flank)) | (1 << int(Tip::Time));
        EXPECT_EQ(run.save()->TipsSeen() & all, all);
    }
    GameRun again(data);
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(again.StartPlay());
    again.master()->SetTeamColorPause(ColorId::Red, true);
    ASSERT_TRUE(throwAndLand(again));
    bool anyCallout = false;
    for (int i = 0; i < 60 * 50 && again.master()->IsGamePlaying(); ++i) {
        anyCallout = anyCallout || callouts(again);
        again.Frames(1);
    }
    EXPECT_FALSE(anyCallout) << "the save remembers them";
}

TEST(FirstMatchTips, TheHintsToggleHidesThemAndBringsThemAllBack) {
    TempFolder folder;
    GameRun run(folder / "data");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.StartPlay());
    ASSERT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::Throw); }, 5));
    Flankfall::PauseOverlay* overlay = run.world().FindObjectOfType<Flankfall::PauseOverlay>();
    ASSERT_NE(overlay, nullptr);

    toggleHintsOnThePauseCard(run, *overlay);
    EXPECT_FALSE(run.save()->ConfigHints());
    run.Frames(1);
    EXPECT_FALSE(tips(run)->AnyShowing()) << "off puts the showing one away";
    letOut(run, Flankfall::Treasure::Bomb);
    run.Frames(5);
    EXPECT_FALSE(tips(run)->AnyShowing()) << "and no new one comes while off";

    toggleHintsOnThePauseCard(run, *overlay);
    EXPECT_TRUE(run.save()->ConfigHints());
    EXPECT_FALSE(run.save()->HintDone()) << "the hand comes back too";
    ASSERT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::Throw); }, 5)) << "the throw callout comes back";
    EXPECT_EQ(run.save()->TipsSeen(), 1 << int(Tip::Throw)) << "on again: what was seen is forgotten";
    letOut(run, Flankfall::Treasure::Bomb);
    EXPECT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::Bomb); }, 5))
        << "a bomb seen while off still gets its card";
}

TEST(FirstMatchTips, AnItemsCardShowsTheFirstTimeThatItemAppearsOnly) {
    TempFolder folder;
    GameRun run(folder / "data");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.StartPlay());
    constexpr int CARD_FRAMES = int(FirstMatchTips::CARD_TIME * 60.0f) + 2;

    letOut(run, Flankfall::Treasure::None);  // a soldier
    run.Frames(3);
    EXPECT_FALSE(tips(run)->IsShowing(Tip::Bomb) || tips(run)->IsShowing(Tip::StopClock) ||
                 tips(run)->IsShowing(Tip::Coin));

    letOut(run, Flankfall::Treasure::Bomb);
    ASSERT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::Bomb); }, 3));
    // a coin that comes while the bomb's card is up waits for its turn
    letOut(run, Flankfall::Treasure::Coin);
    run.Frames(3);
    EXPECT_FALSE(tips(run)->IsShowing(Tip::Coin)) << "one card at a time";
    ASSERT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::Coin); }, CARD_FRAMES));
    EXPECT_FALSE(tips(run)->IsShowing(Tip::Bomb));
    ASSERT_TRUE(run.Until([&] { return !tips(run)->IsShowing(Tip::Coin); }, CARD_FRAMES));

    // the second bomb and the second coin get none; the first stop clock does
    letOut(run, Flankfall::Treasure::Bomb);
    letOut(run, Flankfall::Treasure::Coin);
    run.Frames(10);
    EXPECT_FALSE(tips(run)->IsShowing(Tip::Bomb) || tips(run)->IsShowing(Tip::Coin));
    letOut(run, Flankfall::Treasure::StopTimer);
    EXPECT_TRUE(run.Until([&] { return tips(run)->IsShowing(Tip::StopClock); }, 3));
    const int cards = (1 << int(Tip::Bomb)) | (1 << int(Tip::StopClock)) | (1 << int(Tip::Coin));
    EXPECT_EQ(run.save()->TipsSeen() & cards, cards);
}

}  // namespace
}  // namespace beyond

namespace beyond {
namespace {

// the next match is a fresh scene: the tips of the one before must not be left hearing its events
TEST(FirstMatchTips, TipsGoneWithTheirWorldNoLongerListen) {
    auto& landed = Flankfall::MatchEvents<Flankfall::MatchEvent::SoldierLanded>();
    auto& items = Flankfall::MatchEvents<Flankfall::MatchEvent::ItemAppeared>();
    const size_t landedBefore = landed.Count(), itemsBefore = items.Count();
    {
        ff::World world;
        world.CreateObject("Tips").AddComponent<FirstMatchTips>();
        EXPECT_EQ(items.Count(), itemsBefore + 1);
    }
    EXPECT_EQ(landed.Count(), landedBefore);
    EXPECT_EQ(items.Count(), itemsBefore);
}

// Each tip is one line of its plate, whole, in each language: a line too long for the plate shrinks rather
// than wrapping onto a second line the plate cuts off.
TEST(FirstMatchTips, EveryTipShowsWholeOnOneLineOfItsPlate) {
    for (const std::string language : {"English", "Japanese"}) {
        SCOPED_TRACE(language);
        TempFolder folder;
        GameRun run(folder / "data", false, language, ff::VideoMode::Offscreen);  // laid out as drawn
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.StartPlay());  // the tips' canvas shows in play
        FirstMatchTips* shown = tips(run);
        ASSERT_NE(shown, nullptr);
        for (int i = 0; i < FirstMatchTips::TIP_COUNT; ++i) {
            SCOPED_TRACE(std::string(FirstMatchTips::Key(Tip(i))));
            FirstMatchTips::Widget& widget = shown->m_widgets[size_t(i)];
            widget.root->SetActive(true);
            run.Frames(1);
            const ff::Text& text = *widget.text;
            EXPECT_FALSE(text.text().empty()) << "it has its words";
            EXPECT_EQ(text.shownLineCount(), 1);
            EXPECT_TRUE(text.shownWhole()) << "no words cut off";
            // inside its plate (the line's rect is inset from the plate; a size rounded up to whole pixels may
            // reach a few pixels into that margin)
            EXPECT_LE(text.shownExtent().x, widget.plate->rectTransform().screenRect().width);
            widget.root->SetActive(false);
        }
    }
}

}  // namespace
}  // namespace beyond
