#pragma once
// The UI pass of the frame: keeps the canvases of a world and, once every LateUpdate has run and before the
// renderer draws, lays out and submits the enabled root canvases through Draw2D in sort order
// (sortKey = sortingOrder); the renderer's 2D pass puts them over the 3D scene.

#include "platform/math/Types.h"
#include "platform/scene/Ref.h"

#include <optional>
#include <vector>

namespace ff {

class Canvas;
class LayoutGroup;
class World;

class UiSystem {
public:
    explicit UiSystem(World& world) : m_world(&world) {}

    /// The world's UI system, made (and its frame hook added, at the end of FramePhase::LateUpdate) on first
    /// use; the first Canvas does it.
    /// The hook owns the system, so it lives exactly as long as the world's frame loop.
    static UiSystem& Install(World& world);

    /// The screen the canvases cover, pixels: the override when set, else the renderer's Draw2D size, else
    /// 720 x 1280 (no renderer, no override: headless runs still get a sensible layout).
    static Vec2 ScreenSize(const World& world);
    /// Makes layout use this screen size instead of the renderer's (tools, headless tests); nullopt clears it.
    void SetScreenSizeOverride(std::optional<Vec2> size) { m_screenOverride = size; }

    /// Called by Canvas::Awake. A destroyed canvas simply drops out.
    void Register(Canvas& canvas);
    /// Called by LayoutGroup::Awake: without a renderer the pass only walks the canvases when a layout
    /// group is there to arrange. A destroyed group simply drops out.
    void Register(LayoutGroup& group);
    /// Active, enabled root canvases, lowest sort order first (equal orders keep creation order). The vector
    /// is reused: valid until the next call.
    const std::vector<Canvas*>& SortedCanvases();

    /// The frame's UI pass: with a renderer, every sorted canvas is laid out and submitted; without one only
    /// the layout groups run, so rectangles stay current in headless runs.
    void RunPass();

private:
    World* m_world;
    std::vector<Ref<Canvas>> m_canvases;
    std::vector<Canvas*> m_sorted;
    std::vector<Ref<LayoutGroup>> m_layoutGroups;
    std::optional<Vec2> m_screenOverride;
};

}  // namespace ff
