#pragma once

#include <cstdint>
#include <functional>

namespace galewright::services {

// How a review flow's step ended.
enum class ReviewError : std::int32_t {
    None = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    StoreNotFound = 3,
};

// What a successful request hands back for the launch.
struct ReviewInfo {
    std::int64_t id = 0;
};

// The store's review service: a flow is requested first, then launched with
// what the request gave. Both answer later, on the main thread.
class IReviewStore {
  public:
    using Requested = std::function<void(ReviewInfo info, ReviewError error)>;
    using Launched = std::function<void(ReviewError error)>;

    virtual ~IReviewStore() = default;
    // Asks for a review flow.
    virtual void RequestReviewFlow(Requested done) = 0;
    // Shows the flow that a request returned; `done` is called when it ends.
    virtual void LaunchReviewFlow(ReviewInfo info, Launched done) = 0;
};

}  // namespace galewright::services
