/*
 * Turns the platform's touches or mouse into per-finger records and answers queries about touches,
 * pinches and flicks. Awake chooses touch or mouse once; in Update, admit checks a finger's
 * cancel, hidden and blocked flags before its record takes the input, then the touch list and
 * pinch values are rebuilt. Cancelling is deferred: SetBlocked and a loss of focus only mark
 * fingers, and the next Update with input ends their records. The queries read what the last
 * Update left.
 */
#include "framework/InputManager.h"

#include "framework/SystemManager.h"
#include "platform/app/Session.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

#include <climits>

namespace BaseSystem {


InputManager::InputManager() = default;

InputManager::~InputManager() = default;

InputManager* InputManager::Create(ff::World& world) {
    if (!Instance()) {
        ff::GameObject& go = world.CreateObject("InputManager");
        // registered here too: inside World::Build its Awake comes later
        InputManager& manager = go.AddComponent<InputManager>();
        manager.RegisterInstance(&manager);
    }
    return Instance();
}

void InputManager::Awake() {
    RegisterInstance(this);
    ff::World& w = world();
    w.DontDestroyOnLoad(gameObject());
    for (int i = 0; i < FINGER_COUNT; ++i) {
        m_touchInfoRecords[size_t(i)] = std::make_unique<TouchInfoRecord>(i, RECORD_FRAME_SIZE, &w.time());
    }
    const ff::Session* session = w.Get<ff::Session>();
    const ff::Screen* screen = w.Get<ff::Screen>();
    m_useTouch = (session && session->options().touch) || (screen && screen->isPhone());
}

// Seeds the filter with a real reading, so the first frames are not spent closing the gap from its
// initial value.
void InputManager::Start() { m_lowPassAcceleration = GetTrueAcceleration(); }

ff::Vec3 InputManager::GetTrueAcceleration() const {
    if (const ff::Input* input = world().Get<ff::Input>()) return input->acceleration();
    return ff::Input::RESTING_ACCELERATION;
}

void InputManager::Update() {
    // Each frame closes a fixed share of the gap to the new reading, so the smoothing depends on
    // the frame rate.
    m_lowPassAcceleration += (GetTrueAcceleration() - m_lowPassAcceleration) * LOW_PASS_FILTER_FACTOR;
    const ff::Input* input = world().Get<ff::Input>();
    if (!input) {
        // no input service (a headless tool): every finger reads as lifted
        m_touchCount = 0;
        for (auto& record : m_touchInfoRecords) record->UpdateReleased();
        m_touchInfoList.fill(nullptr);
        updateTouchPinch();
        return;
    }
    if (m_useTouch) {
        updateTouch(*input);
    } else {
        updateMouse(*input);
    }
}

void InputManager::SetBlocked(bool blocked) {
    // Only the change to blocked cancels; repeating the call marks nothing new, and unblocking
    // leaves hidden fingers hidden until they lift.
    if (blocked && !m_blocked) cancelDownTouches();
    m_blocked = blocked;
}

// The flag outlasts the cancelled touch and clears at the finger's next admitted press; an id out
// of range gives false.
bool InputManager::WasCanceled(int fingerId) const {
    return fingerId >= 0 && fingerId < FINGER_COUNT && m_canceled[size_t(fingerId)];
}

void InputManager::OnApplicationFocus(bool focused) {
    if (!focused) cancelDownTouches();
}

void InputManager::cancelDownTouches() {
    for (int i = 0; i < FINGER_COUNT; ++i) {
        const TouchState state = m_touchInfoRecords[size_t(i)]->FindRecentInfo(0).state();
        if (state == TouchState::Began || state == TouchState::Moved) m_cancelNext[size_t(i)] = true;
    }
}

// Decides whether finger i's record may take this frame's touch; true leaves the update to the
// caller. A pending cancel goes first because it must still write an end to the record, which the
// hidden and blocked checks would skip.
bool InputManager::admit(int i, ff::TouchPhase phase, ff::Vec2 nativePosition) {
    const size_t f = size_t(i);
    const bool lifted = ff::IsFinal(phase);
    if (m_cancelNext[f]) {
        // the record ends here as cancelled; the finger, if still down, stays hidden until it lifts
        m_cancelNext[f] = false;
        m_canceled[f] = true;
        // A finger that lifts in this very frame has nothing left to hide; if set, the flag would
        // swallow its next press.
        m_hidden[f] = !lifted;
        m_touchInfoRecords[f]->Update(ff::TouchPhase::Canceled, nativePosition);
        return false;
    }
    if (m_hidden[f]) {
        if (lifted) m_hidden[f] = false;
        return false;
    }
    if (m_blocked) {
        // Keeps the frame's first blocked press, with y mirrored: on a screen 800 high, a native y
        // of 100 becomes 700.
        if (phase == ff::TouchPhase::Began && !m_blockedPress) {
            m_blockedPress = ff::Vec2(nativePosition.x, SystemManager::ScreenSize().y - nativePosition.y);
        }
        m_hidden[f] = !lifted;
        return false;
    }
    if (phase == ff::TouchPhase::Began) m_canceled[f] = false;
    if (phase == ff::TouchPhase::Canceled) m_canceled[f] = true;
    return true;
}

void InputManager::updateTouch(const ff::Input& input) {
    m_touchCount = 0;
    m_blockedPress.reset();
    const std::vector<ff::Touch>& touches = input.touches();
    for (int i = 0; i < FINGER_COUNT; ++i) {
        TouchInfoRecord& record = *m_touchInfoRecords[size_t(i)];
        const ff::Touch* found = nullptr;
        for (const ff::Touch& t : touches) {
            if (t.fingerId == i) {
                found = &t;
                break;
            }
        }
        // Read before admit, which clears the flag; afterwards a fresh cancel could not be told
        // from a hidden finger.
        const bool cancelling = m_cancelNext[size_t(i)];
        if (found && !admit(i, found->phase, found->position)) {
            // a cancelled touch shows its end this frame; a hidden one shows nothing
            if (cancelling) {
                m_touchInfoList[size_t(m_touchCount)] = &record.FindRecentInfo(0);
                ++m_touchCount;
            } else {
                record.UpdateReleased();
            }
            continue;
        }
        if (!found) {
            // The finger vanished without a final phase, so admit never saw the mark. It is
            // settled here, or it would cancel the finger's next press.
            if (cancelling) {
                m_cancelNext[size_t(i)] = false;
                m_canceled[size_t(i)] = true;
            }
            record.UpdateReleased();
            continue;
        }
        record.Update(found->phase, found->position);
        // The list is packed by order, not by finger id: fingers 1 and 3 alone take slots 0 and 1.
        m_touchInfoList[size_t(m_touchCount)] = &record.FindRecentInfo(0);
        ++m_touchCount;
    }
    for (int i = m_touchCount; i < FINGER_COUNT; ++i) m_touchInfoList[size_t(i)] = nullptr;
    updateTouchPinch();
}

void InputManager::updateMouse(const ff::Input& input) {
    m_touchCount = 0;
    m_blockedPress.reset();
    TouchInfoRecord& record = *m_touchInfoRecords[0];
    const bool pressed = input.GetMouseButtonDown(0);
    const bool released = input.GetMouseButtonUp(0);
    const bool held = input.GetMouseButton(0);
    const ff::Vec2 position = input.mousePosition();
    if (pressed || released || held) {
        // A press wins over a release in the same frame, so a quick click still begins a touch;
        // with no button active in the next frame, UpdateReleased follows.
        const ff::TouchPhase phase = pressed    ? ff::TouchPhase::Began
                                     : released ? ff::TouchPhase::Ended
                                                : ff::TouchPhase::Stationary;
        const bool cancelling = m_cancelNext[0];
        if (!admit(0, phase, position)) {
            if (cancelling) {
                m_touchInfoList[0] = &record.FindRecentInfo(0);
                m_touchCount = 1;
            } else {
                record.UpdateReleased();
            }
            for (int i = m_touchCount; i < FINGER_COUNT; ++i) m_touchInfoList[size_t(i)] = nullptr;
            updateMousePinch(input);
            return;
        }
    } else if (m_cancelNext[0]) {
        m_cancelNext[0] = false;
        m_canceled[0] = true;
    }
    if (pressed) {
        record.Update(ff::TouchPhase::Began, position);
    } else if (released) {
        record.Update(ff::TouchPhase::Ended, position);
    } else if (held) {
        record.Update(ff::TouchPhase::Stationary, position);
    } else {
        record.UpdateReleased();
    }
    if (pressed || released || held) {
        m_touchInfoList[0] = &record.FindRecentInfo(0);
        m_touchCount = 1;
    }
    for (int i = m_touchCount; i < FINGER_COUNT; ++i) m_touchInfoList[size_t(i)] = nullptr;
    updateMousePinch(input);
}

// Compares the first two touches in list order. The distance in the pinch's first frame is the
// base: 200 then and 300 now give a ratio of 1.5, and after 1.4 in the previous frame a delta of
// 0.1.
void InputManager::updateTouchPinch() {
    if (m_touchCount < 2) {
        m_isPinch = false;
        m_pinchRatio = 1.0f;
        m_pinchDelta = 0.0f;
        return;
    }
    const float length = glm::length(GetTouchInfo(0)->position() - GetTouchInfo(1)->position());
    m_pinchCurrentLength = length;
    float previous = m_pinchRatio;
    if (!m_isPinch) {
        m_pinchStartLength = length;
        previous = 1.0f;
    }
    m_isPinch = true;
    // two fingers on the same pixel give a zero start length; hold the ratio at 1 rather than divide by it
    m_pinchRatio = m_pinchStartLength > 0.0f ? length / m_pinchStartLength : 1.0f;
    m_pinchDelta = m_pinchRatio - previous;
}

// Holding either button and turning the wheel stands in for a pinch. Scroll is subtracted and adds
// up while held: from 1, a scroll of 0.2 gives a ratio of 0.8 and a delta of -0.2.
void InputManager::updateMousePinch(const ff::Input& input) {
    if (input.GetMouseButton(0) || input.GetMouseButton(1)) {
        if (!m_isPinch) {
            m_pinchRatio = 1.0f;
            m_pinchDelta = 0.0f;
        }
        m_isPinch = true;
        const float w = input.mouseScrollDelta();
        m_pinchRatio -= w;
        m_pinchDelta = -w;
    } else {
        m_pinchRatio = 1.0f;
        m_pinchDelta = 0.0f;
        m_isPinch = false;
    }
}

const TouchInfo* InputManager::GetTouchInfo(int order) const {
    if (order < 0 || order >= m_touchCount) return nullptr;
    return m_touchInfoList[size_t(order)];
}

// Null for an id out of range, and before Awake has made the records; the getters below pass that
// null on.
const TouchInfoRecord* InputManager::GetTouchInfoRecord(int fingerId) const {
    if (fingerId < 0 || fingerId >= FINGER_COUNT) return nullptr;
    return m_touchInfoRecords[size_t(fingerId)].get();
}

const TouchInfo* InputManager::GetCurrentTouchInfo(int fingerId) const {
    const TouchInfoRecord* r = GetTouchInfoRecord(fingerId);
    return r ? &r->currentInfo() : nullptr;
}

const TouchInfo* InputManager::GetBeganTouchInfo(int fingerId) const {
    const TouchInfoRecord* r = GetTouchInfoRecord(fingerId);
    return r ? &r->beganInfo() : nullptr;
}

const TouchInfo* InputManager::GetEndedTouchInfo(int fingerId) const {
    const TouchInfoRecord* r = GetTouchInfoRecord(fingerId);
    return r ? &r->endedInfo() : nullptr;
}

const TouchInfo* InputManager::FindRecentTouchInfo(int fingerId, int frameFromLatest) const {
    const TouchInfoRecord* r = GetTouchInfoRecord(fingerId);
    return r ? &r->FindRecentInfo(frameFromLatest) : nullptr;
}

// Picks the record whose press has the lowest id, skipping those with an illegal newest entry. Ids
// of 9 for finger 0 and 5 for finger 2 give finger 2; on a tie the lower finger stays.
const TouchInfoRecord* InputManager::GetFirstTouchInfoRecord() const {
    const TouchInfoRecord* best = nullptr;
    int bestId = INT_MAX;
    for (int fingerId = 0; fingerId < FINGER_COUNT; ++fingerId) {
        const TouchInfoRecord* r = m_touchInfoRecords[size_t(fingerId)].get();
        if (!r || r->FindRecentInfo(0).IsIllegal()) continue;
        if (r->beganInfo().id() < bestId) {
            best = r;
            bestId = r->beganInfo().id();
        }
    }
    return best;
}

// Flicks are judged only on the first touch, and only while its newest entry is Ended. A second
// finger lifting while the first is still down gives null.
const TouchInfoRecord* InputManager::endedFirstRecord() const {
    const TouchInfoRecord* r = GetFirstTouchInfoRecord();
    if (!r || r->FindRecentInfo(0).state() != TouchState::Ended) return nullptr;
    return r;
}

bool InputManager::IsFlick() const {
    const TouchInfoRecord* r = endedFirstRecord();
    return r && r->IsFlick(FLICK_FRAME, FLICK_DISTANCE_RATE);
}

bool InputManager::IsFlick(const ff::RectTransform& rt) const {
    const TouchInfoRecord* r = endedFirstRecord();
    return r && r->IsFlick(UiRectToScreenSpace(rt), FLICK_FRAME, FLICK_DISTANCE_RATE);
}

int InputManager::GetFlickAngleType(int divCount, bool isHalfOffset) const {
    const TouchInfoRecord* r = endedFirstRecord();
    return r ? r->GetFlickAngleType(divCount, FLICK_FRAME, FLICK_DISTANCE_RATE, isHalfOffset) : -1;
}

int InputManager::GetFlickAngleType(const ff::RectTransform& rt, int divCount, bool isHalfOffset) const {
    const TouchInfoRecord* r = endedFirstRecord();
    return r ? r->GetFlickAngleType(UiRectToScreenSpace(rt), divCount, FLICK_FRAME, FLICK_DISTANCE_RATE, isHalfOffset)
             : -1;
}

bool InputManager::GetFlickPosition(ff::Vec2& ioStart, ff::Vec2& ioEnd) const {
    // Zeroed first, so a false return leaves defined values.
    ioStart = ff::Vec2(0.0f);
    ioEnd = ff::Vec2(0.0f);
    const TouchInfoRecord* r = endedFirstRecord();
    if (!r || !r->IsFlick(FLICK_FRAME, FLICK_DISTANCE_RATE)) return false;
    // The start lies FLICK_FRAME entries back, capped at the oldest index the record can hold: a
    // capacity of 4 allows 3 at most.
    ioStart = r->FindRecentInfo(std::min(FLICK_FRAME, r->recentCapacity() - 1)).position();
    ioEnd = r->FindRecentInfo(0).position();
    return true;
}

// Steps from the pivot point to the rectangle's corner and mirrors y over the screen height, hence
// 1 - pivot.y. With a height of 800, position (100, 300), scaled size 200 by 100 and a pivot of
// 0.5 on both axes, x is 100 - 100 = 0 and y is 500 - 50 = 450.
ff::Rect InputManager::UiRectToScreenSpace(const ff::RectTransform& rt) {
    const ff::RectFrame frame = rt.frame();
    const ff::Vec2 size = frame.size * frame.scale;
    const ff::Vec2 pivot = rt.pivot();
    const float x = frame.position.x - pivot.x * size.x;
    const float y = (SystemManager::ScreenSize().y - frame.position.y) - (1.0f - pivot.y) * size.y;
    return ff::Rect{x, y, size.x, size.y};
}

}  // namespace BaseSystem
