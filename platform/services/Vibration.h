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
    /// Vibrates at full strength for `milliseconds` (ignored when not positive or without a vibrator).
    void Vibrate(int64_t milliseconds);
    /// Stops a running vibration.
    void Cancel();

private:
    void* m_device = nullptr;  // SDL_Haptic, kept opaque here
    bool m_subsystem = false;
};

}  // namespace ff
