/*
 * Sets up the long-lived services and keeps the shared screen measurements. Create adds the
 * manager to a new object, whose Awake builds a group object, measures the screen and then creates
 * the services under that group. From then on Update samples heap use, measures the screen again
 * and runs the optional DoUpdate hook. The measurements are static, so they hold zeros, apart from
 * the base size, until Awake has run.
 */
#include "framework/SystemManager.h"

#include "framework/AppEnv.h"
#include "framework/FadeManager.h"
#include "framework/InputManager.h"
#include "framework/LocalizeTextManager.h"
#include "framework/RenderManager.h"
#include "platform/compat/StdCompat.h"
#include "platform/input/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"

#include <cmath>
#include <string>

namespace BaseSystem {

// Not owned: createSystemCanvas sets it and the destructor clears it.
ff::Canvas* SystemManager::ms_systemCanvas = nullptr;
// Taken once in Awake, unlike ms_screenSize, which Update refreshes.
ff::Vec2 SystemManager::ms_nativeScreenSize{0.0f};
ff::Vec2 SystemManager::ms_screenSize{0.0f};
ff::Vec2 SystemManager::ms_screenHalfSize{0.0f};
float SystemManager::ms_screenAspect = 0.0f;
ff::Vec2 SystemManager::ms_baseScreenSize{AppEnv::BaseWidth, AppEnv::BaseHeight};
ff::Vec2 SystemManager::ms_baseScreenHalfSize{0.0f};
float SystemManager::ms_baseAspect = 0.0f;
// Screen size divided by base size, per axis; ms_adjustInvScale holds the reciprocals.
ff::Vec2 SystemManager::ms_adjustScale{0.0f};
ff::Vec2 SystemManager::ms_adjustInvScale{0.0f};
float SystemManager::ms_adjustScaleValue = 0.0f;
float SystemManager::ms_adjustScaleInvValue = 0.0f;
// Lowest and highest heap use sampled since the last reset.
int64_t SystemManager::ms_gcMinUseMemorySize = 0;
int64_t SystemManager::ms_gcMaxUseMemorySize = 0;
float SystemManager::ms_gcCheckTime = 0.0f;
// Both raw rectangles are taken in Awake; Update does not renew them.
ff::Rect SystemManager::ms_rawSafeAreaRect{};
ff::Rect SystemManager::ms_rawScreenAreaRect{};

namespace {

// Function-local, so a registration from another library's static initialiser finds it constructed.
SystemManager::ServiceFactory& saveStoreFactory() {
    static SystemManager::ServiceFactory factory;
    return factory;
}

// v x 100 rounded to the nearest integer, halves to the even neighbour (the default rounding mode), / 100.
float round2(float v) { return std::nearbyint(v * 100.0f) / 100.0f; }

// The heap in use without forcing anything: the C library's count of bytes handed out.
int64_t heapInUse() { return ff::HeapBytesInUse(); }

}  // namespace

// Only the registered manager clears the canvas pointer, so destroying another one leaves it
// alone. The test works here because the singleton base drops its registration after this body has
// run.
SystemManager::~SystemManager() {
    if (Instance() == this) {
        ms_systemCanvas = nullptr;
    }
}

// Returns the existing manager when there is one, and the world argument is then unused.
SystemManager* SystemManager::Create(ff::World& world) {
    if (!Instance()) {
        ff::GameObject& go = world.CreateObject("SystemManager");
        SystemManager& manager = go.AddComponent<SystemManager>();
        // only now: Instance() stays null while its Awake builds the services
        manager.RegisterInstance(&manager);
    }
    return Instance();
}

// Replaces any earlier factory. The constant true lets a namespace-scope variable be initialised
// with this call, which registers the factory during static initialisation; it has to be in place
// before Awake asks for it.
bool SystemManager::SetSaveStoreFactory(ServiceFactory factory) {
    saveStoreFactory() = std::move(factory);
    return true;
}

ff::Vec2 SystemManager::currentScreenSize(const ff::World& world) {
    if (const ff::Screen* screen = world.Get<ff::Screen>()) return screen->size();
    return ff::Vec2(float(ff::Screen::DEFAULT_WIDTH), float(ff::Screen::DEFAULT_HEIGHT));
}

void SystemManager::Awake() {
    ff::World& w = world();
    w.DontDestroyOnLoad(gameObject());
    w.time().SetTargetFrameRate(60);

    // The group must exist before the first AddToSystemGroup call, which does nothing while
    // mSystemGroupObject is null.
    ff::GameObject& group = w.CreateObject("BaseSystem");
    mSystemGroupObject = &group;
    w.DontDestroyOnLoad(group);
    AddToSystemGroup(w.Find(gameObject().name()));

    resetMemoryProfile();
    DoUpdate = nullptr;

    ms_nativeScreenSize = currentScreenSize(w);
    if (const ff::Screen* screen = w.Get<ff::Screen>()) {
        ms_rawSafeAreaRect = screen->safeArea();
    } else {
        // Without a screen service the whole screen counts as the safe area.
        ms_rawSafeAreaRect = ff::Rect{0.0f, 0.0f, ms_nativeScreenSize.x, ms_nativeScreenSize.y};
    }
    ms_rawScreenAreaRect = ff::Rect{0.0f, 0.0f, ms_nativeScreenSize.x, ms_nativeScreenSize.y};
    // Set before UpdateScreenSize, which divides by it.
    ms_baseScreenSize = ff::Vec2(AppEnv::BaseWidth, AppEnv::BaseHeight);
    UpdateScreenSize();

    // An unset std::function tests false. A factory may also return null, which AddToSystemGroup
    // ignores.
    if (const ServiceFactory& makeStore = saveStoreFactory()) {
        AddToSystemGroup(makeStore(w));
    } else {
        ff::LogWarning("[SystemManager] this build has no save store; settings and statistics are not kept");
    }
    if (InputManager* input = InputManager::Create(w)) AddToSystemGroup(&input->gameObject());
    if (RenderManager* render = RenderManager::Create(w)) AddToSystemGroup(&render->gameObject());
    createSystemCanvas();
    // the overlay lives on the system canvas, so the canvas has to exist first
    if (FadeManager* fade = FadeManager::Create(w)) AddToSystemGroup(&fade->gameObject());
    AddToSystemGroup(LocalizeTextManager::Create(w));
}

// Builds the canvas for system-wide UI, scaled with the screen size from a fixed reference
// resolution and given its own sorting order, and puts it in the system group.
void SystemManager::createSystemCanvas() {
    ff::World& w = world();
    ff::GameObject& go = w.CreateObject("SystemCanvas");
    ff::Canvas& canvas = go.AddComponent<ff::Canvas>();
    ms_systemCanvas = &canvas;
    ff::CanvasScaler& scaler = go.AddComponent<ff::CanvasScaler>();
    scaler.SetUiScaleMode(ff::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(SYSTEM_CANVAS_REFERENCE);
    go.AddComponent<ff::GraphicRaycaster>();
    canvas.SetSortingOrder(SYSTEM_CANVAS_SORT_ORDER);
    AddToSystemGroup(&go);
}

// The minimum starts at a huge number so that the first sample replaces it; the zero maximum also
// tells Update to sample at once.
void SystemManager::resetMemoryProfile() {
    ms_gcCheckTime = 0.0f;
    ms_gcMinUseMemorySize = 9999999999;
    ms_gcMaxUseMemorySize = 0;
}

// Recomputes the values derived from the base size and the current screen size; called from Awake
// and on every Update, so a resize shows up within a frame.
void SystemManager::UpdateScreenSize() {
    ms_baseScreenHalfSize = ms_baseScreenSize * 0.5f;
    ms_baseAspect = round2(ms_baseScreenSize.x / ms_baseScreenSize.y);
    ms_screenSize = currentScreenSize(world());
    ms_screenHalfSize = ms_screenSize * 0.5f;
    ms_screenAspect = round2(ms_screenSize.x / ms_screenSize.y);
    ms_adjustScale = ff::Vec2(ms_screenSize.x / ms_baseScreenSize.x, ms_screenSize.y / ms_baseScreenSize.y);
    ms_adjustInvScale = ff::Vec2(1.0f / ms_adjustScale.x, 1.0f / ms_adjustScale.y);
    // Both aspects are rounded to two decimals, so 1.778 and 1.782 both count as 1.78; equal
    // aspects take the TopBottom branch.
    if (ms_baseAspect < ms_screenAspect) {
        AppEnv::letterBoxDirection = AppEnv::LetterBoxDirection::LeftRight;
        ms_adjustScaleValue = ms_adjustScale.x;
    } else {
        AppEnv::letterBoxDirection = AppEnv::LetterBoxDirection::TopBottom;
        ms_adjustScaleValue = ms_adjustScale.y;
    }
    ms_adjustScaleInvValue = 1.0f / ms_adjustScaleValue;
}

// Accepts null, which lets Awake pass on the result of a Create or a lookup unchecked.
void SystemManager::AddToSystemGroup(ff::GameObject* go) {
    if (!go || !mSystemGroupObject) return;
    go->transform().SetParent(&mSystemGroupObject->transform());
}

// The name is looked up below "Corvid": "Ball" becomes "Corvid/Ball".
bool SystemManager::IsExistSceneObject(ff::World& world, std::string_view name) {
    return world.Find("Corvid/" + std::string(name)) != nullptr;
}

// Uses the unrounded ratios of the last measured size. A ratio exactly at a limit still gives
// None.
OverPermissionAspectResult SystemManager::CheckOverPermissionAspectRatio() const {
    if (ms_screenSize.x / ms_screenSize.y > PERMISSION_H_DIV_V_ASPECT_RATIO) return OverPermissionAspectResult::HdivV;
    if (ms_screenSize.y / ms_screenSize.x > PERMISSION_V_DIV_H_ASPECT_RATIO) return OverPermissionAspectResult::VdivH;
    return OverPermissionAspectResult::None;
}

void SystemManager::Update() {
    ms_gcCheckTime += time().deltaTime();
    // Starts a new measuring span; done before the sampling below so that the new span gets its
    // first sample in this same frame.
    if (ms_gcCheckTime > GC_CHECK_SPAN) resetMemoryProfile();
    // glibc walks its free lists to answer, so the heap is read every few frames rather than every frame
    static unsigned frame = 0;
    // The counter advances only when the maximum is not zero; otherwise the first test already
    // decides. After that, one frame in eight is sampled.
    if (ms_gcMaxUseMemorySize == 0 || ++frame % 8 == 0) {  // at once after a reset
        const int64_t used = heapInUse();
        if (used > ms_gcMaxUseMemorySize) ms_gcMaxUseMemorySize = used;
        if (used < ms_gcMinUseMemorySize) ms_gcMinUseMemorySize = used;
    }
    // Before the hook, so DoUpdate sees this frame's screen values.
    UpdateScreenSize();
    if (DoUpdate) DoUpdate();
}

}  // namespace BaseSystem
