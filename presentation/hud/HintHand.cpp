#include "presentation/hud/HintHand.h"

#include "framework/InputManager.h"
#include "framework/TouchInfo.h"
#include "launch/Catapult.h"
#include "match/FlankfallMaster.h"
#include "persistence/GameSaveData.h"
#include "persistence/LocalSaveData.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/hud/FirstMatchTips.h"
#include "presentation/hud/HudArt.h"
#include "presentation/hud/PictureKit.h"
#include "presentation/hud/UiBuilder.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace Flankfall {

namespace {

using glm::vec2;
using glm::vec3;
using namespace PictureKit;

// Above the HUD, under the system canvas's fades.
constexpr int SORTING_ORDER = 20;
// The hand's picture: its size on the canvas, and where the fingertip is in it (the pivot, y up).
constexpr ff::Vec2 HAND_SIZE{104.0f, 136.0f};
constexpr ff::Vec2 FINGERTIP{0.355f, 0.955f};
constexpr float RING_SIZE = 96.0f;
constexpr float PATH_WIDTH = 44.0f;

float ease(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return k * k * (3.0f - 2.0f * k);
}

// A cartoon hand pointing up, drawn on a 100 x 130 grid scaled to the picture: a sleeve cuff, the palm,
// three folded fingers, the thumb and the pointing finger, each with its own outline, and a soft shadow.
HudArt::Picture handPicture(int width) {
    const int height = int(std::lround(float(width) * 1.3f));
    const float s = float(width) / 100.0f;
    const vec3 skin{1.0f, 0.96f, 0.91f}, ink{0.1f, 0.13f, 0.2f}, cuff{0x2F / 255.0f, 0x7B / 255.0f, 1.0f};
    const float outline = 3.2f * s;
    struct Part {
        enum Kind { Capsule, Box } kind;
        vec2 a, b;
        float r;
        vec3 colour;
    };
    const Part parts[] = {
        {Part::Box, {50, 118}, {25, 11}, 8, cuff},      // the sleeve's cuff
        {Part::Box, {51, 88}, {29, 26}, 14, skin},      // the palm
        {Part::Capsule, {88, 73}, {88, 80}, 8.5f, skin},  // little finger, folded
        {Part::Capsule, {72, 64}, {72, 74}, 9.5f, skin},  // ring finger
        {Part::Capsule, {55, 60}, {55, 72}, 10, skin},  // middle finger
        {Part::Capsule, {24, 92}, {12, 70}, 9, skin},   // the thumb, out to the side
        {Part::Capsule, {36, 12}, {36, 72}, 10, skin},  // the pointing finger
    };
    auto distance = [&](const Part& part, vec2 p) {
        return part.kind == Part::Box ? roundBox(p, part.a * s, part.b * s, part.r * s) : bar(p, part.a * s, part.b * s, part.r * s);
    };
    return paint(width, height, [&](vec2 p) {
        Rgba out;
        // the shadow of the whole hand, down and to the right
        float shadow = 1e9f;
        for (const Part& part : parts) shadow = std::min(shadow, distance(part, p - vec2(5.0f, 6.0f) * s));
        out = over(out, ink, 0.22f * std::clamp(0.5f - shadow / (4.0f * s), 0.0f, 1.0f));
        for (const Part& part : parts) {
            const float d = distance(part, p);
            out = over(out, ink, cover(d - outline));
            out = over(out, part.colour, cover(d));
        }
        // a nail on the fingertip and a crease across the palm, in a light touch of the outline colour
        out = over(out, glm::mix(skin, ink, 0.12f), cover(roundBox(p, vec2(36, 17) * s, vec2(5.5f, 5.0f) * s, 4.0f * s)));
        out = over(out, glm::mix(skin, ink, 0.35f), cover(std::abs(bar(p, vec2(44, 96) * s, vec2(66, 92) * s, 0.0f)) - 1.1f * s));
        return out;
    });
}

// The touch ring: a white ring with a soft glow inside it.
HudArt::Picture ringPicture(int size) {
    const float c = float(size) * 0.5f, r = float(size) * 0.4f, w = float(size) * 0.05f;
    return paint(size, size, [&](vec2 p) {
        const float d = glm::length(p - vec2(c));
        Rgba out;
        out = over(out, vec3(1.0f), 0.28f * std::clamp(1.0f - d / r, 0.0f, 1.0f));
        out = over(out, vec3(0.1f, 0.13f, 0.2f), 0.35f * cover(std::abs(d - r) - w * 1.6f));
        out = over(out, vec3(1.0f), cover(std::abs(d - r) - w));
        return out;
    });
}

// The drag's way: dots getting bolder up the screen, under a chevron at the release end.
HudArt::Picture pathPicture(int width, int height) {
    const float w = float(width), h = float(height), cx = w * 0.5f;
    const float dotR = w * 0.13f, gap = w * 0.55f;
    return paint(width, height, [&](vec2 p) {
        Rgba out;
        const vec3 white{1.0f}, ink{0.1f, 0.13f, 0.2f};
        float chevron = std::min(bar(p, {cx, w * 0.18f}, {w * 0.16f, w * 0.6f}, w * 0.09f),
                                 bar(p, {cx, w * 0.18f}, {w * 0.84f, w * 0.6f}, w * 0.09f));
        float dots = 1e9f;
        for (float y = w * 1.05f; y < h - dotR; y += gap) dots = std::min(dots, glm::length(p - vec2(cx, y)) - dotR);
        const float d = std::min(chevron, dots);
        const float fade = 1.0f - 0.6f * std::clamp(p.y / h, 0.0f, 1.0f);  // bolder toward the release
        out = over(out, ink, 0.35f * fade * cover(d - w * 0.05f));
        out = over(out, white, fade * cover(d));
        return out;
    });
}

bool savedDone() {
    const KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance();
    return store && store->GetInt(ProjectName::GameSaveData::HINT_DONE_KEY, 0) != 0;
}

void saveDone() {
    // through the game's save data when it exists, so its cached copy agrees
    if (ProjectName::GameSaveData* save = ProjectName::GameSaveData::Instance())
        save->SetHintDone(true);
    else if (KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance())
        store->SetInt(ProjectName::GameSaveData::HINT_DONE_KEY, 1);
}

bool fingerDown() {
    const BaseSystem::InputManager* input = BaseSystem::InputManager::instance();
    const BaseSystem::TouchInfo* touch = input ? input->GetTouchInfo(0) : nullptr;
    return touch && touch->state() != BaseSystem::TouchState::Ended && touch->state() != BaseSystem::TouchState::Illegal;
}

}  // namespace

HintHand::Pose HintHand::PoseAt(float t, ff::Vec2 touch, ff::Vec2 release) {
    t = std::fmod(std::max(t, 0.0f), CYCLE);
    Pose p;
    p.tip = touch;
    if (t < 0.35f) {  // comes in, hovering
        p.handAlpha = ease(t / 0.35f);
        p.handScale = 1.12f;
    } else if (t < 0.6f) {  // presses: the ring grows under the fingertip
        const float k = ease((t - 0.35f) / 0.25f);
        p.handAlpha = 1.0f;
        p.handScale = 1.12f + (0.94f - 1.12f) * k;
        p.ringAlpha = k;
        p.ringScale = 0.3f + 0.7f * k;
    } else if (t < 1.6f) {  // drags up the screen, the ring held under the finger
        const float k = ease((t - 0.6f) / 1.0f);
        p.tip = touch + (release - touch) * k;
        p.handAlpha = 1.0f;
        p.handScale = 0.94f;
        p.ringAlpha = 0.85f;
        p.ringScale = 0.9f;
        p.pathAlpha = 0.9f * ease((t - 0.6f) / 0.25f);
    } else if (t < 1.9f) {  // lets go: the hand lifts and the ring pops outward
        const float k = ease((t - 1.6f) / 0.3f);
        p.tip = release;
        p.handAlpha = 1.0f;
        p.handScale = 0.94f + (1.12f - 0.94f) * k;
        p.ringAlpha = 0.85f * (1.0f - k);
        p.ringScale = 0.9f + 1.1f * k;
        p.pathAlpha = 0.9f * (1.0f - k);
    } else if (t < 2.3f) {  // goes
        p.tip = release;
        p.handAlpha = 1.0f - ease((t - 1.9f) / 0.4f);
        p.handScale = 1.12f;
    } else {
        p.tip = release;
    }
    return p;
}

void HintHand::Start() {
    m_finished = savedDone();
    hide();
}

void HintHand::Update() {
    const ProjectName::GameSaveData* save = ProjectName::GameSaveData::Instance();
    // the pause card's hints toggle: off puts the hand away, on again brings it back for the next throw
    if (m_finished && save && save->ConfigHints() && !save->HintDone()) m_finished = false;
    if (m_finished) return;
    if (save && !save->ConfigHints()) {
        hide();
        m_loopTime = 0.0f;
        return;
    }
    const FlankfallMaster* master = FlankfallMaster::Instance();
    if (!master || !master->IsGamePlaying()) {
        hide();
        m_loopTime = 0.0f;
        return;
    }
    const Catapult* catapult = Catapult::OfTeam(world(), ColorId::Blue);
    if (catapult && catapult->isLaunchCommand()) {
        finish();
        return;
    }
    if (fingerDown()) {
        // the player is trying it: out of the way, and from the start of the loop once the finger lifts
        hide();
        m_loopTime = 0.0f;
        return;
    }
    if (!m_placed) placeOverBoard();
    m_loopTime = std::fmod(m_loopTime + time().deltaTime(), CYCLE);
    show(PoseAt(m_loopTime, m_touchPoint, m_releasePoint));
}

void HintHand::placeOverBoard() {
    const ff::Camera* camera = ff::Camera::Main(world());
    if (!camera) return;
    m_placed = true;
    // canvas units from the centre, for a screen point in pixels (origin bottom-left)
    const ff::Vec2 screen = camera->screenSize();
    const ff::Rect canvas = ff::RectTransform::Of(gameObject()).rect();
    if (screen.x <= 0.0f || canvas.width <= 0.0f) return;
    const float unitsPerPixel = canvas.width / screen.x;
    const auto onCanvas = [&](ff::Vec3 point) {
        const ff::Vec3 s = camera->WorldToScreenPoint(point);
        return (ff::Vec2(s.x, s.y) - screen * 0.5f) * unitsPerPixel;
    };
    const ff::Vec2 touch = onCanvas(TOUCH_CELL), release = onCanvas(RELEASE_CELL);
    // a camera that does not show the board the usual way keeps the fixed places
    if (!(release.y > touch.y + 80.0f) || std::abs(touch.y) > canvas.height * 0.5f || std::abs(release.y) > canvas.height * 0.5f)
        return;
    m_touchPoint = touch;
    m_releasePoint = release;
    if (ff::Image* path = m_path.get()) {
        ff::RectTransform& rt = ff::RectTransform::Of(path->gameObject());
        rt.SetSizeDelta({rt.sizeDelta().x, release.y - touch.y + rt.sizeDelta().x * 0.4f});
        rt.SetAnchoredPosition((touch + release) * 0.5f + ff::Vec2(0.0f, rt.sizeDelta().x * 0.2f));
    }
}

void HintHand::show(const Pose& pose) {
    m_showing = pose.handAlpha > 0.0f || pose.ringAlpha > 0.0f;
    const auto place = [&](ff::Image* image, float alpha, float scale) {
        if (!image) return;
        ff::GameObject& o = image->gameObject();
        o.SetActive(alpha > 0.0f);
        ff::RectTransform::Of(o).SetAnchoredPosition(pose.tip);
        o.transform().SetLocalScale(ff::Vec3(scale, scale, 1.0f));
        image->SetColor(ff::Color(1.0f, 1.0f, 1.0f, alpha));
    };
    if (ff::Image* path = m_path.get()) {
        path->gameObject().SetActive(pose.pathAlpha > 0.0f);
        path->SetColor(ff::Color(1.0f, 1.0f, 1.0f, pose.pathAlpha));
    }
    place(m_ring.get(), pose.ringAlpha, pose.ringScale);
    place(m_hand.get(), pose.handAlpha, pose.handScale);
}

void HintHand::hide() {
    m_showing = false;
    for (ff::Image* image : {m_hand.get(), m_ring.get(), m_path.get()})
        if (image) image->gameObject().SetActive(false);
}

void HintHand::finish() {
    m_finished = true;
    saveDone();
    hide();
}

void RegisterHintHandTemplate(ff::World& world) {
    world.RegisterTemplate(HintHand::TEMPLATE_NAME, [](ff::World& w) -> ff::GameObject* {
        ff::GameObject& root = UiBuilder::CanvasRoot(w, HintHand::TEMPLATE_NAME, SORTING_ORDER);
        HintHand& hint = root.AddComponent<HintHand>();

        ff::Draw2D* draw = w.Get<ff::Draw2D>();  // none without rendering: the hint still keeps its time
        const auto image = [&](const char* name, ff::Vec2 size, ff::Vec2 pivot, const HudArt::Picture* picture) {
            ff::GameObject& o = w.CreateObject(name, &root.transform());
            ff::RectTransform& rt = ff::RectTransform::Of(o);
            rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt.SetPivot(pivot);
            rt.SetSizeDelta(size);
            ff::Image& img = o.AddComponent<ff::Image>();
            img.SetRaycastTarget(false);
            if (draw && picture) img.SetSprite(HudArt::Upload(*draw, *picture));
            o.SetActive(false);
            return &img;
        };
        // drawn once per process, at twice the canvas size for a sharp phone screen; not at all without a renderer
        const auto ring = [] {
            static const HudArt::Picture picture = ringPicture(int(RING_SIZE * 2.0f));
            return &picture;
        };
        const auto hand = [] {
            static const HudArt::Picture picture = handPicture(int(HAND_SIZE.x * 2.0f));
            return &picture;
        };
        // the path spans the drag, its chevron at the release end
        const ff::Vec2 span = HintHand::RELEASE_POINT - HintHand::TOUCH_POINT;
        const ff::Vec2 pathSize{PATH_WIDTH, std::abs(span.y) + PATH_WIDTH * 0.4f};
        const auto path = [pathSize] {
            static const HudArt::Picture picture = pathPicture(int(pathSize.x * 2.0f), int(pathSize.y * 2.0f));
            return &picture;
        };
        hint.m_path = image("Path", pathSize, {0.5f, 0.5f}, draw ? path() : nullptr);
        ff::RectTransform::Of(hint.m_path->gameObject())
            .SetAnchoredPosition((HintHand::TOUCH_POINT + HintHand::RELEASE_POINT) * 0.5f + ff::Vec2(0.0f, PATH_WIDTH * 0.2f));
        hint.m_ring = image("Ring", {RING_SIZE, RING_SIZE}, {0.5f, 0.5f}, draw ? ring() : nullptr);
        hint.m_hand = image("Hand", HAND_SIZE, FINGERTIP, draw ? hand() : nullptr);
        // the first match's callouts and item cards share the canvas
        BuildFirstMatchTips(w, root);
        return &root;
    });
}

}  // namespace Flankfall
