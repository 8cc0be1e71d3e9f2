#pragma once

namespace galewright::services {

// The store's in-app review prompt as the game sees it.
class IGameReviews {
  public:
    virtual ~IGameReviews() = default;
    // Asks the store to show its rating prompt; the store decides whether it does.
    virtual void PromptReview() = 0;
};

}  // namespace galewright::services
