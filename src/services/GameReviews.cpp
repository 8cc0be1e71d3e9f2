/*
 * Turns certain quest completions into a store review prompt. The manager calls PromptReview,
 * which requests a flow from the store and, if that succeeds, launches it with the info it got
 * back. The local store answers a request at once but may hold a launched flow until a presenter
 * is set, and its callback then runs when the player answers the card.
 */
#include "services/GameReviews.h"

#include <string>
#include <utility>

#include "platform/Observable.h"
#include "platform/Preferences.h"
#include "services/IFeatureLogger.h"

namespace galewright::services {

GameReviewManager::GameReviewManager(IFeatureLogger& logger, IGameReviews& reviews,
                                     platform::ObservableValue<std::int32_t>& questCompleted) {
    // The handler captures the two references rather than the manager. The value 0 that arrives on
    // subscribing is logged like a quest but asks for nothing.
    _subscription = questCompleted.Subscribe([&logger, &reviews](const std::int32_t& questId) {
        logger.Info("quest completed " + std::to_string(questId));
        if (AsksForReview(questId)) reviews.PromptReview();
    });
}

bool GameReviewManager::AsksForReview(std::int32_t questId) {
    return questId == 5 || questId == 10;
}

StoreGameReviews::StoreGameReviews(IFeatureLogger& logger, IReviewStore& store)
    : _logger(logger), _store(store) {}

void StoreGameReviews::PromptReview() {
    _logger.Trace("PromptReview local store");
    _store.RequestReviewFlow(
        [this](ReviewInfo info, ReviewError error) { Requested(info, error); });
}

// The closing trace of the request step is written as soon as the launch call returns, so a store
// that answers at once logs LaunchReviewFlowCompleted before it.
void StoreGameReviews::Requested(ReviewInfo info, ReviewError error) {
    switch (error) {
        case ReviewError::None:
            _logger.Trace("LaunchReviewFlow local store");
            _store.LaunchReviewFlow(info, [this](ReviewError launched) { Launched(launched); });
            _logger.Trace("ReviewFlowOnCompleted: completed");
            return;
        case ReviewError::ErrorRequestingFlow:
            _logger.Error("ReviewFlowOnCompleted: error requesting flow");
            return;
        case ReviewError::ErrorLaunchingFlow:
            _logger.Error("ReviewFlowOnCompleted: error launching flow");
            return;
        case ReviewError::StoreNotFound:
            _logger.Error("ReviewFlowOnCompleted: store not found");
            return;
    }
}

void StoreGameReviews::Launched(ReviewError error) {
    switch (error) {
        case ReviewError::None:
            _logger.Trace("LaunchReviewFlowCompleted: completed");
            return;
        case ReviewError::ErrorRequestingFlow:
            _logger.Error("LaunchReviewFlowCompleted: error requesting flow");
            return;
        case ReviewError::ErrorLaunchingFlow:
            _logger.Error("LaunchReviewFlowCompleted: error launching flow");
            return;
        case ReviewError::StoreNotFound:
            _logger.Error("LaunchReviewFlowCompleted: store not found");
            return;
    }
}

LocalReviewStore::LocalReviewStore(platform::Preferences& settings) : _settings(settings) {}

void LocalReviewStore::RequestReviewFlow(Requested done) {
    // Ids start at 1, which leaves 0 to mean that no flow is open. A new request replaces the
    // last: after ids 1 and 2 are handed out, only 2 can be launched.
    _requested = _nextId++;
    done(ReviewInfo{_requested}, ReviewError::None);
}

void LocalReviewStore::LaunchReviewFlow(ReviewInfo info, Launched done) {
    if (info.id == 0 || info.id != _requested) {
        done(ReviewError::ErrorLaunchingFlow);  // not the flow it handed out
        return;
    }
    // Uses the flow up before anything else is decided, so a second launch with the same id fails
    // even if no card was shown.
    _requested = 0;
    if (_settings.HasKey(kRatingSetting) || _pending) {
        // Rated already, or a card is waiting: the store shows nothing more.
        done(ReviewError::None);
        return;
    }
    // Stored before Present, because a presenter may answer at once and the answer looks for it
    // here.
    _pending = std::move(done);
    if (_presenter) Present();
}

void LocalReviewStore::SetPresenter(Presenter presenter) {
    _presenter = std::move(presenter);
    if (_presenter && _pending) Present();
}

void LocalReviewStore::Present() {
    // Counts showings, not flows: a card still unanswered when another presenter is set is shown
    // and counted again.
    _settings.SetFloat(kShownSetting, _settings.GetFloat(kShownSetting, 0.0f) + 1.0f);
    _presenter([this](std::optional<int> rating) {
        // No rating, or one outside 1 to 5, is not stored, so a later flow can ask again; this one
        // ends all the same.
        if (rating && *rating >= 1 && *rating <= 5) {
            _settings.SetFloat(kRatingSetting, static_cast<float>(*rating));
        }
        if (!_pending) return;
        // Emptied before the call, so that a callback launching another flow does not find this
        // one still waiting. Moving the function out leaves the optional set, hence the reset.
        Launched done = std::move(*_pending);
        _pending.reset();
        done(ReviewError::None);
    });
}

}  // namespace galewright::services
