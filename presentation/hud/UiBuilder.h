#pragma once
// The pieces the three HUD templates (MatchHudTemplate.cpp, PauseOverlayTemplate.cpp, HintHand.cpp) are
// built from: a screen canvas on the game's 720 x 1280 reference, a rectangle placed in its parent, a
// picture on it, and a text with its drop shadow.

#include "platform/math/Types.h"
#include "presentation/hud/HudArt.h"

#include <optional>
#include <string>
#include <string_view>

namespace ff {
class Draw2D;
class GameObject;
class Image;
class Text;
class Transform;
class World;
}  // namespace ff

namespace Flankfall::UiBuilder {

/// A root object with a screen canvas drawn at `sortingOrder`, scaled from the 720 x 1280 reference so the
/// whole of it stays on screen (a taller phone gets more height, not a cropped width).
ff::GameObject& CanvasRoot(ff::World& world, const std::string& name, int sortingOrder);

/// A child rectangle of `parent`: anchored at `anchor` (both corners), pivot `pivot`, at `position` from the
/// anchor, `size` in canvas units.
ff::GameObject& Element(ff::World& world, ff::Transform& parent, const std::string& name, ff::Vec2 anchor,
                        ff::Vec2 pivot, ff::Vec2 position, ff::Vec2 size);

/// An image on `object` that takes no touches, tinted `tint`, showing `picture` when there is a renderer
/// (`draw`) and a picture; a plain rectangle otherwise.
ff::Image& Picture(ff::GameObject& object, ff::Draw2D* draw, const HudArt::Picture* picture,
                   ff::Color tint = ff::Color());

/// A centred text of `fontSize` in `colour`, overflowing its box both ways, with its drop shadow `shadowOffset`
/// to the lower right (made first, so it draws underneath). `words`, when given, is set on both.
ff::Text& ShadowedText(ff::World& world, ff::Transform& parent, const std::string& name, ff::Vec2 anchor,
                       ff::Vec2 position, ff::Vec2 size, int fontSize, ff::Color colour, float shadowOffset = 3.0f,
                       std::optional<std::string_view> words = std::nullopt);

}  // namespace Flankfall::UiBuilder
