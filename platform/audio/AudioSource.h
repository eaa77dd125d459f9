#pragma once
// A voice on a scene object: plays one clip at a pitch and a volume, once or looping. Non-positional: every
// voice is heard at the listener, as a phone game's effects are.

#include "platform/scene/Component.h"

#include <memory>

namespace ff {

class AudioClip;
class AudioDevice;

/// One OpenAL source per component, taken from the world's AudioDevice on first use. Without a device (none
/// provided, the device gone, or OpenAL out of voices) the source keeps silent time on the device clock, so
/// isPlaying answers by clip length and pitch as if it sounded. Disabling the component or deactivating its object
/// stops it; Play on a source that is not active and enabled is ignored with a warning.
class AudioSource : public Component {
public:
    static constexpr float MIN_PITCH = 1.0f / 64.0f;
    static constexpr float MAX_PITCH = 8.0f;

    AudioSource() = default;
    ~AudioSource() override;

    /// Setting a clip stops what plays. Null clears it.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return m_clip; }

    /// Playback speed factor, which also scales the pitch; clamped to MIN_PITCH..MAX_PITCH. Takes effect at once.
    void SetPitch(float pitch);
    float pitch() const { return m_pitch; }
    /// Gain 0..1 (clamped). Takes effect at once.
    void SetVolume(float volume);
    float volume() const { return m_volume; }
    /// Whether play wraps to the start at the clip's end. May be switched while playing: switching off lets the
    /// current pass finish.
    void SetLoop(bool loop);
    bool loop() const { return m_loop; }

    /// Starts the clip from its beginning (restarts it when already playing). Nothing happens without a clip.
    void Play();
    void Stop();
    /// A voice that sounds through the device's pause (a button on the pause card): the pause neither holds
    /// it nor makes it wait. Off by default.
    void SetIgnoresPause(bool ignores) { m_ignoresPause = ignores; }
    bool ignoresPause() const { return m_ignoresPause; }
    /// True from Play until Stop, or until a non-looping clip has played to its end; a voice held by the
    /// device's pause still counts as playing (it carries on when the pause ends).
    bool isPlaying() const;
    /// Seconds into the clip while playing (wrapped when looping); 0 when not playing.
    float time() const;

    void OnDisable() override;

private:
    friend class AudioDevice;
    AudioDevice* device();
    void applyGain();
    double silentPosition() const;  // seconds into the clip, unwrapped, when keeping silent time
    void rebase();                  // folds the silent time so far into m_basePosition
    void detachFromDevice();        // the device is going
    void holdForPause();            // the device pauses: keep the place
    void releaseFromPause();        // the device resumes: carry on from it

    std::shared_ptr<const AudioClip> m_clip;
    float m_pitch = 1.0f;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_ignoresPause = false;

    AudioDevice* m_device = nullptr;
    bool m_deviceGone = false;  // the device this source used has been destroyed
    unsigned m_alSource = 0;    // 0: silent time
    unsigned m_alBuffer = 0;    // the buffer attached to m_alSource
    bool m_heldByPause = false; // m_alSource was paused by the device and resumes with it

    // silent time
    bool m_silentPlaying = false;
    bool m_silentHeld = false;  // silent time stands still while the device is paused
    double m_basePosition = 0.0;
    double m_baseClock = 0.0;
};

}  // namespace ff
