// The social manager against a games service the test drives: the sign-in
// and its 30-second wait for the service, the leaderboard each scenario's
// scores go to, and the dialogs of every failure.
#include "services/SocialManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/signals/SignalCatalogue.h"
#include "core/signals/SocialSignals.h"
#include "platform/IGamesService.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "services/FeatureLogger.h"
#include "services/ScriptedGamesService.h"
#include "testing/TestSupport.h"

namespace galewright::services {
namespace {

using core::GameScenario;

// A message the manager asked to have shown. The equality lets tests compare whole lists, so a
// dialog too many fails as surely as a missing one.
struct Dialog {
    std::string severity;
    std::string message;
    bool operator==(const Dialog&) const = default;
};

// The dialogs are declared before the manager, whose callback writes to them, so they outlive it.
// Log, bus, frames and service come earlier for the same reason.
class SocialManagerTest : public ::testing::Test {
  protected:
    SocialManagerTest() {
        signals::DeclareAllSignals(bus);
        log.SetEchoToStderr(false);
    }
    // The manager is made on the first call, after the constructor has declared the signals. Until
    // then nothing answers a fired signal, so a test that only fires signals has to call this
    // first.
    SocialManager& Social() {
        if (!social) {
            social.emplace(
                logger, bus,
                [this](std::string_view severity, std::string_view message) {
                    // The views are copied into strings, because the text behind them need not
                    // outlive the call.
                    dialogs.push_back({std::string(severity), std::string(message)});
                },
                service, frames, SocialManager::LeaderboardIds{"real", "warm"});
        }
        return *social;
    }
    // Runs frames of a thirtieth of a second for about that long.
    void RunFor(double seconds) {
        // The count is rounded to whole frames: 5 seconds is 150 ticks and 29.5 seconds is 885.
        for (long i = 0; i < std::lround(seconds * 30.0); ++i) frames.Tick(1.0f / 30.0f);
    }
    // Starts a sign-in and returns where its outcome lands.
    std::shared_ptr<std::optional<platform::Result<void>>> Authenticate() {
        // The completion may run many frames later or not at all, so it shares ownership of the
        // place it writes to. An empty optional means it has not been called; a value holds the
        // success or the error it was called with.
        auto outcome = std::make_shared<std::optional<platform::Result<void>>>();
        Social().Authenticate([outcome](platform::Result<void> r) { *outcome = std::move(r); });
        return outcome;
    }
    void Post(GameScenario scenario, std::int64_t score) {
        // Scores reach the manager through the bus, as they do from the game. Tests look at the
        // result with no frame in between, so the whole post has to happen inside Fire.
        bus.Fire(signals::SocialNewScoreSignal{scenario, score});
    }

    platform::Log log;
    testing::LogCapture capture{log};
    FeatureLogger logger{log, "SocialManager", FeatureLoggingLevel::Warning};
    platform::SignalBus bus;
    platform::RoutineRunner frames;
    ScriptedGamesService service;
    std::vector<Dialog> dialogs;
    std::optional<SocialManager> social;
};

TEST_F(SocialManagerTest, SignInWaitsForTheServiceThenCompletesAndTellsEveryone) {
    int loggedIn = 0;
    auto sub = bus.Subscribe<signals::SocialLoggedInSignal>([&] { ++loggedIn; });
    auto outcome = Authenticate();
    // Activation is asked for inside the call, before any frame has run.
    EXPECT_EQ(service.activations, 1);
    RunFor(5.0);
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(service.signIns, 0);  // not before the service is active

    service.active = true;
    RunFor(0.1);
    ASSERT_TRUE(outcome->has_value());
    EXPECT_TRUE(outcome->value().Ok());
    EXPECT_EQ(service.signIns, 1);
    EXPECT_EQ(loggedIn, 1);
    EXPECT_TRUE(Social().TriedToLogin());
    EXPECT_TRUE(Social().IsLoggedIn());

    // A later scene's start finds it tried and goes on at once.
    auto again = Authenticate();
    // No frame has run since the call, so the completion was called inside Authenticate. The
    // unchanged counts below show that the service was not asked again.
    EXPECT_TRUE(again->has_value());
    EXPECT_EQ(service.activations, 1);
    EXPECT_EQ(service.signIns, 1);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(SocialManagerTest, AServiceThatNeverBecomesActiveTimesOutAfterThirtySeconds) {
    auto outcome = Authenticate();
    // The two runs bracket the limit: 885 frames come to 29.5 seconds and 915 to 30.5. The half
    // second on either side absorbs the rounding of adding up thirtieths.
    RunFor(29.5);
    EXPECT_FALSE(outcome->has_value());
    RunFor(1.0);
    ASSERT_TRUE(outcome->has_value());
    ASSERT_FALSE(outcome->value().Ok());
    // The name at the start of the message is the one the service gives for itself.
    EXPECT_EQ(outcome->value().Error(), "the test boards did not become active within 30 seconds");
    EXPECT_EQ(service.signIns, 0);
    // Nothing was tried, so a later start tries again.
    EXPECT_FALSE(Social().TriedToLogin());
    service.active = true;
    auto retried = Authenticate();
    RunFor(0.1);
    EXPECT_TRUE(retried->has_value() && retried->value().Ok());
}

TEST_F(SocialManagerTest, AFailedSignInIsToldAndItsWaitNeverEndsButALaterStartGoesOn) {
    service.active = true;
    service.signInWorks = false;
    auto outcome = Authenticate();
    // Twice the time-out, to show that the limit covers only the wait for an active service. Once
    // a sign-in has failed, its completion is simply never called.
    RunFor(60.0);
    EXPECT_FALSE(outcome->has_value());
    EXPECT_EQ(dialogs, (std::vector<Dialog>{{"Error", "Failed to login to the test boards"}}));
    EXPECT_TRUE(capture.Contains("SocialManager: Authentication error"));
    EXPECT_TRUE(Social().TriedToLogin());
    auto later = Authenticate();
    // Success here means that the start may go on, not that the player is signed in: the service
    // still refuses, and it was asked only once.
    EXPECT_TRUE(later->has_value() && later->value().Ok());
    EXPECT_EQ(service.signIns, 1);  // no second try in this run
}

TEST_F(SocialManagerTest, PostingWhileSignedOutIsRefusedWithADialogAndPostsNothing) {
    (void)Social();
    // Nobody has called Authenticate, so the manager exists but is signed out.
    Post(GameScenario::RealisticFreeplay, 100);
    EXPECT_TRUE(service.posted.empty());
    EXPECT_EQ(dialogs, (std::vector<Dialog>{
                           {"Error", "Not logged into social platform.  Unable to post score."}}));
    // Asking for the board while signed out opens no screen either.
    bus.Fire(signals::SocialShowLeaderboardSignal{});
    EXPECT_EQ(service.screensOpened, 0);
}

TEST_F(SocialManagerTest, EachScenarioPostsToItsLeaderboardOrSaysThereIsNone) {
    service.active = true;
    (void)Authenticate();
    // Three frames are enough to sign in, since the service is already active. Without this every
    // case below would get the signed-out dialog instead.
    RunFor(0.1);
    struct Case {
        GameScenario scenario;
        // No board means that the scenario's scores are refused, with the text in the refusal
        // field.
        std::optional<std::string> board;
        std::string refusal;
    };
    const Case cases[] = {
        {GameScenario::RealisticFreeplay, "real", ""},
        {GameScenario::GlobalWarmingFreeplay, "warm", ""},
        {GameScenario::Realistic, std::nullopt, "no valid leaderboard found for Realistic"},
        {GameScenario::GlobalWarming, std::nullopt, "no valid leaderboard found for GlobalWarming"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(core::ToString(c.scenario)));
        // Posts and dialogs are cleared for each case, while the opened screens keep a running
        // count, so that one is compared with its value before the post.
        service.posted.clear();
        dialogs.clear();
        const int opened = service.screensOpened;
        // The score is far above what 32 bits can hold, so a narrowing anywhere on the way would
        // change it.
        Post(c.scenario, 1234567890123);
        if (c.board) {
            EXPECT_EQ(
                service.posted,
                (std::vector<std::pair<std::string, std::int64_t>>{{*c.board, 1234567890123}}));
            EXPECT_EQ(service.screensOpened, opened + 1);  // the board opens on success
            EXPECT_TRUE(dialogs.empty());
        } else {
            EXPECT_TRUE(service.posted.empty());
            EXPECT_EQ(dialogs, (std::vector<Dialog>{{"Leaderboard Error", c.refusal}}));
        }
    }
}

TEST_F(SocialManagerTest, ARefusedPostIsLoggedAndToldAndOpensNoBoard) {
    service.active = true;
    (void)Authenticate();
    RunFor(0.1);
    // Switched off only after the sign-in, so that the post itself is what fails.
    service.postWorks = false;
    Post(GameScenario::RealisticFreeplay, 5);
    EXPECT_EQ(service.screensOpened, 0);
    EXPECT_EQ(dialogs, (std::vector<Dialog>{{"Leaderboard Error",
                                             "Possibly disconnected from social platform or timed "
                                             "out from a slow connection."}}));
    // The log line is the dialog's title and its message, joined by a space.
    EXPECT_TRUE(capture.Contains(
        "Leaderboard Error Possibly disconnected from social platform or timed out from a slow "
        "connection."));
}

TEST(SocialManagerSettingsTest, TheLeaderboardIdentifiersAreSettings) {
    testing::TempDir dir;
    platform::Log log;
    log.SetEchoToStderr(false);
    platform::Preferences settings(dir.Path() / "preferences.json", log);
    // The folder is new and holds no stored settings, so both identifiers fall back to their
    // defaults.
    auto ids = SocialManager::ReadLeaderboardIds(settings);
    EXPECT_EQ(ids.realistic, SocialManager::kRealisticDefault);
    EXPECT_EQ(ids.globalWarming, SocialManager::kGlobalWarmingDefault);
    // Only one of the two is stored, which shows that each falls back on its own. The identifiers
    // are read again afterwards because the earlier copy does not follow the settings.
    settings.SetString(SocialManager::kRealisticSetting, "season-2");
    ids = SocialManager::ReadLeaderboardIds(settings);
    EXPECT_EQ(ids.realistic, "season-2");
    EXPECT_EQ(ids.globalWarming, SocialManager::kGlobalWarmingDefault);
}

}  // namespace
}  // namespace galewright::services
