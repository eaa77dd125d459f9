// Vibration by strength and by system haptic id: the durations the phone is asked for.
#include "presentation/sound/DeviceVibration.h"


#include <gtest/gtest.h>

namespace {

using KettleLib::DeviceVibration;
using VibType = DeviceVibration::VibType;

TEST(DeviceVibration, DurationsByStrengthAndBySystemId) {
    EXPECT_EQ(DeviceVibration::MillisecondsFor(VibType::Small), 20);
    EXPECT_EQ(DeviceVibration::MillisecondsFor(VibType::Small2), 40);
    EXPECT_EQ(DeviceVibration::MillisecondsFor(VibType::Middle), 100);
    EXPECT_GT(DeviceVibration::MillisecondsFor(VibType::Large), 100);
    const std::pair<int, int64_t> ids[] = {{1519, 25}, {1520, 40}, {1521, 100}, {1518, 0}, {0, 0}, {-1, 0}};
    for (auto [id, ms] : ids) EXPECT_EQ(DeviceVibration::MillisecondsForSystemSound(id), ms) << id;
}

}  // namespace
