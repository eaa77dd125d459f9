#pragma once
// The root of the application framework: made by the start-up hook before the first scene, it builds every
// framework service in a fixed order under the persistent "BaseSystem" group and publishes the screen
// metrics that the render manager and the touch records read.

#include "platform/math/Types.h"
#include "framework/SceneSingleton.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace ff {
class Canvas;
class GameObject;
class World;
}  // namespace ff

namespace BaseSystem {

/// Which limit the screen's shape passes.
enum class OverPermissionAspectResult { None = 0, HdivV = 1, VdivH = 2 };

class SystemManager : public ff::Component, public SceneSingleton<SystemManager> {
public:
    static constexpr int SYSTEM_CANVAS_SORT_ORDER = 100;
    static constexpr float PERMISSION_H_DIV_V_ASPECT_RATIO = 1.7827778f;
    static constexpr float PERMISSION_V_DIV_H_ASPECT_RATIO = 0.755f;
    /// Reference resolution of the system canvas's scaler.
    static constexpr ff::Vec2 SYSTEM_CANVAS_REFERENCE{720.0f, 1280.0f};
    /// Seconds a memory-profile window lasts.
    static constexpr float GC_CHECK_SPAN = 3.0f;

    /// Builds a service outside the framework's own library (the save store) and returns its scene object.
    using ServiceFactory = std::function<ff::GameObject*(ff::World&)>;

    ~SystemManager() override;

    /// Makes the "SystemManager" object and runs the whole start-up (below) when there is no manager yet;
    /// returns the manager. Instance() is null while the services are being built and set when this returns.
    static SystemManager* Create(ff::World& world);

    /// Installs the save store's Create, called in the start-up after the screen metrics and before the input
    /// manager. The save store lives in persistence/, which builds on this library, so it registers itself
    /// here from a static initialiser (the framework cannot name it without a library cycle). Without one the
    /// start-up warns and goes on.
    static bool SetSaveStoreFactory(ServiceFactory factory);

    // --- screen metrics (pixels unless noted) ------------------------------------------------------------
    static ff::Canvas* systemCanvas() { return ms_systemCanvas; }
    static ff::Vec2 NativeScreenSize() { return ms_nativeScreenSize; }
    static ff::Vec2 ScreenSize() { return ms_screenSize; }
    static ff::Vec2 ScreenHalfSize() { return ms_screenHalfSize; }
    /// Width / height rounded to two decimals (halves to even).
    static float ScreenAspect() { return ms_screenAspect; }
    /// The app space's design size, (1184, 792) unless written.
    static ff::Vec2 BaseScreenSize() { return ms_baseScreenSize; }
    static void SetBaseScreenSize(ff::Vec2 size) { ms_baseScreenSize = size; }
    static ff::Vec2 BaseScreenHalfSize() { return ms_baseScreenHalfSize; }
    /// Rounded design aspect (1.49); a written value is recomputed by the next UpdateScreenSize.
    static float BaseAspect() { return ms_baseAspect; }
    static void SetBaseAspect(float aspect) { ms_baseAspect = aspect; }
    static ff::Vec2 AdjustScale() { return ms_adjustScale; }
    static ff::Vec2 AdjustInvScale() { return ms_adjustInvScale; }
    /// The AdjustScale component along the letter-box direction.
    static float AdjustScaleValue() { return ms_adjustScaleValue; }
    static float AdjustScaleInvValue() { return ms_adjustScaleInvValue; }
    /// Managed-heap window: smallest and largest allocated size seen (bytes), seconds since the window began.
    static int64_t gcMinUseMemorySize() { return ms_gcMinUseMemorySize; }
    static int64_t gcMaxUseMemorySize() { return ms_gcMaxUseMemorySize; }
    static float gcCheckTime() { return ms_gcCheckTime; }
    /// The platform's safe area at creation (pixels, origin bottom-left) and the whole screen then.
    static ff::Rect rawSafeAreaRect() { return ms_rawSafeAreaRect; }
    static ff::Rect rawScreenAreaRect() { return ms_rawScreenAreaRect; }

    /// Recomputes the screen metrics from the screen's current size.
    void UpdateScreenSize();
    /// Makes go a child of the "BaseSystem" group; nothing when go or the group is missing.
    void AddToSystemGroup(ff::GameObject* go);
    /// True when an object exists at "Corvid/" + name.
    static bool IsExistSceneObject(ff::World& world, std::string_view name);
    /// HdivV when width / height > 1.7827778, else VdivH when height / width > 0.755, else None.
    OverPermissionAspectResult CheckOverPermissionAspectRatio() const;

    /// The persistent "BaseSystem" group.
    ff::GameObject* systemGroupObject() const { return mSystemGroupObject; }
    /// Called at the end of every frame update of the manager when set; may be set by anyone.
    std::function<void()> DoUpdate;

    void Awake() override;
    void Update() override;

private:
    void resetMemoryProfile();
    void createSystemCanvas();
    static ff::Vec2 currentScreenSize(const ff::World& world);

    ff::GameObject* mSystemGroupObject = nullptr;

    static ff::Canvas* ms_systemCanvas;
    static ff::Vec2 ms_nativeScreenSize;
    static ff::Vec2 ms_screenSize;
    static ff::Vec2 ms_screenHalfSize;
    static float ms_screenAspect;
    static ff::Vec2 ms_baseScreenSize;
    static ff::Vec2 ms_baseScreenHalfSize;
    static float ms_baseAspect;
    static ff::Vec2 ms_adjustScale;
    static ff::Vec2 ms_adjustInvScale;
    static float ms_adjustScaleValue;
    static float ms_adjustScaleInvValue;
    static int64_t ms_gcMinUseMemorySize;
    static int64_t ms_gcMaxUseMemorySize;
    static float ms_gcCheckTime;
    static ff::Rect ms_rawSafeAreaRect;
    static ff::Rect ms_rawScreenAreaRect;
};

}  // namespace BaseSystem
