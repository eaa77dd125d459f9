/*
 * Runs the review attempt as a coroutine that checks its progress once per frame: first a request
 * limited by WAIT_TIME, then a launch using that request's token. Other code follows it by polling
 * the two flags.
 */
#include "persistence/ReviewManager.h"

#include "framework/DebugLog.h"
#include "platform/scene/World.h"
#include "platform/services/StoreReview.h"
#include "platform/time/Time.h"

#include <memory>

namespace ProjectName {

void ReviewManager::Start() {
    m_isEnd = false;
    m_hasError = false;
    StartRoutine(CoStoreReview());
}

ff::Routine ReviewManager::CoStoreReview() {
    // Lives in the coroutine's frame, so it survives every suspension together with the client.
    ff::StoreReview desktop;  // stands in when the app provided no store service
    ff::StoreReview* service = world().Get<ff::StoreReview>();
    std::unique_ptr<ff::StoreReviewClient> client = (service ? service : &desktop)->CreateClient();
    std::shared_ptr<ff::StoreReviewOperation> request = client ? client->RequestReviewFlow() : nullptr;
    if (!request) {
        m_isEnd = true;
        m_hasError = true;
        co_return;
    }
    const double start = time().time();
    while (!request->done() && time().time() - start < WAIT_TIME) co_await ff::NextFrame{};

    // done() is tested first because a timed-out request has no final error code yet.
    if (!request->done() || request->errorCode() != 0) {
        GAME_DEBUG_LOG([&] {
            return request->done() ? "review request failed: " + std::to_string(request->errorCode())
                                   : std::string("review request timed out");
        });
        m_isEnd = true;
        m_hasError = true;
        co_return;
    }

    std::shared_ptr<ff::StoreReviewOperation> launch = client->LaunchReviewFlow(request->token());
    while (launch && !launch->done()) co_await ff::NextFrame{};
    // No suspension separates the two flags, so code polling between frames sees both settled.
    m_isEnd = true;
    if (!launch || launch->errorCode() != 0) m_hasError = true;
}

ff::Routine ReviewManager::CoDelay() {
    co_await ff::Seconds{WAIT_TIME};
    m_isEnd = true;
}

}  // namespace ProjectName
