#pragma once
// The app store's in-app review service: create a client, request a review flow (which yields a token),
// launch the flow with the token. Both requests are asynchronous operations polled once per frame. On a
// desktop there is no store: every request is done at once with NO_STORE. A World service.

#include <memory>
#include <string>

namespace ff {

/// An asynchronous store operation. `done()` turns true once; after that the result does not change.
class StoreReviewOperation {
public:
    bool done() const { return m_done; }
    /// 0 for success.
    int errorCode() const { return m_errorCode; }
    /// For a finished review-flow request without error: what LaunchReviewFlow needs.
    const std::string& token() const { return m_token; }

    /// Completes the operation (the service's side).
    void Complete(int errorCode, std::string token = {});

private:
    bool m_done = false;
    int m_errorCode = 0;
    std::string m_token;
};

class StoreReviewClient {
public:
    virtual ~StoreReviewClient() = default;
    virtual std::shared_ptr<StoreReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<StoreReviewOperation> LaunchReviewFlow(const std::string& token) = 0;
};

class StoreReview {
public:
    /// The error every request ends with where there is no app store.
    static constexpr int NO_STORE = -1;

    virtual ~StoreReview() = default;
    /// A new review client. The desktop one answers every request at once with NO_STORE.
    virtual std::unique_ptr<StoreReviewClient> CreateClient();
};

}  // namespace ff
