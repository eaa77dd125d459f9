#include "platform/services/Vibration.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace ff {

// navigator.vibrate where the browser has it (not Safari on iOS, nor a desktop); asking costs nothing
EM_JS(int, ff_browser_can_vibrate, (), { return typeof navigator !== 'undefined' && 'vibrate' in navigator ? 1 : 0; });
// a page the player has not touched yet may not vibrate: the browser refuses and says so in its console,
// once a call, so the buzz waits for the first touch (an autoplayed match before it stays still)
EM_JS(void, ff_browser_vibrate, (int milliseconds), {
    try {
        const activation = navigator.userActivation;
        if (activation && !activation.hasBeenActive) return;
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});

Vibration::Vibration() {
    // any non-null stands for "a vibrator is there"; the browser's has no handle of its own
    if (ff_browser_can_vibrate()) m_device = this;
}

Vibration::~Vibration() = default;

void Vibration::SetEnabled(bool enabled) {
    if (!enabled && m_enabled) Cancel();
    m_enabled = enabled;
}

void Vibration::Vibrate(int64_t milliseconds) {
    if (!m_enabled || milliseconds <= 0) return;
    ++m_accepted;
    if (!m_device) return;
    ff_browser_vibrate(int(std::min<int64_t>(milliseconds, 60'000)));
}

void Vibration::Cancel() {
    if (m_device) ff_browser_vibrate(0);
}

}  // namespace ff
