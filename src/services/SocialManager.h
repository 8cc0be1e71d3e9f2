#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameScenario.h"
#include "platform/Result.h"
#include "platform/Subscription.h"

namespace galewright::platform {
class IGamesService;
class Preferences;
class RoutineRunner;
class SignalBus;
}  // namespace galewright::platform

namespace galewright::signals {
struct SocialNewScoreSignal;
}

namespace galewright::services {

class IFeatureLogger;

// Signs the player in to the games service at start-up, posts free-play
// scores to one leaderboard per scenario family and opens the leaderboard
// screen. Lives for the whole run; everything happens on the main thread,
// and its waits check the service once per rendered frame.
class SocialManager {
  public:
    // Tells the player of a failure (severity as the title, message).
    using Notify = std::function<void(std::string_view severity, std::string_view message)>;
    // Receives the end of a sign-in wait: success, or why it gave up.
    using Done = std::function<void(platform::Result<void> signedIn)>;

    // The two leaderboards' identifiers on the games service.
    struct LeaderboardIds {
        std::string realistic;
        std::string globalWarming;
    };
    // Settings holding the identifiers, and their values when unset.
    static constexpr std::string_view kRealisticSetting = "leaderboard_realistic_scenario";
    static constexpr std::string_view kGlobalWarmingSetting = "leaderboard_global_warming_scenario";
    static constexpr std::string_view kRealisticDefault = "realistic_freeplay";
    static constexpr std::string_view kGlobalWarmingDefault = "global_warming_freeplay";
    // The identifiers as the settings give them.
    [[nodiscard]] static LeaderboardIds ReadLeaderboardIds(const platform::Preferences& settings);

    // How long the service may take to become active.
    static constexpr double kActivationTimeoutSeconds = 30.0;

    // The texts the player sees.
    static constexpr const char* kErrorSeverity = "Error";
    static constexpr const char* kLeaderboardErrorSeverity = "Leaderboard Error";
    static constexpr const char* kNotLoggedInText =
        "Not logged into social platform.  Unable to post score.";
    static constexpr const char* kNoLeaderboardText = "no valid leaderboard found for ";
    static constexpr const char* kPostFailedText =
        "Possibly disconnected from social platform or timed out from a slow connection.";

    // Subscribes to the leaderboard and new-score signals. `frames` runs the
    // waits once per rendered frame; every reference must outlive this.
    SocialManager(IFeatureLogger& logger, platform::SignalBus& signalBus, Notify notify,
                  platform::IGamesService& service, platform::RoutineRunner& frames,
                  LeaderboardIds leaderboards);
    SocialManager(const SocialManager&) = delete;
    SocialManager& operator=(const SocialManager&) = delete;
    ~SocialManager();

    // Signs the player in: activates the service, waits (up to the time-out)
    // until it is active, starts the sign-in and waits until the player is
    // signed in. `done` then receives success; it receives the time-out's
    // failure when the service never became active, and is never called
    // after a failed sign-in. Once a sign-in has been tried in this run, it
    // is called at once.
    void Authenticate(Done done);
    // The sign-in's result: remembers that it was tried, tells everyone of a
    // success and the player of a failure.
    void ProcessAuthentication(bool success);
    // True while the player is signed in to the games service.
    [[nodiscard]] bool IsLoggedIn() const;
    // True once a sign-in has returned in this run, whatever its result.
    [[nodiscard]] bool TriedToLogin() const { return _triedToLogin; }
    // The games service's name for the player's texts.
    [[nodiscard]] std::string ServiceName() const;
    // The leaderboard a scenario's scores go to; empty for none.
    [[nodiscard]] std::string LeaderboardFor(core::GameScenario scenario) const;

  private:
    enum class Stage { NotStarted, Activating, SigningIn };
    struct Waiter {
        Done done;
        double waited = 0.0;
    };

    void Start();
    // One frame's check; false once nobody waits any more.
    bool Check(float deltaTime);
    void PostScore(const signals::SocialNewScoreSignal& score);
    void ShowLeaderboard();

    IFeatureLogger& _logger;
    platform::SignalBus& _signalBus;
    Notify _notify;
    platform::IGamesService& _service;
    platform::RoutineRunner& _frames;
    LeaderboardIds _leaderboards;
    bool _triedToLogin = false;
    Stage _stage = Stage::NotStarted;
    std::vector<Waiter> _waiters;
    platform::Subscription _waiting;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::services
