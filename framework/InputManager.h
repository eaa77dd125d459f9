#pragma once
// The single owner of pointer input. Once per frame it reads the platform's touches (touch pass) or the
// mouse (mouse pass), feeds one touch record per finger, lists the touches that are down this frame, tracks
// a two-finger pinch and keeps a low-pass-filtered accelerometer. Game code asks InputManager::instance().

#include "framework/TouchInfoRecord.h"
#include "platform/math/Types.h"
#include "framework/SceneSingleton.h"
#include "platform/scene/Component.h"

#include <array>
#include <memory>
#include <optional>

namespace ff {
class Input;
class RectTransform;
class World;
}  // namespace ff

namespace BaseSystem {

class InputManager : public ff::Component, public SceneSingleton<InputManager> {
public:
    static constexpr int FINGER_COUNT = 4;
    static constexpr int RECORD_FRAME_SIZE = 5;
    static constexpr int FLICK_FRAME = 5;
    static constexpr float FLICK_DISTANCE_RATE = 0.05f;
    static constexpr float ACCELEROMETER_UPDATE_INTERVAL = 1.0f / 60.0f;
    static constexpr float LOW_PASS_KERNEL_WIDTH_IN_SECONDS = 1.0f;
    static constexpr float LOW_PASS_FILTER_FACTOR = ACCELEROMETER_UPDATE_INTERVAL / LOW_PASS_KERNEL_WIDTH_IN_SECONDS;

    InputManager();
    ~InputManager() override;

    /// Makes the "InputManager" object when there is none; returns the manager in every case.
    static InputManager* Create(ff::World& world);
    static InputManager* instance() { return Instance(); }

    /// Forces the touch pass (true) or the mouse pass (false) from now on, whatever the launch options say.
    /// Without it the touch pass runs on a phone or with --touch, the mouse pass elsewhere.
    void SetUseTouch(bool useTouch) { m_useTouch = useTouch; }
    bool useTouch() const { return m_useTouch; }

    // --- touches (the list is rebuilt every frame) --------------------------------------------------------
    /// The order-th touch listed this frame, lowest finger number first; null when there is none. The sample
    /// is the newest history slot of that finger's record: the same object every frame, refreshed in place.
    const TouchInfo* GetTouchInfo(int order) const;
    /// The record of a finger, or null for fingerId >= FINGER_COUNT (not negative).
    const TouchInfoRecord* GetTouchInfoRecord(int fingerId) const;
    const TouchInfo* GetCurrentTouchInfo(int fingerId) const;
    const TouchInfo* GetBeganTouchInfo(int fingerId) const;
    const TouchInfo* GetEndedTouchInfo(int fingerId) const;
    const TouchInfo* FindRecentTouchInfo(int fingerId, int frameFromLatest) const;
    /// The active record whose touch began with the lowest finger id (a record that never saw began wins).
    const TouchInfoRecord* GetFirstTouchInfoRecord() const;

    int touchCount() const { return m_touchCount; }
    bool isPinch() const { return m_isPinch; }
    /// Pinch length now / at its start (mouse: 1 minus the accumulated wheel).
    float pinchRatio() const { return m_pinchRatio; }
    float pinchDelta() const { return m_pinchDelta; }
    float pinchStartLength() const { return m_pinchStartLength; }
    float pinchCurrentLength() const { return m_pinchCurrentLength; }
    /// Positive when the fingers have moved together.
    float pinchLength() const { return m_pinchStartLength - m_pinchCurrentLength; }

    // --- gestures: only the first active record, only in the frame its touch ended ----------------------
    bool IsFlick() const;
    /// The flick must start inside rt's rectangle.
    bool IsFlick(const ff::RectTransform& rt) const;
    int GetFlickAngleType(int divCount, bool isHalfOffset = true) const;
    int GetFlickAngleType(const ff::RectTransform& rt, int divCount, bool isHalfOffset = true) const;
    /// Start and end of the flick in touch space; both (0, 0) and false when there is no flick.
    bool GetFlickPosition(ff::Vec2& ioStart, ff::Vec2& ioEnd) const;
    /// A UI element's rectangle in touch space (pixels, origin top-left).
    static ff::Rect UiRectToScreenSpace(const ff::RectTransform& rt);

    // --- holding touches back (a pause) ---------------------------------------------------------------
    /// While blocked the game sees no touch: a touch that is down when the block starts ends at once as
    /// cancelled, and every finger that comes down while blocked stays hidden until it lifts, even after the
    /// block ends (the touch that ends a pause neither aims nor throws). The first finger that came down
    /// in a blocked frame is kept as blockedPress().
    void SetBlocked(bool blocked);
    bool blocked() const { return m_blocked; }
    /// True when the finger's last touch was taken away (cancelled by the platform or by a block) rather
    /// than lifted; false again once the finger comes down anew. False for an unknown finger.
    bool WasCanceled(int fingerId) const;
    /// The first press of this frame while blocked, in touch space (pixels, origin top-left); nothing in a
    /// frame without one. Read it after this manager's Update (LateUpdate, or a later component).
    const std::optional<ff::Vec2>& blockedPress() const { return m_blockedPress; }
    /// Touches in progress are cancelled when the application loses focus.
    void OnApplicationFocus(bool focused) override;

    // --- accelerometer (g) ----------------------------------------------------------------------------
    ff::Vec3 GetTrueAcceleration() const;
    ff::Vec3 GetLowPassAcceleration() const { return m_lowPassAcceleration; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void updateTouch(const ff::Input& input);
    void updateMouse(const ff::Input& input);
    void updateTouchPinch();
    void updateMousePinch(const ff::Input& input);
    /// The first record when its touch ended this frame, else null.
    const TouchInfoRecord* endedFirstRecord() const;
    /// Whether finger `i`'s platform sample this frame reaches its record (false: hidden by a block).
    bool admit(int i, ff::TouchPhase phase, ff::Vec2 nativePosition);
    /// Marks every finger that is down to end as cancelled at the next Update.
    void cancelDownTouches();

    std::array<std::unique_ptr<TouchInfoRecord>, FINGER_COUNT> m_touchInfoRecords;
    std::array<const TouchInfo*, FINGER_COUNT> m_touchInfoList{};
    int m_touchCount = 0;
    bool m_isPinch = false;
    float m_pinchRatio = 1.0f;
    float m_pinchDelta = 0.0f;
    float m_pinchStartLength = 0.0f;
    float m_pinchCurrentLength = 0.0f;
    ff::Vec3 m_lowPassAcceleration{0.0f};
    bool m_useTouch = false;
    bool m_blocked = false;
    std::array<bool, FINGER_COUNT> m_cancelNext{};  // end the touch as cancelled at the next sample
    std::array<bool, FINGER_COUNT> m_hidden{};      // a finger kept from the game until it lifts
    std::array<bool, FINGER_COUNT> m_canceled{};
    std::optional<ff::Vec2> m_blockedPress;

};

}  // namespace BaseSystem
