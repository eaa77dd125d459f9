/*
 * Finds one rumble-capable SDL haptic device at construction and keeps it open for the object's
 * life; without one, requests are still counted but nothing plays.
 */
#include "platform/services/Vibration.h"

#include <SDL.h>

#include <algorithm>

namespace ff {

Vibration::Vibration() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;  // headless machines often have no haptic backend
    m_subsystem = true;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            m_device = h;
            return;
        }
        // Only the device that is kept stays open; one that cannot rumble is closed before the
        // next index is tried.
        SDL_HapticClose(h);
    }
}

Vibration::~Vibration() {
    if (m_device) SDL_HapticClose(static_cast<SDL_Haptic*>(m_device));
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Vibration::SetEnabled(bool enabled) {
    if (!enabled && m_enabled) Cancel();
    m_enabled = enabled;
}

void Vibration::Vibrate(int64_t milliseconds) {
    if (!m_enabled || milliseconds <= 0) return;
    ++m_accepted;
    if (!m_device) return;
    // Caps one rumble at a minute, so the 64-bit length fits Uint32: 90,000 becomes 60,000.
    const auto length = Uint32(std::min<int64_t>(milliseconds, 60'000));
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(m_device), 1.0f, length);
}

void Vibration::Cancel() {
    if (m_device) SDL_HapticRumbleStop(static_cast<SDL_Haptic*>(m_device));
}

}  // namespace ff
