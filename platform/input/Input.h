#pragma once
// The input service: each frame's touches, mouse, scroll wheel and accelerometer, plus the application's
// quit, focus and resize events. Fed by SDL (when its event subsystem runs), a touch script (--input)
// and synthetic touches (InjectTouch); can record what it fed (--record) so that a replay of the file
// feeds the game the same values in the same frames.

#include "platform/core/Result.h"
#include "platform/input/Touch.h"
#include "platform/input/TouchScript.h"
#include "platform/input/TouchStream.h"
#include "platform/math/Types.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace ff {

class Screen;
class World;

class Input {
public:
    /// Mouse buttons: 0 left, 1 right, 2 middle.
    static constexpr int MOUSE_BUTTON_COUNT = 3;
    /// Scroll-wheel axis value of one wheel notch (positive: wheel turned away from the user).
    static constexpr float WHEEL_NOTCH = 0.1f;
    /// Accelerometer reading of a device lying face up at rest, in g.
    static constexpr Vec3 RESTING_ACCELERATION{0.0f, 0.0f, -1.0f};

    /// Registers Poll() as a FramePhase::Input hook and provides itself as World::Get<Input>(). Both the
    /// world and the screen must outlive this object; destroying it withdraws the service and the hook.
    Input(World& world, Screen& screen);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Builds this frame's input: pumps SDL's events when SDL's event subsystem is initialised, feeds the
    /// script's events for this frame (World::time().frameCount(); events of frames already past are fed
    /// now), then the injected touches. Runs from the Input phase hook; call it directly only without one.
    /// Quit and focus changes are delivered to components from inside this call.
    void Poll();

    // --- touches --------------------------------------------------------------------------------------
    /// This frame's touches, in the order the fingers went down. Positions in bottom-left pixels.
    const std::vector<Touch>& touches() const { return m_touches.touches(); }
    int touchCount() const { return int(m_touches.touches().size()); }
    /// The index-th touch of this frame; index must be below touchCount().
    const Touch& GetTouch(int index) const { return m_touches.touches()[size_t(index)]; }

    /// A touch or mouse y whose flip to the top-left and back is not exact in a float is moved onto a
    /// grid of 1/GRID_STEPS pixel, where it is: a recording then gives back exactly what the game read.
    static constexpr int GRID_STEPS = 256;

    /// Queues a synthetic finger event, fed at the next Poll through the same path as real touches. Finger 0
    /// also works mouse button 0, as a real touch screen's first finger does, so either input pass sees it.
    /// `position` in bottom-left pixels. Use finger numbers the real screen is not using (the autoplayer
    /// owns the screen when it runs).
    void InjectTouch(int finger, TouchPhase phase, Vec2 position);

    /// Events to feed at their frame numbers (replaces any earlier script). Positions top-left, as in files.
    void SetScript(std::vector<ScriptedTouch> touches);
    /// Script events not fed yet.
    size_t scriptRemaining() const { return m_script.size() - m_scriptCursor; }
    /// Focus changes to deliver at their frame numbers (a recording's), at the start of that frame's
    /// Poll, where SDL's would come. Must be in frame order; replaces any earlier list.
    void SetFocusScript(std::vector<std::pair<uint64_t, bool>> changes);

    // --- recording ------------------------------------------------------------------------------------
    /// Starts keeping, from the next Poll on, every touch the frame took from an event (not the Stationary
    /// fill-ins) and what the real mouse's left button did (as finger 0: pressed Began, dragged Moved,
    /// released Ended), each in the frame it was read; at a variable step also each frame's unscaled delta.
    /// Written to `path` by StopRecording (or when this object goes). Fails with a one-line reason when
    /// the file cannot be written there (no folder, a read-only place, a full disk).
    Result<void> StartRecording(std::string path);
    /// Writes the recording atomically and stops: the touches, with the screen size at the start, the
    /// world's random seed, the step mode, the recorded deltas and the focus changes in front
    /// (platform/input/TouchRecording.h).
    /// Fails with a one-line reason. Does nothing (and succeeds) when not recording.
    Result<void> StopRecording();
    bool recording() const { return m_recording; }
    /// The recording so far, as StopRecording would write it now; empty when not recording.
    std::string RecordingText() const;
    /// Whether a recording keeps the real mouse's left button (default true). Off where the game reads
    /// touches only, so that a replay does not add a finger the game never saw.
    void SetRecordsMouse(bool on) { m_recordsMouse = on; }
    /// Adds the game's state hash at `frame` to the recording's header (the application does, now and
    /// then, so that a replay can say where it parted). Ignored when not recording.
    void AddRecordingCheck(uint64_t frame, uint64_t stateHash) {
        if (m_recording) m_recordedChecks.emplace_back(frame, stateHash);
    }
    /// What has been recorded so far (top-left positions, as written).
    const std::vector<ScriptedTouch>& recorded() const { return m_recorded; }

    // --- mouse ----------------------------------------------------------------------------------------
    /// Held during this frame (pressed this frame or earlier, not yet released).
    bool GetMouseButton(int button) const;
    /// Pressed in this frame.
    bool GetMouseButtonDown(int button) const;
    /// Released in this frame.
    bool GetMouseButtonUp(int button) const;
    /// Pixels, origin bottom-left; the last position the mouse reported.
    Vec2 mousePosition() const { return m_mousePosition; }
    /// This frame's scroll-wheel axis: WHEEL_NOTCH per notch, positive away from the user.
    float mouseScrollDelta() const { return m_scroll; }

    // --- device ---------------------------------------------------------------------------------------
    /// The accelerometer in g along the device's axes (x right, y up, z out of the screen toward the user),
    /// pointing the way gravity pulls: (0, 0, -1) lying face up, (0, -1, 0) held upright.
    /// RESTING_ACCELERATION when the device has none.
    Vec3 acceleration() const { return m_acceleration; }
    /// False between a focus loss and the next focus gain.
    bool focused() const { return m_focused; }
    /// True once a quit event has been delivered (components have had OnApplicationQuit). The application
    /// should not deliver it a second time.
    bool quitNotified() const { return m_quitNotified; }

private:
    struct Sdl;
    struct MouseEvent {
        int button;  // -1 for a move
        bool down;
        Vec2 position;
        bool real = true;  // from the mouse itself, not made from a finger
    };
    struct MouseButton {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void pushFinger(int finger, TouchPhase phase, Vec2 position);
    void pumpSdl();
    void feedScript();
    void buildMouse();
    void emulateMouse(int finger, TouchPhase phase, Vec2 position);
    void record();
    void setFocus(bool focused);
    void releaseOnFocusLoss();
    void deliverQuit();

    World& m_world;
    Screen& m_screen;
    std::shared_ptr<bool> m_alive;
    std::unique_ptr<Sdl> m_sdl;

    TouchStream m_touches;

    std::vector<ScriptedTouch> m_script;
    size_t m_scriptCursor = 0;

    bool m_recording = false;
    bool m_recordsMouse = true;
    std::string m_recordPath;
    std::vector<ScriptedTouch> m_recorded;
    std::vector<float> m_recordedSteps;
    std::vector<std::pair<uint64_t, bool>> m_recordedFocus;
    std::vector<std::pair<uint64_t, uint64_t>> m_recordedChecks;
    std::vector<std::pair<uint64_t, bool>> m_focusScript;
    size_t m_focusCursor = 0;
    std::array<int, 2> m_recordScreen{0, 0};
    uint64_t m_recordFrom = 1;

    std::vector<MouseEvent> m_mouseEvents;
    std::array<MouseButton, MOUSE_BUTTON_COUNT> m_buttons{};
    Vec2 m_mousePosition{0.0f};
    float m_scroll = 0.0f;
    bool m_leftHeldByReal = false;           // the left button went down from the real mouse
    std::optional<TouchPhase> m_mouseFed;    // what of it this frame read, for a recording

    Vec3 m_acceleration = RESTING_ACCELERATION;
    bool m_focused = true;
    bool m_quitNotified = false;
};

}  // namespace ff
