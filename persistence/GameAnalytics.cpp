/*
 * Looks the analytics service up in the given world on each call and keeps no state or pointer of
 * its own between events.
 */
#include "persistence/GameAnalytics.h"

#include "platform/scene/World.h"
#include "platform/services/Analytics.h"

namespace ProjectName {

void GameAnalytics::GameStarted(ff::World& world) {
    if (ff::Analytics* analytics = world.Get<ff::Analytics>()) analytics->GameStarted();
}

void GameAnalytics::GameFinished(ff::World& world, bool levelComplete) {
    if (ff::Analytics* analytics = world.Get<ff::Analytics>()) analytics->GameFinished(levelComplete, 0);
}

}  // namespace ProjectName
