#include "platform/input/Input.h"

#include "platform/input/Screen.h"
#include "platform/input/TouchRecording.h"
#include "platform/scene/World.h"
#include "platform/storage/FileIO.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace ff {

namespace {

// A recording stores y from the top (height - y) and a replay flips it back; for most floats that is
// exact, for the rest (a tenth of a pixel off the bottom edge: 960 - 0.1) the replay would feed a
// neighbour of what the game read. Those are moved onto a 1/256-pixel grid, where both flips are exact.
constexpr float GRID = float(Input::GRID_STEPS);
Vec2 replayable(Vec2 p, float height) {
    if (height - (height - p.y) != p.y) p.y = std::round(p.y * GRID) / GRID;
    return p;
}

}  // namespace

// SDL's side of the service: the finger-number table and the accelerometer.
struct Input::Sdl {
    struct FingerSlot {
        SDL_TouchID device;
        SDL_FingerID finger;
        int number;
    };
    std::vector<FingerSlot> fingers;
    SDL_Sensor* sensor = nullptr;
    bool sensorLookedFor = false;
};

Input::Input(World& world, Screen& screen)
    : m_world(world), m_screen(screen), m_alive(std::make_shared<bool>(true)), m_sdl(std::make_unique<Sdl>()) {
    // the input manager runs its own mouse pass; SDL must not turn mouse clicks into fingers as well
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    m_mouseEvents.reserve(32);
    m_recorded.reserve(256);
    m_recordedSteps.reserve(1024);
    std::weak_ptr<bool> alive = m_alive;
    world.AddPhaseHook(FramePhase::Input, [this, alive] {
        if (alive.lock()) Poll();
    });
    world.Provide<Input>(this);
}

Input::~Input() {
    if (m_recording) {
        if (const Result<void> stopped = StopRecording(); !stopped) LogWarning(stopped.error());
    }
    if (m_sdl->sensor && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(m_sdl->sensor);
    if (m_world.Get<Input>() == this) m_world.Provide<Input>(nullptr);
    m_alive.reset();
}

void Input::Poll() {
    m_scroll = 0.0f;
    const uint64_t frame = m_world.time().frameCount();
    while (m_focusCursor < m_focusScript.size() && m_focusScript[m_focusCursor].first <= frame) {
        setFocus(m_focusScript[m_focusCursor++].second);
    }
    if (SDL_WasInit(SDL_INIT_EVENTS)) pumpSdl();
    feedScript();
    m_touches.BuildFrame(m_world.time().unscaledTime());
    buildMouse();
    if (m_recording) record();
}

void Input::InjectTouch(int finger, TouchPhase phase, Vec2 position) { pushFinger(finger, phase, position); }

void Input::pushFinger(int finger, TouchPhase phase, Vec2 position) {
    position = replayable(position, float(m_screen.height()));
    m_touches.Push(finger, phase, position);
    emulateMouse(finger, phase, position);
}

void Input::emulateMouse(int finger, TouchPhase phase, Vec2 position) {
    // a real touch screen's first finger also moves the mouse (SDL does it); scripted and synthetic touches
    // do the same, so they drive the mouse pass of a desktop as well as the touch pass
    if (finger != 0) return;
    switch (phase) {
    case TouchPhase::Began: m_mouseEvents.push_back({0, true, position, false}); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: m_mouseEvents.push_back({-1, false, position, false}); break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled: m_mouseEvents.push_back({0, false, position, false}); break;
    }
}

void Input::SetScript(std::vector<ScriptedTouch> touches) {
    std::stable_sort(touches.begin(), touches.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    m_script = std::move(touches);
    m_scriptCursor = 0;
}

void Input::SetFocusScript(std::vector<std::pair<uint64_t, bool>> changes) {
    m_focusScript = std::move(changes);
    m_focusCursor = 0;
}

void Input::feedScript() {
    const uint64_t frame = m_world.time().frameCount();
    const float h = float(m_screen.height());
    while (m_scriptCursor < m_script.size() && m_script[m_scriptCursor].frame <= frame) {
        const ScriptedTouch& t = m_script[m_scriptCursor++];
        pushFinger(t.finger, t.phase, Vec2(t.position.x, h - t.position.y));
    }
}

// --- recording --------------------------------------------------------------------------------------

Result<void> Input::StartRecording(std::string path) {
    if (path.empty()) return Fail("cannot record touches: no file named");
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::absolute(path, ec).parent_path();
    if (ec || !std::filesystem::is_directory(parent, ec)) {
        return Fail(path + ": cannot record touches there (the folder does not exist)");
    }
    // written only when recording stops: a folder, a read-only place or a full disk is told now
    if (const Result<void> writable = CheckWritableFile(path); !writable) {
        return Fail(path + ": cannot record touches there (" + writable.error() + ")");
    }
    m_recordPath = std::move(path);
    m_recorded.clear();
    m_recordedSteps.clear();
    m_recordedFocus.clear();
    m_recordedChecks.clear();
    m_recordScreen = {m_screen.width(), m_screen.height()};
    m_recordFrom = m_world.time().frameCount() + 1;
    m_recording = true;
    return Ok();
}

Result<void> Input::StopRecording() {
    if (!m_recording) return Ok();
    const std::string text = RecordingText();
    m_recording = false;
    const Result<void> written = WriteFileAtomic(m_recordPath, text);
    if (!written) return Fail(m_recordPath + ": cannot write the touch recording (" + written.error() + ")");
    return Ok();
}

std::string Input::RecordingText() const {
    if (!m_recording) return {};
    RecordingHeader header;
    header.screenWidth = m_recordScreen[0];
    header.screenHeight = m_recordScreen[1];
    header.seed = m_world.randomStreams().seed();
    header.fixedStep = m_world.time().fixedStep();
    if (!*header.fixedStep) {
        header.stepsFrom = m_recordFrom;
        header.steps = m_recordedSteps;
    }
    header.focus = m_recordedFocus;
    header.checks = m_recordedChecks;
    return WithRecordingHeader(header, TouchScriptToJson(m_recorded));
}

void Input::record() {
    const uint64_t frame = m_world.time().frameCount();
    const float h = float(m_screen.height());
    bool finger0 = m_touches.IsDown(0);
    for (const Touch& t : m_touches.fed()) {
        m_recorded.push_back({frame, t.fingerId, t.phase, Vec2(t.position.x, h - t.position.y)});
        finger0 = finger0 || t.fingerId == 0;
    }
    // the real mouse's left button goes in as finger 0, which a replay turns back into that button; a
    // finger 0 of its own (a touch screen, a script) wins
    if (m_recordsMouse && m_mouseFed && !finger0) {
        m_recorded.push_back({frame, 0, *m_mouseFed, Vec2(m_mousePosition.x, h - m_mousePosition.y)});
    }
    if (!m_world.time().fixedStep()) m_recordedSteps.push_back(m_world.time().unscaledDeltaTime());
}

// --- mouse --------------------------------------------------------------------------------------------

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < MOUSE_BUTTON_COUNT && m_buttons[size_t(button)].held;
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < MOUSE_BUTTON_COUNT && m_buttons[size_t(button)].down;
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < MOUSE_BUTTON_COUNT && m_buttons[size_t(button)].up;
}

void Input::buildMouse() {
    for (MouseButton& b : m_buttons) b.down = b.up = false;
    const Vec2 startPosition = m_mousePosition;
    bool realMove = false;

    // like fingers: one press or release per button and frame, so a click inside one frame still shows
    // as pressed, then released; everything after a held-back event waits with it
    size_t used = 0;
    for (; used < m_mouseEvents.size(); ++used) {
        const MouseEvent& e = m_mouseEvents[used];
        if (e.button < 0) {
            m_mousePosition = e.position;
            realMove = realMove || e.real;
            continue;
        }
        MouseButton& b = m_buttons[size_t(e.button)];
        if (b.down || b.up) break;
        m_mousePosition = e.position;
        realMove = realMove || e.real;
        if (e.down && !b.held) {
            b.held = true;
            b.down = true;
            if (e.button == 0) m_leftHeldByReal = e.real;
        } else if (!e.down && b.held) {
            b.held = false;
            b.up = true;
        }
    }
    m_mouseEvents.erase(m_mouseEvents.begin(), m_mouseEvents.begin() + std::ptrdiff_t(used));

    // what the game reads of the real mouse this frame, as a finger would report it (for a recording)
    const MouseButton& left = m_buttons[0];
    m_mouseFed.reset();
    if (m_leftHeldByReal) {
        if (left.down) m_mouseFed = TouchPhase::Began;
        else if (left.up) m_mouseFed = TouchPhase::Ended;
        else if (realMove && m_mousePosition != startPosition) m_mouseFed = TouchPhase::Moved;
    }
    if (!left.held) m_leftHeldByReal = false;
}

// --- application events -------------------------------------------------------------------------------

void Input::setFocus(bool focused) {
    if (focused == m_focused) return;
    m_focused = focused;
    if (m_recording) m_recordedFocus.emplace_back(m_world.time().frameCount(), focused);
    if (!focused) releaseOnFocusLoss();
    m_world.NotifyApplicationFocus(focused);
}

void Input::releaseOnFocusLoss() {
    // the lift may never reach a window without focus: end what is down rather than leave a drag stuck
    for (const Sdl::FingerSlot& s : m_sdl->fingers) {
        for (const Touch& t : m_touches.touches()) {
            if (t.fingerId == s.number) m_touches.Push(s.number, TouchPhase::Canceled, t.position);
        }
    }
    m_sdl->fingers.clear();
    for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b) {
        if (m_buttons[size_t(b)].held) m_mouseEvents.push_back({b, false, m_mousePosition, b != 0 || m_leftHeldByReal});
    }
}

void Input::deliverQuit() {
    if (m_quitNotified) return;
    m_quitNotified = true;
    m_world.NotifyApplicationQuit();
    m_world.RequestQuit();
}

namespace {

int mouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void Input::pumpSdl() {
    Sdl& sdl = *m_sdl;

    // mouse coordinates come in window points; the game works in drawable pixels
    auto mousePixels = [&](Uint32 windowId, int x, int y) {
        const float w = float(m_screen.width()), h = float(m_screen.height());
        Vec2 scale(1.0f);
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            if (ww > 0 && wh > 0) scale = Vec2(w / float(ww), h / float(wh));
        }
        return replayable(Vec2(float(x) * scale.x, h - float(y) * scale.y), h);
    };
    auto fingerNumber = [&](SDL_TouchID device, SDL_FingerID finger, bool allocate) -> int {
        for (const Sdl::FingerSlot& s : sdl.fingers) {
            if (s.device == device && s.finger == finger) return s.number;
        }
        if (!allocate) return -1;
        // the lowest number that neither another SDL finger nor a scripted or injected one is using
        int n = 0;
        while (m_touches.IsDown(n) || std::any_of(sdl.fingers.begin(), sdl.fingers.end(),
                                                  [n](const Sdl::FingerSlot& s) { return s.number == n; }))
            ++n;
        sdl.fingers.push_back({device, finger, n});
        return n;
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                deliverQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                setFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setFocus(true);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    setFocus(false);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    setFocus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    // back on screen counts only once the window has the keyboard and pointer again
                    SDL_Window* window = SDL_GetWindowFromID(e.window.windowID);
                    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) setFocus(true);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int pw = e.window.data1, ph = e.window.data2;
                    if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID))
                        SDL_GL_GetDrawableSize(window, &pw, &ph);
                    m_screen.SetSize(pw, ph);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made from the mouse: the mouse pass has it
                // the screen size can change in this same loop (resize), so read it per event
                const float sw = float(m_screen.width()), sh = float(m_screen.height());
                const Vec2 p = replayable(Vec2(e.tfinger.x * sw, sh - e.tfinger.y * sh), sh);
                const int n = fingerNumber(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (n < 0) break;  // motion or lift of a finger we never saw go down
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                m_touches.Push(n, phase, p);
                if (e.type == SDL_FINGERUP) {
                    std::erase_if(sdl.fingers, [&](const Sdl::FingerSlot& s) {
                        return s.device == e.tfinger.touchId && s.finger == e.tfinger.fingerId;
                    });
                }
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also moves the mouse for a touch screen's fingers; those are recorded as fingers
                m_mouseEvents.push_back({-1, false, mousePixels(e.motion.windowID, e.motion.x, e.motion.y),
                                         e.motion.which != SDL_TOUCH_MOUSEID});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int b = mouseButtonIndex(e.button.button);
                if (b < 0) break;
                m_mouseEvents.push_back({b, e.type == SDL_MOUSEBUTTONDOWN,
                                         mousePixels(e.button.windowID, e.button.x, e.button.y),
                                         e.button.which != SDL_TOUCH_MOUSEID});
                break;
            }
            case SDL_MOUSEWHEEL: {
                float y = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                m_scroll += y * WHEEL_NOTCH;
                break;
            }
            default:
                break;
        }
    }

    if (!sdl.sensorLookedFor && SDL_WasInit(SDL_INIT_SENSOR)) {
        sdl.sensorLookedFor = true;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                sdl.sensor = SDL_SensorOpen(i);
                if (sdl.sensor) break;
            }
        }
    }
    if (sdl.sensor) {
        // SDL gives m/s² with "up" positive; the game reads g with gravity pulling toward -z when face up
        float v[3] = {0.0f, 0.0f, 0.0f};
        if (SDL_SensorGetData(sdl.sensor, v, 3) == 0) {
            m_acceleration = Vec3(-v[0], -v[1], -v[2]) / SDL_STANDARD_GRAVITY;
        }
    }
}

}  // namespace ff
