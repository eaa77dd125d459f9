/*
 * Turns a strength or a system sound id into a duration and passes it to the world's vibration
 * service. Both routes end in VibrateAndroid, which ignores durations that are not positive, so a
 * table can answer 0 to mean no vibration.
 */
#include "presentation/sound/DeviceVibration.h"

#include "platform/scene/World.h"
#include "platform/services/Vibration.h"

namespace KettleLib {

int64_t DeviceVibration::MillisecondsFor(VibType type) {
    switch (type) {
        case VibType::Small: return 20;
        case VibType::Small2: return 40;
        case VibType::Middle: return 100;
        case VibType::Large: return STANDARD_MILLISECONDS;
    }
    // Reached only by a value outside the four enumerators, such as a cast integer.
    return 0;
}

int64_t DeviceVibration::MillisecondsForSystemSound(int soundId) {
    switch (soundId) {
        case 1519: return 25;
        case 1520: return 40;
        case 1521: return 100;
        default: return 0;
    }
}

void DeviceVibration::Vibrate(ff::World& world, VibType _vibType) {
    const ff::Vibration* vibration = world.Get<ff::Vibration>();
    if (!vibration || !vibration->HasVibrator()) return;
    VibrateAndroid(world, MillisecondsFor(_vibType));
}

void DeviceVibration::VibrateAndroid(ff::World& world, int64_t milliseconds) {
    // Unknown sound ids arrive here as 0 and stop before the service is looked up.
    if (milliseconds <= 0) return;
    if (ff::Vibration* vibration = world.Get<ff::Vibration>()) vibration->Vibrate(milliseconds);
}

void DeviceVibration::PlaySystemSound(ff::World& world, int soundId) {
    VibrateAndroid(world, MillisecondsForSystemSound(soundId));
}

}  // namespace KettleLib
