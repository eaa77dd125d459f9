#pragma once
// Short vibrations of the phone, by named strength or by a system haptic id, through the platform's
// vibration service (nothing happens without a vibrator). No match event uses it.

#include <cstdint>

namespace ff {
class World;
}

namespace KettleLib {

class DeviceVibration {
public:
    enum class VibType : int32_t { Small = 0, Small2 = 1, Middle = 2, Large = 3 };

    /// Milliseconds of the platform's standard short vibration (Large).
    static constexpr int64_t STANDARD_MILLISECONDS = 400;

    /// Small 20 ms, Small2 40 ms, Middle 100 ms, Large the standard short vibration; nothing on a device
    /// without a vibrator.
    static void Vibrate(ff::World& world, VibType _vibType);
    /// Vibrates for `milliseconds` (nothing when not positive).
    static void VibrateAndroid(ff::World& world, int64_t milliseconds);
    /// 1519 -> 25 ms, 1520 -> 40 ms, 1521 -> 100 ms; any other id does nothing.
    static void PlaySystemSound(ff::World& world, int soundId);

    /// The duration Vibrate uses for a type.
    static int64_t MillisecondsFor(VibType type);
    /// The duration PlaySystemSound uses for an id, 0 for an unknown one.
    static int64_t MillisecondsForSystemSound(int soundId);
};

}  // namespace KettleLib
