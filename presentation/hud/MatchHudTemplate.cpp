// The "MatchHUD" canvas. Layout follows the phone screen: the score gauge across the top with the clock
// under it, the opponent's name in the middle before play, the touch prompt in the lower third and the result
// banner in the middle. Everything sits inside the safe area; sizes are canvas units of the 720-wide canvas.
#include "presentation/hud/ColourMarks.h"
#include "presentation/hud/HudArt.h"
#include "presentation/hud/MatchHud.h"
#include "presentation/hud/OpponentsName.h"
#include "presentation/hud/PowerGaugeUI.h"
#include "presentation/hud/ResultUI.h"
#include "presentation/hud/TextBlinkUI.h"
#include "presentation/hud/TextShadow.h"
#include "presentation/hud/TimerUI.h"
#include "presentation/hud/UiBuilder.h"

#include "framework/SafeAreaPadding.h"
#include "framework/SceneData.h"
#include "framework/SetLocalize.h"
#include "framework/TeamPalette.h"
#include "match/BattleDefines.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace Flankfall {

namespace {

using ff::Color;
using ff::Vec2;

/// The HUD's tunables (scene data "hud" in Scenes/Presentation.json).
struct HudLayout {
    int sortingOrder = 10;
    float bandTop = 30.0f;          // gap between the safe area's top and the gauge
    Vec2 boxSize{150.0f, 116.0f};   // a score box
    float boxInset = 16.0f;         // from the side of the safe area to a box's edge
    int scoreFontSize = 60;
    float barHeight = 40.0f;
    float fillUnderBox = 2.0f;      // how far each fill starts under its box: the rest of the bar's end is hidden
    int youFontSize = 24;           // the word over Blue's count that says the box is the player's
    float youY = 30.0f;             // its place above the box's middle
    Vec2 clockSize{256.0f, 84.0f};
    float clockGap = 4.0f;          // between the gauge's bar and the clock, which sits between the boxes
    int clockFontSize = 74;  // figures about 54 units tall
    float nameY = 110.0f;           // the opponent's name, above the screen's centre
    int nameFontSize = 60;
    int nameMinFontSize = 8;        // a long name shrinks as far as this to stay on one line of its box
    int vsFontSize = 44;
    Vec2 flagSize{168.0f, 112.0f};
    float promptY = -300.0f;        // the touch prompt, below the centre
    int promptFontSize = 50;
    float bannerWidth = 620.0f;
    float bannerY = 90.0f;
    int titleFontSize = 64;
    int reasonFontSize = 72;
    Color blue, red;  // the palette's
    Color nameColor = Color::FromHex(0xFFE9A8);
};

// what the layout's numbers may be, in canvas units: a size up to the canvas, a place within it, a font no
// taller than a third of it
constexpr double CANVAS_WIDTH = ProjectName::CommonDefines::GAME_CANVAS_WIDTH;
constexpr double CANVAS_HEIGHT = ProjectName::CommonDefines::GAME_CANVAS_HEIGHT;
constexpr BaseSystem::Range SIZES{1, CANVAS_HEIGHT}, PLACES{-CANVAS_HEIGHT / 2, CANVAS_HEIGHT / 2}, FONT_SIZES{1, 400};

constexpr BaseSystem::Field<HudLayout> HUD_FIELDS[] = {
    {"sortingOrder", &HudLayout::sortingOrder, {-32768, 32767}},
    {"bandTop", &HudLayout::bandTop, {0, CANVAS_HEIGHT / 2}},
    {"boxSize", &HudLayout::boxSize, SIZES},
    {"boxInset", &HudLayout::boxInset, {0, CANVAS_WIDTH / 2}},
    {"scoreFontSize", &HudLayout::scoreFontSize, FONT_SIZES},
    {"barHeight", &HudLayout::barHeight, {1, CANVAS_HEIGHT / 2}},
    {"fillUnderBox", &HudLayout::fillUnderBox, {0, PowerGaugeUI::SCORE_GAUGE_RECT_SIZE_OFFSETX}},
    {"youFontSize", &HudLayout::youFontSize, FONT_SIZES},
    {"youY", &HudLayout::youY, PLACES},
    {"clockSize", &HudLayout::clockSize, SIZES},
    {"clockGap", &HudLayout::clockGap, {0, CANVAS_HEIGHT / 2}},
    {"clockFontSize", &HudLayout::clockFontSize, FONT_SIZES},
    {"nameY", &HudLayout::nameY, PLACES},
    {"nameFontSize", &HudLayout::nameFontSize, FONT_SIZES},
    {"nameMinFontSize", &HudLayout::nameMinFontSize, FONT_SIZES},
    {"vsFontSize", &HudLayout::vsFontSize, FONT_SIZES},
    {"flagSize", &HudLayout::flagSize, SIZES},
    {"promptY", &HudLayout::promptY, PLACES},
    {"promptFontSize", &HudLayout::promptFontSize, FONT_SIZES},
    {"bannerWidth", &HudLayout::bannerWidth, {1, CANVAS_WIDTH * 2}},
    {"bannerY", &HudLayout::bannerY, PLACES},
    {"titleFontSize", &HudLayout::titleFontSize, FONT_SIZES},
    {"reasonFontSize", &HudLayout::reasonFontSize, FONT_SIZES},
    {"nameColor", &HudLayout::nameColor},
};

HudLayout readLayout(ff::World& world) {
    HudLayout l;
    l.blue = BaseSystem::TeamPalette::Of(world).blue;
    l.red = BaseSystem::TeamPalette::Of(world).red;
    const BaseSystem::SceneData data = BaseSystem::SceneData::Load(world, "Scenes/Presentation.json");
    if (!data.Has("hud")) return l;
    const BaseSystem::SceneData hud = data.Section("hud");
    hud.ReadFields<HudLayout>(HUD_FIELDS, l, BaseSystem::SceneData::Absent::Quiet);
    hud.WarnUnknownKeys<HudLayout>(HUD_FIELDS);
    return l;
}

struct Builder {
    ff::World& world;
    ff::Draw2D* draw;  // null in a headless run: pictures are left out, plain rectangles stay

    // The pictures are the same for every match, so each is drawn once per process; none without a renderer.
    const HudArt::Picture* picture(const std::string& key, const std::function<HudArt::Picture()>& make) {
        if (!draw) return nullptr;
        static std::map<std::string, HudArt::Picture> drawn;
        auto it = drawn.find(key);
        if (it == drawn.end()) it = drawn.emplace(key, make()).first;
        return &it->second;
    }

    ff::GameObject& element(ff::Transform& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position,
                            Vec2 size) {
        return UiBuilder::Element(world, parent, name, anchor, pivot, position, size);
    }
    ff::Image& image(ff::GameObject& o, const HudArt::Picture* picture, Color tint = Color()) {
        return UiBuilder::Picture(o, draw, picture, tint);
    }
    ff::Text& text(ff::Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, int fontSize,
                   Color colour, float shadowOffset = 3.0f) {
        return UiBuilder::ShadowedText(world, parent, name, anchor, position, size, fontSize, colour, shadowOffset);
    }
    void localise(ff::Text& t, const char* key, const char* fallback) {
        t.SetText(fallback);
        t.gameObject().AddComponent<BaseSystem::SetLocalize>().SetTextId(key);
    }
};

void buildGauge(Builder& b, const HudLayout& l, ff::Transform& safe, MatchHud& hud) {
    // the band starts at the safe area's top edge and the gap is inside it, so each box's anchored position is
    // its place from that corner: the master aims the opponent's name with it
    const float bandHeight = l.bandTop + l.boxSize.y;
    const float boxY = -(l.bandTop + l.boxSize.y * 0.5f);
    ff::GameObject& band = b.element(safe, "Gauge", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, bandHeight});
    ff::RectTransform& bandRect = ff::RectTransform::Of(band);
    bandRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});  // across the whole width

    // the bar first, so the boxes cover its ends
    ff::GameObject& bar = b.element(band.transform(), "GaugeBar", {0.5f, 1.0f}, {0.5f, 0.5f},
                                    {0.0f, boxY + l.boxSize.y * 0.05f}, {400.0f, l.barHeight});
    PowerGaugeUI& gauge = bar.AddComponent<PowerGaugeUI>();
    const HudArt::Picture* back = b.picture("bar", [] {
        return HudArt::Plate(256, 40, Color(0.08f, 0.1f, 0.18f, 0.7f), Color(1, 1, 1, 0.9f), 18.0f);
    });
    b.image(bar, back).SetType(ff::Image::Type::Simple);
    const HudArt::Picture* fillPicture =
        b.picture("fill", [] { return HudArt::Plate(256, 40, Color(1, 1, 1, 1), Color(1, 1, 1, 0), 16.0f); });
    for (int team = 0; team < 2; ++team) {
        ff::GameObject& fill = b.element(bar.transform(), team == 0 ? "FillBlue" : "FillRed", {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        ff::RectTransform& rt = ff::RectTransform::Of(fill);
        rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // the bar's ends lie under the boxes: a fill spans only what shows between them, so a share of one or
        // two tiles is seen, not hidden under a box
        const float inset = PowerGaugeUI::SCORE_GAUGE_RECT_SIZE_OFFSETX - l.fillUnderBox;
        rt.SetSizeDelta({-2.0f * inset, -8.0f});
        ff::Image& img = b.image(fill, fillPicture, team == 0 ? l.blue : l.red);
        img.SetType(ff::Image::Type::Filled);
        img.SetFillMethod(ff::Image::FillMethod::Horizontal);
        img.SetFillOrigin(team == 0 ? ff::Image::ORIGIN_LEFT : ff::Image::ORIGIN_RIGHT);
        img.SetFillAmount(0.0f);
        gauge.m_colorImage[size_t(team)] = &img;
    }
    // a mark at the middle: the line a team must pass to lead
    ff::GameObject& mid = b.element(bar.transform(), "Middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4.0f, l.barHeight});
    b.image(mid, nullptr, Color(1, 1, 1, 0.85f));

    for (int team = 0; team < 2; ++team) {
        const float x = (l.boxInset + l.boxSize.x * 0.5f) * (team == 0 ? 1.0f : -1.0f);
        ff::GameObject& box = b.element(band.transform(), team == 0 ? "ScoreBlue" : "ScoreRed",
                                        {team == 0 ? 0.0f : 1.0f, 1.0f}, {0.5f, 0.5f}, {x, boxY}, l.boxSize);
        const Color colour = team == 0 ? l.blue : l.red;
        b.image(box, b.picture(team == 0 ? "boxBlue" : "boxRed",
                               [&] { return HudArt::Box(int(l.boxSize.x * 2), int(l.boxSize.y * 2), colour, 30.0f); }));
        // the count sits a little low, leaving the top of the box for the opponent's name when it arrives
        ff::Text& count = b.text(box.transform(), "Count", {0.5f, 0.5f}, {0.0f, -12.0f}, {l.boxSize.x, l.boxSize.y},
                                 l.scoreFontSize, Color(1, 1, 1, 1), 3.0f);
        count.SetText("0");
        if (team == 0) {
            // Blue's box says whose it is, where Red's shows the opponent's name once it has flown there
            ff::Text& who = b.text(box.transform(), "You", {0.5f, 0.5f}, {0.0f, l.youY},
                                   {l.boxSize.x - 12.0f, float(l.youFontSize) * 1.4f}, l.youFontSize, Color(1, 1, 1, 1), 2.0f);
            b.localise(who, "YOU", "You");
            for (ff::Text* t : {&who, box.transform().Find("YouShadow")->gameObject().GetComponent<ff::Text>()}) {
                t->SetHorizontalOverflow(ff::Text::HorizontalWrap::Overflow);
                t->SetResizeTextForBestFit(true);
                t->SetBestFitRange(std::min(l.nameMinFontSize, l.youFontSize), l.youFontSize);
            }
        }
        ScoreUI& score = box.AddComponent<ScoreUI>();
        score.m_scoreText = &count;
        gauge.m_scores[size_t(team)] = &score;
    }
    hud.m_powerGaugeUI = &gauge;
}

void buildClock(Builder& b, const HudLayout& l, ff::Transform& safe, MatchHud& hud) {
    // just under the bar, between the score boxes: it keeps clear of Red's camp below it
    const float barBottom = l.bandTop + l.boxSize.y * 0.45f + l.barHeight * 0.5f;
    const float y = -(barBottom + l.clockGap);
    ff::GameObject& clock = b.element(safe, "Clock", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, l.clockSize);
    b.image(clock, b.picture("clock", [&] {
        return HudArt::Plate(int(l.clockSize.x), int(l.clockSize.y), Color(0.08f, 0.1f, 0.18f, 0.72f),
                             Color(1, 1, 1, 0.85f), l.clockSize.y * 0.45f);
    }));
    ff::Text& t = b.text(clock.transform(), "Time", {0.5f, 0.5f}, {0.0f, 2.0f}, l.clockSize, l.clockFontSize,
                         Color(1, 1, 1, 1), 2.0f);
    t.SetText("60'00");
    TimerUI& timer = clock.AddComponent<TimerUI>();
    timer.m_timeText = &t;
    hud.m_timerUI = &timer;
}

void buildOpponentsName(Builder& b, const HudLayout& l, ff::Transform& safe, MatchHud& hud) {
    // anchored at the centre: the master aims the flight at (canvas size / 2 + the Red box's position)
    ff::GameObject& group = b.element(safe, "OpponentsName", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, l.nameY}, {600.0f, 90.0f});
    OpponentsName& name = group.AddComponent<OpponentsName>();
    const float flagY = l.flagSize.y * 0.5f + 44.0f;
    ff::Text& vs = b.text(group.transform(), "Vs", {0.5f, 0.5f}, {0.0f, flagY + l.flagSize.y * 0.5f + 40.0f},
                          {300.0f, 60.0f}, l.vsFontSize, Color(1, 1, 1, 1));
    b.localise(vs, "VS", "vs");
    ff::GameObject& flag = b.element(group.transform(), "Flag", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, flagY}, l.flagSize);
    ff::Image& flagImage = b.image(flag, nullptr);
    flagImage.SetPreserveAspect(true);
    flagImage.SetEnabled(false);  // until a flag is given
    ff::Text& text = b.text(group.transform(), "Name", {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 90.0f}, l.nameFontSize,
                            l.nameColor, 4.0f);
    // a long name shrinks to stay on one line of the box's width (so at 28 % it fits Red's box)
    for (ff::Text* t : {&text, group.transform().Find("NameShadow")->gameObject().GetComponent<ff::Text>()}) {
        t->SetHorizontalOverflow(ff::Text::HorizontalWrap::Overflow);
        t->SetResizeTextForBestFit(true);
        t->SetBestFitRange(std::min(l.nameMinFontSize, l.nameFontSize), l.nameFontSize);
    }
    name.m_nameText = &text;
    name.m_flagImage = &flagImage;
    name.m_vsText = &vs;
    hud.m_opponentsNameUI = &name;
}

// The prompt is a child of the canvas itself (tools find it by name there), with its own safe-area fit.
void buildTouchPrompt(Builder& b, const HudLayout& l, ff::Transform& canvas, MatchHud& hud) {
    ff::GameObject& prompt = b.world.CreateObject(MatchHud::TOUCH_TO_START_NAME, &canvas);
    ff::RectTransform::Of(prompt).StretchToParent();
    prompt.AddComponent<BaseSystem::SafeAreaPadding>();
    ff::Text& t = b.text(prompt.transform(), "Text", {0.5f, 0.5f}, {0.0f, l.promptY}, {640.0f, 80.0f}, l.promptFontSize,
                         Color(1, 1, 1, 1));
    b.localise(t, "TOUCH_TO_START", "Touch to Start");
    t.gameObject().AddComponent<TextBlinkUI>();
    hud.m_touchToStartText = &prompt;
}

// The next opponent on a plate under the prompt, and "Time Up!", which holds the board alone before the card.
void buildResultLadderAndTimeUp(Builder& b, const HudLayout& l, ff::GameObject& panel, ResultUI& result) {
    const Vec2 ladderAt{0.0f, l.promptY - 92.0f};
    ff::GameObject& plate = b.element(panel.transform(), "LadderPlate", {0.5f, 0.5f}, {0.5f, 0.5f}, ladderAt, {600.0f, 60.0f});
    b.image(plate, b.picture("ladder", [] {
        return HudArt::Plate(600, 60, Color(0.08f, 0.1f, 0.18f, 0.78f), Color(1, 1, 1, 0.85f), 27.0f);
    }));
    result.m_ladderText = &b.text(panel.transform(), "Ladder", {0.5f, 0.5f}, ladderAt + Vec2(0.0f, 1.0f),
                                  {580.0f, 50.0f}, 34, l.nameColor, 2.0f);
    ff::Text& ladder = *result.m_ladderText;
    for (ff::Text* t : {&ladder, panel.transform().Find("LadderShadow")->gameObject().GetComponent<ff::Text>()}) {
        t->SetHorizontalOverflow(ff::Text::HorizontalWrap::Wrap);
        t->SetResizeTextForBestFit(true);
        t->SetBestFitRange(22, 34);
        t->SetVerticalOverflow(ff::Text::VerticalWrap::Truncate);  // one line: a second would not fit
    }
    ff::GameObject& group = b.element(panel.transform(), "TimeUp", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, l.bannerY}, {700.0f, 200.0f});
    result.m_timeUpText = &b.text(group.transform(), "Words", {0.5f, 0.5f}, {0.0f, 0.0f}, {700.0f, 200.0f},
                                  l.reasonFontSize * 2, Color::FromHex(0xFFE9A8), 7.0f);
    result.m_timeUpGroup = &group;
    group.SetActive(false);
    result.CollectCard();
}

void buildResult(Builder& b, const HudLayout& l, ff::Transform& safe, MatchHud& hud) {
    ff::GameObject& panel = b.element(safe, MatchHud::RESULT_NAME, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0, 0});
    ff::RectTransform::Of(panel).StretchToParent();
    ResultUI& result = panel.AddComponent<ResultUI>();
    // the board darkens behind the banner, so the result reads over any tile
    ff::GameObject& dim = b.element(panel.transform(), "Dim", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ff::RectTransform::Of(dim).SetAnchors({-0.5f, -0.5f}, {1.5f, 1.5f});  // beyond the safe area, to the screen's edges
    result.m_dimImage = &b.image(dim, nullptr, Color(0.02f, 0.04f, 0.1f, ResultUI::DIM_ALPHA));
    const Vec2 bannerSize(l.bannerWidth, l.bannerWidth * 0.5f);
    ff::GameObject& banner = b.element(panel.transform(), "Banner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, l.bannerY},
                                       bannerSize);
    ff::Image& bannerImage = b.image(banner, nullptr);
    if (b.draw) {
        result.m_winnerSprites[0] =
            HudArt::Upload(*b.draw, *b.picture("win", [&] { return HudArt::WinBanner(int(l.bannerWidth)); }));
        result.m_winnerSprites[1] =
            HudArt::Upload(*b.draw, *b.picture("lose", [&] { return HudArt::LoseBanner(int(l.bannerWidth)); }));
    }
    bannerImage.SetSprite(result.m_winnerSprites[0]);
    // the title sits on the ribbon's band (two thirds down the banner)
    const float bandY = bannerSize.y * (0.5f - 0.66f);
    result.m_titleText = &b.text(banner.transform(), "Title", {0.5f, 0.5f}, {0.0f, bandY}, {bannerSize.x * 0.8f, 80.0f},
                                 l.titleFontSize, Color(1, 1, 1, 1), 3.0f);
    result.m_reasonText = &b.text(panel.transform(), "Reason", {0.5f, 0.5f}, {0.0f, l.bannerY - bannerSize.y * 0.5f - 50.0f},
                                  {680.0f, 100.0f}, l.reasonFontSize, Color(1, 1, 1, 1), 4.0f);
    // the record on a small plate of the clock's kind, so it reads over a crowded board
    const Vec2 recordAt{0.0f, l.bannerY - bannerSize.y * 0.5f - 128.0f};
    ff::GameObject& plate = b.element(panel.transform(), "RecordPlate", {0.5f, 0.5f}, {0.5f, 0.5f}, recordAt, {330.0f, 56.0f});
    b.image(plate, b.picture("record", [] {
        return HudArt::Plate(330, 56, Color(0.08f, 0.1f, 0.18f, 0.72f), Color(1, 1, 1, 0.85f), 25.0f);
    }));
    result.m_recordText = &b.text(panel.transform(), "Record", {0.5f, 0.5f}, recordAt + Vec2(0.0f, 1.0f),
                                  {600.0f, 50.0f}, 34, Color::FromHex(0xFFF1C9), 2.0f);
    result.m_winnerImage = &bannerImage;
    ff::Text& next = b.text(panel.transform(), "Continue", {0.5f, 0.5f}, {0.0f, l.promptY}, {640.0f, 80.0f},
                            l.promptFontSize, Color(1, 1, 1, 1));
    b.localise(next, "TOUCH_TO_CONTINUE", "Touch to Continue");
    next.gameObject().AddComponent<TextBlinkUI>();
    buildResultLadderAndTimeUp(b, l, panel, result);
    panel.SetActive(false);
    hud.m_resultUI = &result;
}

}  // namespace

void RegisterMatchHudTemplate(ff::World& world) {
    world.RegisterTemplate(MatchHud::TEMPLATE_NAME, [](ff::World& w) -> ff::GameObject* {
        const HudLayout l = readLayout(w);
        Builder b{w, w.Get<ff::Draw2D>()};
        ff::GameObject& root = UiBuilder::CanvasRoot(w, MatchHud::TEMPLATE_NAME, l.sortingOrder);
        MatchHud& hud = root.AddComponent<MatchHud>();
        root.AddComponent<ColourMarksListener>();  // the marks on the tiles and the soldiers
        hud.m_canvas = root.GetComponent<ff::Canvas>();

        ff::GameObject& safe = w.CreateObject(MatchHud::SAFE_AREA_NAME, &root.transform());
        ff::RectTransform::Of(safe).StretchToParent();
        safe.AddComponent<BaseSystem::SafeAreaPadding>();

        // the result first: its backdrop darkens the board, not the scores above it
        buildResult(b, l, safe.transform(), hud);
        buildGauge(b, l, safe.transform(), hud);
        buildClock(b, l, safe.transform(), hud);
        // after the gauge, so the name draws over Red's box when it lands there
        buildOpponentsName(b, l, safe.transform(), hud);
        buildTouchPrompt(b, l, root.transform(), hud);
        return &root;
    });
}

}  // namespace Flankfall
