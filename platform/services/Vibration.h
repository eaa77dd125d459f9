#pragma once
// The device's vibration motor through SDL haptics, when the machine has a haptic device; with none (a
// desktop, a headless run) every operation does nothing. A World service.

#include <cstdint>

namespace ff {

class Vibration {
public:
    /// Opens the first haptic device that can rumble; quietly none if the haptic system cannot start.
    Vibration();
    ~Vibration();
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;

    bool HasVibrator() const { return m_device != nullptr; }
    /// The player's vibration setting (on at start). Off: every Vibrate is ignored and a running one stops.
    void SetEnabled(bool enabled);
    bool enabled() const { return m_enabled; }
    /// Vibrates at full strength for `milliseconds` (ignored when not positive, when switched off, or without
    /// a vibrator).
    void Vibrate(int64_t milliseconds);
    /// Vibrations asked for while switched on (positive durations), with or without a vibrator to play them.
    uint64_t vibrationsAccepted() const { return m_accepted; }
    /// Stops a running vibration.
    void Cancel();

private:
    void* m_device = nullptr;  // SDL_Haptic, kept opaque here
    bool m_subsystem = false;
    bool m_enabled = true;
    uint64_t m_accepted = 0;
};

}  // namespace ff
