#pragma once
// The mapping between screen pixels and the app space: the 1184 x 792 design area, uniformly scaled and
// centred on the screen, with extra room on two opposite sides.
//
// Spaces: touch space is pixels with the origin top-left, y down; native screen space is pixels with the
// origin bottom-left, y up; app space is design units with the design area spanning (0, 0)-(1184, 792),
// origin top-left, y down.

#include "platform/math/Types.h"
#include "framework/SceneSingleton.h"
#include "platform/scene/Component.h"

namespace ff {
class World;
}

namespace BaseSystem {

class RenderManager : public ff::Component, public SceneSingleton<RenderManager> {
public:
    ~RenderManager() override;

    /// Makes the "RenderManager" object when there is none; returns the manager.
    static RenderManager* Create(ff::World& world);
    static RenderManager* instance() { return Instance(); }

    /// App units per screen pixel; 0 until the manager has first been active.
    static float renderingScale() { return ms_renderingScale; }
    /// The whole screen in app space.
    static ff::Rect renderingRect() { return ms_renderingRect; }
    /// App units of extra room on the left (x) and the top (y).
    static ff::Vec2 offset() { return mOffset; }

    /// A touch-space point to app space; z ignored, result z 0.
    static ff::Vec3 ScreenToAppPosition(ff::Vec3 screenPosition);
    /// An app-space point to touch space; result z 0.
    static ff::Vec3 AppToScreenPosition(ff::Vec3 appPosi);
    static ff::Vec2 AppToScreenPosition(ff::Vec2 appPosi);
    /// A native screen position (origin bottom-left) to app space.
    static ff::Vec3 EngineToAppPosition(ff::Vec3 p);
    /// The app-space rectangle (rx, ry, rw, rh) in touch space.
    static ff::Rect MakeScreenRect(float rx, float ry, float rw, float rh);

    void Awake() override;
    /// Takes the mapping from the screen shape of this moment; it is not refreshed later.
    void Start() override;

private:
    void UpdateParameter();

    static float ms_renderingScale;
    static ff::Rect ms_renderingRect;
    static ff::Vec2 mOffset;
};

}  // namespace BaseSystem
