#pragma once
// The two game-analytics events of a match, sent through the world's Analytics service (a missing service
// drops them). Fire and forget.

namespace ff {
class World;
}

namespace ProjectName {

class GameAnalytics {
public:
    /// A match started (no level number).
    static void GameStarted(ff::World& world);
    /// A match reached its result; `levelComplete` is whether Blue (the player) won. Score 0, no properties.
    static void GameFinished(ff::World& world, bool levelComplete);
};

}  // namespace ProjectName
