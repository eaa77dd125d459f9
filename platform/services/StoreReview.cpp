/*
 * The client built here answers each request with an operation that is already finished and
 * carries NO_STORE, so callers that poll done() need no separate path for a desktop.
 */
#include "platform/services/StoreReview.h"

#include <utility>

namespace ff {

// The first call wins: a later one returns before it touches the code or the token, which keeps
// the result fixed once done() is true.
void StoreReviewOperation::Complete(int errorCode, std::string token) {
    if (m_done) return;
    m_done = true;
    m_errorCode = errorCode;
    m_token = std::move(token);
}

namespace {

class DesktopReviewClient final : public StoreReviewClient {
public:
    std::shared_ptr<StoreReviewOperation> RequestReviewFlow() override { return Failed(); }
    std::shared_ptr<StoreReviewOperation> LaunchReviewFlow(const std::string&) override { return Failed(); }

private:
    static std::shared_ptr<StoreReviewOperation> Failed() {
        auto op = std::make_shared<StoreReviewOperation>();
        op->Complete(StoreReview::NO_STORE);
        return op;
    }
};

}  // namespace

std::unique_ptr<StoreReviewClient> StoreReview::CreateClient() {
    return std::make_unique<DesktopReviewClient>();
}

}  // namespace ff
