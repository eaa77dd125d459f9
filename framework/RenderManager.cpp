/*
 * Keeps one static mapping, a scale and an offset, between screen pixels and app units, and
 * converts points and rectangles with it. Start computes it from SystemManager's sizes and
 * aspects; the conversions then read the shared statics. Until Start has run the scale is 0, so
 * the app-to-screen functions, which divide by it, must wait.
 */
#include "framework/RenderManager.h"

#include "framework/SystemManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <cmath>

namespace BaseSystem {

float RenderManager::ms_renderingScale = 0.0f;
ff::Rect RenderManager::ms_renderingRect{};
ff::Vec2 RenderManager::mOffset{0.0f};

RenderManager::~RenderManager() {
    // The statics belong to the registered manager; destroying another one must leave the mapping
    // alone.
    if (Instance() == this) {
        ms_renderingScale = 0.0f;
        ms_renderingRect = {};
        mOffset = ff::Vec2(0.0f);
    }
}

RenderManager* RenderManager::Create(ff::World& world) {
    if (!Instance()) {
        ff::GameObject& go = world.CreateObject("RenderManager");
        // registered here too: inside World::Build its Awake comes later
        RenderManager& manager = go.AddComponent<RenderManager>();
        manager.RegisterInstance(&manager);
    }
    return Instance();
}

void RenderManager::Awake() {
    RegisterInstance(this);
    world().DontDestroyOnLoad(gameObject());
    mOffset = ff::Vec2(0.0f);
    ms_renderingScale = 0.0f;
    ms_renderingRect = {};
}

void RenderManager::Start() { UpdateParameter(); }

void RenderManager::UpdateParameter() {
    const ff::Vec2 screen = SystemManager::ScreenSize();
    const float BA = SystemManager::BaseAspect();
    const float SA = SystemManager::ScreenAspect();
    const ff::Vec2 base = SystemManager::BaseScreenSize();
    const ff::Vec2 inv = SystemManager::AdjustInvScale();
    // both aspects are the rounded ones, so even the design size itself keeps a sliver of offset
    if (SA >= BA) {
        // The screen is wider than the design: height sets the scale, and half the leftover width,
        // turned into app units, goes to each side.
        mOffset = ff::Vec2(std::fabs(screen.x - screen.y * BA) * 0.5f * inv.y, 0.0f);
        ms_renderingScale = inv.y;
    } else {
        mOffset = ff::Vec2(0.0f, std::fabs(screen.y - screen.x * (1.0f / BA)) * 0.5f * inv.x);
        ms_renderingScale = inv.x;
    }
    // Starts at the negative offset so that (0, 0) stays the design corner: an offset of (100, 0)
    // gives (-100, 0, 1384, 792).
    ms_renderingRect = ff::Rect{-mOffset.x, -mOffset.y, base.x + 2.0f * mOffset.x, base.y + 2.0f * mOffset.y};
}

// With scale 0.5 and offset (100, 0), pixel x 0 maps to -100 and pixel x 200 to 0.
ff::Vec3 RenderManager::ScreenToAppPosition(ff::Vec3 p) {
    return ff::Vec3(ms_renderingScale * p.x - mOffset.x, ms_renderingScale * p.y - mOffset.y, 0.0f);
}

ff::Vec3 RenderManager::AppToScreenPosition(ff::Vec3 a) {
    return ff::Vec3((mOffset.x + a.x) / ms_renderingScale, (mOffset.y + a.y) / ms_renderingScale, 0.0f);
}

ff::Vec2 RenderManager::AppToScreenPosition(ff::Vec2 a) {
    return ff::Vec2((mOffset.x + a.x) / ms_renderingScale, (mOffset.y + a.y) / ms_renderingScale);
}

ff::Vec3 RenderManager::EngineToAppPosition(ff::Vec3 p) {
    // Flips y to a top-left origin first, which is what ScreenToAppPosition expects.
    return ScreenToAppPosition(ff::Vec3(p.x, SystemManager::ScreenSize().y - p.y, p.z));
}

ff::Rect RenderManager::MakeScreenRect(float rx, float ry, float rw, float rh) {
    // Converting both corners cancels the offset in the size: at scale 0.5 a width of 100 units
    // becomes 200 pixels.
    const ff::Vec2 a = AppToScreenPosition(ff::Vec2(rx, ry));
    const ff::Vec2 b = AppToScreenPosition(ff::Vec2(rx + rw, ry + rh));
    return ff::Rect{a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace BaseSystem
