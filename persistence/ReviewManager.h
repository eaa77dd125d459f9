#pragma once
// Asks the app store's in-app review service to show its rating dialogue and reports when the attempt is
// over. Added to an object (the match master's, after the player's third win); it starts by itself.

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace ProjectName {

class ReviewManager : public ff::Component {
public:
    /// Longest wait for the review-flow request, in seconds of game time.
    static constexpr float WAIT_TIME = 2.0f;

    /// The attempt: request the flow (at most WAIT_TIME), then launch it and wait until it is done. Uses
    /// the world's StoreReview service; without one it ends at once with an error, like a desktop.
    ff::Routine CoStoreReview();
    /// Waits WAIT_TIME seconds of game time, then marks the attempt over (nothing starts it here).
    ff::Routine CoDelay();

    bool IsEnd() const { return m_isEnd; }
    bool HasError() const { return m_hasError; }

    /// When first active: clears both flags and starts CoStoreReview.
    void Start() override;

private:
    bool m_isEnd = false;
    bool m_hasError = false;
};

}  // namespace ProjectName
