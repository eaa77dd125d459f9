/*
 * Assembles HUD objects out of platform components and hands back references for the caller to
 * adjust further. CanvasRoot makes the parentless object that carries the canvas and its scaling,
 * and Element hangs plain rectangles beneath a given parent. Picture adds an image to an existing
 * object, while ShadowedText calls Element twice and ties the two texts together with a
 * TextShadow, which keeps them in step from then on.
 */
#include "presentation/hud/UiBuilder.h"

#include "match/BattleDefines.h"
#include "platform/render/Draw2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/hud/TextShadow.h"

namespace Flankfall::UiBuilder {

ff::GameObject& CanvasRoot(ff::World& world, const std::string& name, int sortingOrder) {
    ff::GameObject& root = world.CreateObject(name);
    ff::Canvas& canvas = root.AddComponent<ff::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    ff::CanvasScaler& scaler = root.AddComponent<ff::CanvasScaler>();
    scaler.SetUiScaleMode(ff::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(
        {ProjectName::CommonDefines::GAME_CANVAS_WIDTH, ProjectName::CommonDefines::GAME_CANVAS_HEIGHT});
    scaler.SetScreenMatchMode(ff::CanvasScaler::ScreenMatchMode::Expand);
    return root;
}

ff::GameObject& Element(ff::World& world, ff::Transform& parent, const std::string& name, ff::Vec2 anchor,
                        ff::Vec2 pivot, ff::Vec2 position, ff::Vec2 size) {
    ff::GameObject& o = world.CreateObject(name, &parent);
    ff::RectTransform& rt = ff::RectTransform::Of(o);
    // With both anchors at the same point the rectangle does not stretch with its parent, so the
    // size delta below is its actual size.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return o;
}

ff::Image& Picture(ff::GameObject& object, ff::Draw2D* draw, const HudArt::Picture* picture, ff::Color tint) {
    ff::Image& img = object.AddComponent<ff::Image>();
    img.SetRaycastTarget(false);
    img.SetColor(tint);
    if (draw && picture) img.SetSprite(HudArt::Upload(*draw, *picture));
    return img;
}

ff::Text& ShadowedText(ff::World& world, ff::Transform& parent, const std::string& name, ff::Vec2 anchor,
                       ff::Vec2 position, ff::Vec2 size, int fontSize, ff::Color colour, float shadowOffset,
                       std::optional<std::string_view> words) {
    const ff::Vec2 centre{0.5f, 0.5f};
    // Canvas y grows upwards, hence the minus sign: with an offset of 3, a text at (10, 20) gets
    // its shadow at (13, 17).
    ff::GameObject& shadowObject = Element(world, parent, name + "Shadow", anchor, centre,
                                           position + ff::Vec2(shadowOffset, -shadowOffset), size);
    ff::Text& shadow = shadowObject.AddComponent<ff::Text>();
    ff::GameObject& o = Element(world, parent, name, anchor, centre, position, size);
    ff::Text& t = o.AddComponent<ff::Text>();
    // Both texts need identical font and layout settings, or the shadow's letters would not line
    // up with those they shade.
    for (ff::Text* each : {&shadow, &t}) {
        each->SetFontSize(fontSize);
        each->SetAlignment(ff::TextAnchor::MiddleCenter);
        each->SetHorizontalOverflow(ff::Text::HorizontalWrap::Overflow);
        each->SetVerticalOverflow(ff::Text::VerticalWrap::Overflow);
        each->SetRaycastTarget(false);
        if (words) each->SetText(*words);
    }
    t.SetColor(colour);
    // The alpha here is only a starting value: TextShadow recomputes it from the source's alpha
    // and m_opacity, whereas the dark red, green and blue stay in force.
    shadow.SetColor(ff::Color(0.03f, 0.05f, 0.1f, 0.55f));
    shadowObject.AddComponent<TextShadow>().m_source = &t;
    return t;
}

}  // namespace Flankfall::UiBuilder
