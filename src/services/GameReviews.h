#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/Subscription.h"
#include "services/IGameReviews.h"
#include "services/IReviewStore.h"

namespace galewright::platform {
class Preferences;
template <typename T>
class ObservableValue;
}  // namespace galewright::platform

namespace galewright::services {

class IFeatureLogger;

// Asks for a review after the player completes particular quests for the
// first time: the quests with ids 5 and 10.
class GameReviewManager {
  public:
    // Subscribes to the first completions (the current value, 0 at first,
    // arrives at once); the logger, the reviews and the event must outlive it.
    GameReviewManager(IFeatureLogger& logger, IGameReviews& reviews,
                      platform::ObservableValue<std::int32_t>& questCompleted);

    // True for a quest whose first completion asks for a review.
    [[nodiscard]] static bool AsksForReview(std::int32_t questId);

  private:
    platform::Subscription _subscription;
};

// The review prompt through the store's request-and-launch flow, every step
// and error logged.
class StoreGameReviews final : public IGameReviews {
  public:
    // The logger ("StoreReview", level Trace) and the store outlive it.
    StoreGameReviews(IFeatureLogger& logger, IReviewStore& store);

    void PromptReview() override;

  private:
    void Requested(ReviewInfo info, ReviewError error);
    void Launched(ReviewError error);

    IFeatureLogger& _logger;
    IReviewStore& _store;
};

// The store on this device: its prompt is a small card on the main menu that
// asks for a rating from 1 to 5, kept in the settings. A flow launched while a
// game runs waits for the menu, so a game is never interrupted; a player who
// has rated is not asked again.
class LocalReviewStore final : public IReviewStore {
  public:
    // Receives the player's answer: a rating, or none for "not now".
    using Answer = std::function<void(std::optional<int> rating)>;
    // Shows the card and calls the answer when the player leaves it.
    using Presenter = std::function<void(Answer answer)>;

    // Settings: the rating given (1 to 5) and how many times the card was shown.
    static constexpr std::string_view kRatingSetting = "StoreReviewRating";
    static constexpr std::string_view kShownSetting = "StoreReviewShown";

    explicit LocalReviewStore(platform::Preferences& settings);

    void RequestReviewFlow(Requested done) override;
    void LaunchReviewFlow(ReviewInfo info, Launched done) override;

    // Sets where the card is shown (the main menu); a flow waiting for it is
    // shown at once. Null while no screen can show it (during a game).
    void SetPresenter(Presenter presenter);
    // True while a launched flow waits to be shown.
    [[nodiscard]] bool Pending() const { return _pending.has_value(); }

  private:
    void Present();

    platform::Preferences& _settings;
    Presenter _presenter;
    std::optional<Launched> _pending;
    std::int64_t _nextId = 1;
    std::int64_t _requested = 0;
};

}  // namespace galewright::services
