// The review prompt: which first completions ask for it, how the store's
// request-and-launch flow and its error codes are logged, and the card of the
// store on this device, which waits for the main menu and asks only once.
#include "services/GameReviews.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Observable.h"
#include "platform/Preferences.h"
#include "services/FeatureLogger.h"
#include "testing/TestSupport.h"

namespace galewright::services {
namespace {

using platform::LogSeverity;
using Lines = std::vector<std::pair<LogSeverity, std::string>>;

// Stands in for the review service and only counts how often it was asked.
struct CountingReviews final : IGameReviews {
    void PromptReview() override { ++prompts; }
    int prompts = 0;
};

TEST(GameReviewManagerTest, OnlyTheFirstCompletionsOfQuestsFiveAndTenPrompt) {
    platform::Log log;
    testing::LogCapture capture(log);
    FeatureLogger logger(log, "Galewright", FeatureLoggingLevel::Info);
    CountingReviews reviews;
    // The manager is given this value and reacts to its changes, so the test drives it by setting
    // numbers and never calls the manager directly.
    platform::ObservableValue<std::int32_t> completed{0};
    GameReviewManager manager(logger, reviews, completed);
    // The value held at subscription is logged at once and asks for nothing.
    EXPECT_EQ(capture.Lines(), (Lines{{LogSeverity::Info, "Galewright: quest completed 0"}}));
    EXPECT_EQ(reviews.prompts, 0);

    // Each pair is a quest number and the running total of prompts after it. Quest 5 raises the
    // total to 1 and 6 leaves it there; 10 raises it to 2, and 105 adds nothing, which shows that
    // the number must match exactly and not merely end in 5 or divide by it.
    const std::pair<std::int32_t, int> steps[] = {{7, 0}, {5, 1}, {6, 1}, {10, 2}, {105, 2}};
    for (const auto& [quest, prompts] : steps) {
        completed.Set(quest);
        EXPECT_EQ(reviews.prompts, prompts) << "after quest " << quest;
    }
    EXPECT_TRUE(capture.Contains("quest completed 105"));
}

// A store that answers each step with the error code it is given.
struct ScriptedStore final : IReviewStore {
    // Answers before returning, so a whole flow has run by the time PromptReview comes back. The
    // handle is passed even along with an error, which lets the test see whether the caller
    // launches with it regardless.
    void RequestReviewFlow(Requested done) override { done(ReviewInfo{42}, requestError); }
    void LaunchReviewFlow(ReviewInfo info, Launched done) override {
        launchedWith = info.id;
        done(launchError);
    }
    ReviewError requestError = ReviewError::None;
    ReviewError launchError = ReviewError::None;
    // Stays 0 until a launch happens, so it tells a launch with handle 42 from no launch at all.
    std::int64_t launchedWith = 0;
};

TEST(StoreGameReviewsTest, EveryStepAndErrorCodeOfTheFlowIsLogged) {
    struct Case {
        ReviewError request;
        ReviewError launch;
        Lines expected;
    };
    // A failed request ends the flow after two lines, with no launch. After a good request the
    // launch runs inside the request's callback, so its result is logged before the line that
    // completes the request. A failed launch is logged as an error, yet the request still counts
    // as completed.
    const Case cases[] = {
        {ReviewError::None,
         ReviewError::None,
         {{LogSeverity::Info, "StoreReview: PromptReview local store"},
          {LogSeverity::Info, "StoreReview: LaunchReviewFlow local store"},
          {LogSeverity::Info, "StoreReview: LaunchReviewFlowCompleted: completed"},
          {LogSeverity::Info, "StoreReview: ReviewFlowOnCompleted: completed"}}},
        {ReviewError::ErrorRequestingFlow,
         ReviewError::None,
         {{LogSeverity::Info, "StoreReview: PromptReview local store"},
          {LogSeverity::Error, "StoreReview: ReviewFlowOnCompleted: error requesting flow"}}},
        {ReviewError::ErrorLaunchingFlow,
         ReviewError::None,
         {{LogSeverity::Info, "StoreReview: PromptReview local store"},
          {LogSeverity::Error, "StoreReview: ReviewFlowOnCompleted: error launching flow"}}},
        {ReviewError::StoreNotFound,
         ReviewError::None,
         {{LogSeverity::Info, "StoreReview: PromptReview local store"},
          {LogSeverity::Error, "StoreReview: ReviewFlowOnCompleted: store not found"}}},
        {ReviewError::None,
         ReviewError::StoreNotFound,
         {{LogSeverity::Info, "StoreReview: PromptReview local store"},
          {LogSeverity::Info, "StoreReview: LaunchReviewFlow local store"},
          {LogSeverity::Error, "StoreReview: LaunchReviewFlowCompleted: store not found"},
          {LogSeverity::Info, "StoreReview: ReviewFlowOnCompleted: completed"}}},
        {ReviewError::None,
         ReviewError::ErrorLaunchingFlow,
         {{LogSeverity::Info, "StoreReview: PromptReview local store"},
          {LogSeverity::Info, "StoreReview: LaunchReviewFlow local store"},
          {LogSeverity::Error, "StoreReview: LaunchReviewFlowCompleted: error launching flow"},
          {LogSeverity::Info, "StoreReview: ReviewFlowOnCompleted: completed"}}},
    };
    for (const Case& c : cases) {
        platform::Log log;
        testing::LogCapture capture(log);
        FeatureLogger logger(log, "StoreReview", FeatureLoggingLevel::Trace);
        ScriptedStore store;
        store.requestError = c.request;
        store.launchError = c.launch;
        StoreGameReviews reviews(logger, store);
        reviews.PromptReview();
        EXPECT_EQ(capture.Lines(), c.expected);
        // The handle from the request must reach the launch unchanged, and only when the request
        // succeeded.
        EXPECT_EQ(store.launchedWith, c.request == ReviewError::None ? 42 : 0);
    }
}

// Sets up the local store over preferences in a temporary folder and plays the part of the menu: a
// presenter counts the cards and keeps the answer callback, so a test decides when and how the
// player replies.
class LocalReviewStoreTest : public ::testing::Test {
  protected:
    LocalReviewStoreTest() { log.SetEchoToStderr(false); }
    // Requests and launches a flow; returns where the launch's result lands.
    std::shared_ptr<std::optional<ReviewError>> Prompt() {
        // Shared because the launch may be answered long after this function has returned; the
        // callback holds its own reference. An empty optional means that no result has come yet.
        auto launched = std::make_shared<std::optional<ReviewError>>();
        store.RequestReviewFlow([&, launched](ReviewInfo info, ReviewError error) {
            ASSERT_EQ(error, ReviewError::None);
            store.LaunchReviewFlow(info, [launched](ReviewError e) { *launched = e; });
        });
        return launched;
    }
    // Setting the presenter is what opens the menu as far as the store is concerned. A launch
    // already waiting gets its card during this call.
    void ShowCardsHere() {
        store.SetPresenter([this](LocalReviewStore::Answer answer) {
            ++cards;
            pending = std::move(answer);
        });
    }

    // Members are built in this order and destroyed in reverse: the settings need the folder and
    // the log, and the store needs the settings.
    testing::TempDir dir;
    platform::Log log;
    platform::Preferences settings{dir.Path() / "preferences.json", log};
    LocalReviewStore store{settings};
    int cards = 0;
    LocalReviewStore::Answer pending;
};

TEST_F(LocalReviewStoreTest, AFlowLaunchedDuringAGameWaitsForTheMenuAndARatingIsKept) {
    auto launched = Prompt();  // no menu: a game is running
    EXPECT_TRUE(store.Pending());
    EXPECT_FALSE(launched->has_value());
    EXPECT_EQ(cards, 0);

    ShowCardsHere();  // the menu opens
    EXPECT_EQ(cards, 1);
    ASSERT_TRUE(pending);
    // Answering the card does three things at once: it reports the launch as done, clears the
    // pending state and writes the rating, here 4, as the float 4.0 under the rating key.
    pending(4);
    EXPECT_EQ(*launched, std::optional<ReviewError>(ReviewError::None));
    EXPECT_FALSE(store.Pending());
    EXPECT_FLOAT_EQ(settings.GetFloat(LocalReviewStore::kRatingSetting, 0.0f), 4.0f);

    // Rated: a later flow completes without a card.
    auto later = Prompt();
    EXPECT_EQ(*later, std::optional<ReviewError>(ReviewError::None));
    EXPECT_EQ(cards, 1);
}

TEST_F(LocalReviewStoreTest, NotNowKeepsNoRatingAndAStaleHandleIsRefused) {
    ShowCardsHere();
    // With the menu already open the card appears within the launch itself, without a wait.
    auto launched = Prompt();
    ASSERT_EQ(cards, 1);
    // Declining is not an error: the launch reports None just as it does after a rating, and the
    // absent key is the only difference.
    pending(std::nullopt);
    EXPECT_EQ(*launched, std::optional<ReviewError>(ReviewError::None));
    EXPECT_FALSE(settings.HasKey(LocalReviewStore::kRatingSetting));

    std::optional<ReviewError> stale;
    // This handle did not come from a request. The refusal arrives through the callback before the
    // call returns, and no card is shown although a presenter is set.
    store.LaunchReviewFlow(ReviewInfo{999}, [&](ReviewError e) { stale = e; });
    EXPECT_EQ(stale, std::optional<ReviewError>(ReviewError::ErrorLaunchingFlow));
    EXPECT_EQ(cards, 1);
}

}  // namespace
}  // namespace galewright::services
