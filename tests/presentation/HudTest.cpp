// The match HUD built from its template and drawn offscreen: the clock's text, the gauge's counts, bar and
// eased fills, the result banner and reason, the blink, the opponent's name flying into Red's box, and every
// drawn pixel inside the safe area the screen reports.
#include "presentation/hud/MatchHud.h"
#include "presentation/hud/OpponentsName.h"
#include "presentation/hud/PowerGaugeUI.h"
#include "presentation/hud/ResultUI.h"
#include "presentation/hud/TextBlinkUI.h"
#include "presentation/hud/TimerUI.h"

#include "presentation/stage/StageTemplates.h"

#include "platform/input/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using namespace Flankfall;
using EndReason = FlankfallMaster::EndReason;

// Builds the HUD in a fresh world over an offscreen 540 by 960 device, steps it by whole frames,
// and compares texts, fills, rectangles and pixels with worked-out values. Start does the building
// and ends with one frame, so a test body finds the layout already applied; SetUp calls it for the
// whole screen, and a test that wants a safe area calls it again. Checks go straight to the HUD's
// parts, and those of eased or laid-out values need frames run first. Tests of the time format and
// the blink curve also call the static functions behind them.
class Hud : public ::testing::Test {
protected:
    static constexpr int W = 540, H = 960;

    void SetUp() override { Start(std::nullopt); }
    // Can run more than once in a test: the old renderer goes before the world it was made from,
    // while the device is kept and serves the next pair. With std::nullopt no safe area is
    // imposed.
    void Start(std::optional<ff::Rect> safeArea) {
        renderer.reset();
        world.reset();
        if (!device) {
            ff::GraphicsConfig config;
            config.mode = ff::GraphicsConfig::Mode::Offscreen;
            config.width = W;
            config.height = H;
            ff::Result<std::unique_ptr<ff::GraphicsDevice>> opened = ff::CreateGraphicsDevice(config);
            ASSERT_TRUE(opened) << opened.error();
            device = std::move(*opened);
        }
        screen.SetSize(W, H);
        screen.SetSafeAreaOverride(safeArea);
        world = std::make_unique<ff::World>();
        // With a fixed step, a number of frames is the same stretch of time on a fast or a slow
        // machine, which the easing, flight and blink checks count on.
        world->time().SetFixedStep(true);
        world->Provide<ff::Screen>(&screen);
        ff::Result<std::unique_ptr<ff::Renderer>> created = ff::Renderer::Create(*world, *device);
        ASSERT_TRUE(created) << created.error();
        renderer = std::move(*created);
        renderer->SetMultisample(0);
        ff::GameObject& cam = world->CreateObject("Camera");
        // The pixel test takes near-black as "nothing drawn", so this colour and its threshold of
        // 24 belong together.
        cam.AddComponent<ff::Camera>().SetClearColor(ff::Color(0, 0, 0, 1));
        RegisterMatchHudTemplate(*world);
        ff::GameObject* root = world->Instantiate(MatchHud::TEMPLATE_NAME);
        ASSERT_NE(root, nullptr);
        hud = root->GetComponent<MatchHud>();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->m_powerGaugeUI && hud->m_timerUI && hud->m_resultUI && hud->m_opponentsNameUI &&
                    hud->m_touchToStartText && hud->m_canvas);
        world->Frame();  // Start: the safe area, the bar, the empty fills
    }
    // The renderer was created from both the world and the device, so it goes first and the device
    // last.
    void TearDown() override {
        renderer.reset();
        world.reset();
        device.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame();
    }
    static const std::string& TextOf(const ff::Ref<ff::Text>& t) { return t->text(); }
    // Team 0 is Blue and team 1 is Red, the same order as the gauge's m_scores and m_colorImage.
    static ff::Transform& box(const PowerGaugeUI& gauge, int team) { return gauge.m_scores[size_t(team)]->transform(); }

    // Declared before the world, which is handed its address, so the screen is still alive when
    // the members are destroyed in reverse order.
    ff::Screen screen;
    std::unique_ptr<ff::GraphicsDevice> device;
    std::unique_ptr<ff::World> world;
    std::unique_ptr<ff::Renderer> renderer;
    // Points into the current world. Start replaces that world, so a test that calls it must fetch
    // the HUD's parts afterwards.
    MatchHud* hud = nullptr;
};

TEST(TimerText, SecondsAndSixtieths) {
    // Whole seconds stand before the mark and the leftover sixtieths after it, cut off and not
    // rounded: 0.26 s is 15.6 sixtieths and reads 0'15, 9.99 s leaves 59.4 and reads 9'59. Below
    // zero the clock stays at 0'00.
    const std::pair<float, const char*> cases[] = {
        {60.0f, "60'00"}, {59.5f, "59'30"}, {0.26f, "0'15"}, {9.99f, "9'59"}, {10.0f, "10'00"},
        {0.0f, "0'00"},   {-0.01f, "0'00"}, {-0.9f, "0'00"}, {1.0f / 60.0f, "0'01"},
    };
    // One string takes the result of each case, so FormatTime has to replace what it holds;
    // appending would fail from the second case on.
    std::string out;
    for (auto [seconds, expected] : cases) {
        TimerUI::FormatTime(seconds, out);
        EXPECT_EQ(out, expected) << seconds;
    }
}

TEST_F(Hud, TheClockShowsItsTime) {
    hud->m_timerUI->SetTime(59.5f);
    EXPECT_EQ(TextOf(hud->m_timerUI->m_timeText), "59'30");
    hud->m_timerUI->SetTime(-0.01f);
    EXPECT_EQ(TextOf(hud->m_timerUI->m_timeText), "0'00");
}

TEST_F(Hud, TheGaugeSpansTheBoxesAndItsFillsEaseTowardEachShare) {
    PowerGaugeUI& gauge = *hud->m_powerGaugeUI;
    const ff::RectTransform& bar = ff::RectTransform::Of(gauge.gameObject());
    const ff::RectTransform& left = ff::RectTransform::Of(gauge.m_scores[0]->gameObject());
    const ff::RectTransform& right = *gauge.GetRightBoxTr();
    EXPECT_EQ(&right.gameObject(), &gauge.m_scores[1]->gameObject());
    const float width = bar.parentRect()->rect().width;
    // The bar is the parent's width less what each box takes, with 52 units given back at both
    // ends. With a parent of 1000 and boxes 160 wide at x 100 and -100, the inner edges lie 180 in
    // from the sides, the bar starts and ends 128 in, and its width is 744.
    const float expected = width - (left.anchoredPosition().x + left.sizeDelta().x * 0.5f - 52.0f) +
                           (right.anchoredPosition().x - right.sizeDelta().x * 0.5f + 52.0f);
    EXPECT_NEAR(bar.sizeDelta().x, expected, 1e-3f);
    // on screen: the bar reaches 52 units under each box
    const ff::Rect b = bar.screenRect(), l = left.screenRect(), r = right.screenRect();
    // Rectangles on screen are in pixels and the 52 is in canvas units, so the scale factor has to
    // be applied before they can be compared.
    const float unit = hud->m_canvas->scaleFactor();
    EXPECT_NEAR(b.x, l.xMax() - 52.0f * unit, 1.0f);
    EXPECT_NEAR(b.xMax(), r.x + 52.0f * unit, 1.0f);

    ff::Image& blue = *gauge.m_colorImage[0];
    ff::Image& red = *gauge.m_colorImage[1];
    EXPECT_EQ(blue.fillAmount(), 0.0f);
    // A board has 35 tiles, so this score asks for a full blue fill and an empty red one.
    gauge.SetScore(35, 0);
    Frames(1);
    // what is drawn in each box, after a frame in which every shadow has followed its text
    auto shown = [](const ScoreUI& box) { return box.transform().Find("Count")->gameObject().GetComponent<ff::Text>()->text(); };
    EXPECT_EQ(shown(*gauge.m_scores[0]), "35");
    EXPECT_EQ(shown(*gauge.m_scores[1]), "0");
    EXPECT_EQ(box(gauge, 0).Find("CountShadow")->gameObject().GetComponent<ff::Text>()->text(), "35");
    // The frame above has already eased the fill once. Setting it back to zero gives the loop a
    // known start: 0.25, 0.4375, 0.578, 0.684.
    blue.SetFillAmount(0.0f);
    float previous = 0.0f;
    for (int frame = 0; frame < 4; ++frame) {
        Frames(1);
        EXPECT_NEAR(blue.fillAmount(), previous + (1.0f - previous) * 0.25f, 1e-5f) << "a quarter of the gap per frame";
        previous = blue.fillAmount();
        EXPECT_EQ(red.fillAmount(), 0.0f);
    }
    gauge.SetScore(12, 40);  // more than the board holds is a full bar
    // Each frame leaves three quarters of the gap, so after 60 frames what remains is far below
    // the tolerance. Blue has to ease down here, from about 0.68 to 0.34, and Red up to a share
    // capped at 1.
    Frames(60);
    EXPECT_NEAR(blue.fillAmount(), 12.0f / 35.0f, 1e-3f);
    EXPECT_NEAR(red.fillAmount(), 1.0f, 1e-3f);
}

TEST_F(Hud, TheResultShowsTheOutcomesBannerAndReason) {
    ResultUI& result = *hud->m_resultUI;
    EXPECT_FALSE(result.gameObject().activeSelf()) << "hidden until the result";
    ASSERT_TRUE(result.m_winnerSprites[0] && result.m_winnerSprites[1]);
    // If both sprites were the same, the checks below could not tell which banner was chosen.
    ASSERT_NE(result.m_winnerSprites[0], result.m_winnerSprites[1]);
    // The sprite field is an index into m_winnerSprites: 0 for a win by Blue, 1 for one by Red and
    // also for a draw. The score is Blue's count, then Red's.
    struct Case {
        ColorId winner;
        EndReason reason;
        std::array<int, 2> score;
        int sprite;
        const char* text;
    };
    const Case cases[] = {
        {ColorId::Neutral, EndReason::TimeUp, {12, 12}, 1, "12 - 12"},
        {ColorId::Blue, EndReason::TimeUp, {18, 17}, 0, "18 - 17"},
        {ColorId::Red, EndReason::NoSoldier, {3, 9}, 1, "Annihilation!"},
        {ColorId::Blue, EndReason::NoTiles, {7, 0}, 0, "Conquered!"},
        {ColorId::Red, EndReason::None, {1, 2}, 1, "Conquered!"},  // no reason: the text stays
    };
    // One ResultUI takes the cases in turn, so their order matters: the last row, which has no
    // reason, expects the "Conquered!" that the row before it left behind.
    for (const Case& c : cases) {
        result.SetResult(c.winner, c.reason, c.score);
        EXPECT_TRUE(result.gameObject().activeInHierarchy());
        EXPECT_EQ(result.m_winnerImage->sprite(), result.m_winnerSprites[size_t(c.sprite)]) << c.text;
        EXPECT_EQ(TextOf(result.m_reasonText), c.text);
    }
}

TEST_F(Hud, ThePromptBlinksOnApplicationTime) {
    // These samples pin the curve: nothing at 0 and 3 s, full at 0.5 and 7.5 s. The later times
    // get a wider tolerance.
    EXPECT_NEAR(TextBlinkUI::AlphaAt(0.0), 0.0f, 1e-6f);
    EXPECT_NEAR(TextBlinkUI::AlphaAt(3.0), 0.0f, 1e-5f);
    EXPECT_NEAR(TextBlinkUI::AlphaAt(0.5), 1.0f, 1e-6f);
    EXPECT_NEAR(TextBlinkUI::AlphaAt(7.5), 1.0f, 1e-5f);
    ff::Text* text = hud->m_touchToStartText->GetComponentInChildren<TextBlinkUI>()->gameObject().GetComponent<ff::Text>();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // The clock is read after the frame, so this holds only while its value stays what the
        // blink saw during that frame.
        EXPECT_NEAR(text->color().a, TextBlinkUI::AlphaAt(world->time().realtimeSinceStartup()), 1e-5f);
        EXPECT_EQ(text->color().r, 1.0f) << "only the alpha changes";
    }
}

TEST_F(Hud, TheOpponentsNameFliesAboveRedsBoxAndTurnsWhite) {
    // The second rectangle leaves 40 pixels free at the bottom and 100 at the top, so the layout
    // is no longer centred on the screen.
    for (const std::optional<ff::Rect> safe : {std::optional<ff::Rect>{}, std::optional<ff::Rect>{ff::Rect{0, 40, 540, 820}}}) {
    SCOPED_TRACE(safe ? "under a notch" : "whole screen");
    Start(safe);
    OpponentsName& name = *hud->m_opponentsNameUI;
    name.SetName("Rookie Rollo", nullptr);
    EXPECT_EQ(TextOf(name.m_nameText), "Rookie Rollo");
    // The box's position is an offset from the canvas's upper right corner, while the name flies
    // in offsets from the centre; adding half the canvas size turns one into the other. On a
    // canvas 1000 wide, a box at x -100 gives a goal of 400.
    const ff::Vec2 goal = hud->m_canvas->size() * 0.5f + hud->m_powerGaugeUI->GetRightBoxTr()->anchoredPosition();
    name.Leave(goal);
    EXPECT_FALSE(name.m_vsText->gameObject().activeInHierarchy()) << "vs hides at once";
    ff::RectTransform& rect = ff::RectTransform::Of(name.gameObject());
    Frames(15);
    // The flight takes 30 frames and shrinks the name from 1 to 0.28. At 16 of 30 the scale is 1 -
    // 0.72 * 0.533, about 0.616, and the tolerance is a little less than one frame's change of
    // 0.024.
    EXPECT_NEAR(rect.localScale().x, 1.0f + (0.28f - 1.0f) * std::min(1.0f, 16.0f / 30.0f), 0.02f) << "halfway";
    // That makes 35 frames in all, past the end of the flight, so the values below are the resting
    // ones.
    Frames(20);
    if (!safe) {  // the whole screen: exactly where the master aimed (a notch moves the frame, not the place)
        EXPECT_NEAR(rect.anchoredPosition().x, goal.x, 1e-3f);
        EXPECT_NEAR(rect.anchoredPosition().y, goal.y + 24.0f, 1e-3f);
    }
    EXPECT_NEAR(rect.localScale().x, 0.28f, 1e-5f);
    EXPECT_EQ(name.m_nameText->color(), ff::Color(1, 1, 1, 1));
    // on screen the name ends over the top of Red's box
    const ff::Rect box = hud->m_powerGaugeUI->GetRightBoxTr()->screenRect();
    const ff::Vec2 at = name.m_nameText->rectTransform().worldPosition();
    EXPECT_TRUE(box.Contains(at)) << at.x << "," << at.y;
    const float unit = hud->m_canvas->scaleFactor();
    EXPECT_NEAR(at.y, box.y + box.height * 0.5f + 24.0f * unit, 1.0f) << "24 units over the box's middle";
    EXPECT_NEAR(at.x, box.x + box.width * 0.5f, 1.0f);
}
}

TEST_F(Hud, EverythingDrawnLiesInsideTheSafeArea) {
    const ff::Rect safe{36.0f, 48.0f, 468.0f, 840.0f};  // pixels, origin bottom-left
    Start(safe);
    // The name and the result are shown together so that as much of the HUD as possible is in the
    // picture at once.
    hud->m_opponentsNameUI->SetName("Baroness Brick", nullptr);
    hud->m_resultUI->SetResult(ColorId::Blue, EndReason::TimeUp, std::array<int, 2>{18, 17});
    // the result's backdrop darkens the whole screen on purpose; it is not part of the layout
    hud->m_resultUI->transform().Find("Dim")->gameObject().SetActive(false);
    Frames(2);
    const std::vector<uint8_t> pixels = renderer->ReadPixels();
    ASSERT_EQ(pixels.size(), size_t(W * H * 4));
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Four bytes to a pixel, row after row; the first three are the colour that is summed
            // below.
            const uint8_t* p = &pixels[(size_t(y) * W + size_t(x)) * 4];
            if (p[0] + p[1] + p[2] < 24) continue;  // the black clear colour
            // The picture's rows run from the top down and the safe area's y from the bottom up,
            // so row 0 becomes y 959.5. The halves test the middle of the pixel.
            const ff::Vec2 bottomLeft(float(x) + 0.5f, float(H - 1 - y) + 0.5f);
            (safe.Contains(bottomLeft) ? inside : outside)++;
        }
    }
    // An empty picture would also have nothing outside, so this asks for about 4 % of the 518,400
    // pixels to be lit.
    EXPECT_GT(inside, 20000) << "the HUD is drawn";
    EXPECT_EQ(outside, 0);
}

TEST_F(Hud, EveryOpponentsNameFitsItsBoxOnOneLineAndSoRedsBoxOnceThere) {
    std::vector<std::string> names;
    std::ifstream in(std::string(FF_ASSETS_DIR) + "/Scenes/Opponents.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json ladder = nlohmann::json::parse(in);
    for (const nlohmann::json& o : ladder["opponents"]) names.push_back(o["name"].get<std::string>());
    // Checked before the two made-up names are added; afterwards the list could never be empty,
    // even if the ladder gave none.
    ASSERT_FALSE(names.empty());
    names.push_back("Grand Admiral Bartholomew Winterbottom the Third");  // far longer than any of ours
    names.push_back("Al");
    OpponentsName& name = *hud->m_opponentsNameUI;
    ff::Text& text = *name.m_nameText;
    const ff::Rect red = hud->m_powerGaugeUI->GetRightBoxTr()->screenRect();
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        name.SetName(n, nullptr);
        // The new name is laid out during a frame; the line count, extent and font size below
        // describe what was shown then.
        Frames(1);
        const ff::Rect box = text.rectTransform().screenRect();
        EXPECT_EQ(text.shownLineCount(), 1);
        EXPECT_LE(text.shownExtent().x, box.width + 0.5f);
        // at the 28 % it lands at, the same line is narrower than Red's box
        EXPECT_LE(text.shownExtent().x * 0.28f, red.width);
        if (n == "Al") {
            EXPECT_EQ(text.shownFontSize(), text.fontSize()) << "a short name keeps its size";
        }
    }
}

TEST_F(Hud, BluesBoxSaysWhoseItIs) {
    ff::Transform* who = box(*hud->m_powerGaugeUI, 0).Find("You");
    ASSERT_NE(who, nullptr);
    ff::Text& t = *who->gameObject().GetComponent<ff::Text>();
    Frames(1);
    EXPECT_EQ(t.text(), "You");  // no text table here: the English it is made with
    const ff::Rect blue = ff::RectTransform::Of(box(*hud->m_powerGaugeUI, 0).gameObject()).screenRect();
    EXPECT_TRUE(blue.Contains(t.rectTransform().worldPosition()));
    EXPECT_LE(t.shownExtent().x, blue.width);
    EXPECT_EQ(box(*hud->m_powerGaugeUI, 1).Find("You"), nullptr);
}

// The bar runs under both boxes; a fill that spanned it all would hide a share of a few tiles under Blue's
// box. What shows between the boxes is each team's share of the board.
TEST_F(Hud, AFewTilesShowOnTheGaugeInProportion) {
    PowerGaugeUI& gauge = *hud->m_powerGaugeUI;
    const ff::Rect l = ff::RectTransform::Of(box(gauge, 0).gameObject()).screenRect();
    const ff::Rect r = ff::RectTransform::Of(box(gauge, 1).gameObject()).screenRect();
    // The visible stretch, from the inner edge of Blue's box to that of Red's. If it were 350
    // pixels, each tile would be worth 10.
    const float between = r.x - l.xMax();
    for (const auto& [blue, red] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 3}, {3, 1}, {0, 2}, {18, 17}}) {
        SCOPED_TRACE(std::to_string(blue) + " - " + std::to_string(red));
        gauge.SetScore(blue, red);
        // Some scores fall from one pair to the next, so the fills must have time to ease down as
        // well as up.
        Frames(90);
        for (int team = 0; team < 2; ++team) {
            const ff::Image& fill = *gauge.m_colorImage[size_t(team)];
            const ff::Rect f = ff::RectTransform::Of(fill.gameObject()).screenRect();
            const float drawn = f.width * fill.fillAmount();
            // blue grows rightwards from its left end, red leftwards from its right end
            const float shown = team == 0 ? std::max(0.0f, f.x + drawn - l.xMax()) : std::max(0.0f, r.x - (f.xMax() - drawn));
            const int count = team == 0 ? blue : red;
            EXPECT_NEAR(shown, between * float(count) / 35.0f, 3.0f) << "team " << team;
            // The 3 pixels allowed above could swallow a very thin strip, so a team with a tile
            // must also show more than 4.
            if (count > 0) {
                EXPECT_GT(shown, 4.0f) << "one tile is seen";
            }
        }
    }
}

TEST_F(Hud, TheClockLeavesRedsCatapultInSightOnTheReferenceScreen) {
    ff::Resources resources;
    world->Provide<ff::Resources>(&resources);
    RegisterStageTemplates(*world);
    ASSERT_NE(world->Instantiate("MainCamera"), nullptr);
    // With the plain camera switched off, the stage's own camera is the one Camera::Main can find,
    // and the points are projected through the real view.
    world->Find("Camera")->SetActive(false);  // the fixture's plain one
    Frames(1);
    const ff::Camera* camera = ff::Camera::Main(*world);
    ASSERT_NE(camera, nullptr);
    const ff::Rect clock = ff::RectTransform::Of(hud->m_timerUI->gameObject()).screenRect();
    // the catapult's raised arm and a soldier's head at the front of Red's waiting line (y up from the bottom)
    for (const ff::Vec3 p : {ff::Vec3(0.0f, 2.6f, 9.6f), ff::Vec3(0.0f, 2.0f, 9.3f)}) {
        const ff::Vec3 at = camera->WorldToScreenPoint(p);
        // y runs upwards, so clock.y is the clock's lower edge and a point below it isn't covered.
        EXPECT_LT(at.y, clock.y) << p.y << "," << p.z;
    }
    // The world lives on until TearDown but `resources` ends with this test, so the world must let
    // go of it here.
    world->Provide<ff::Resources>(nullptr);
}

}  // namespace
