/*
 * Connects the game to the platform's games service: one sign-in per run, the leaderboard screen
 * and score posting. Authenticate queues callers and starts a per-frame check, which waits for the
 * service to become active, signs in and then answers the queue. Scores and leaderboard requests
 * arrive as signals on the bus, and results go out as signals, notices and log lines.
 */
#include "services/SocialManager.h"

#include <fmt/format.h>

#include "core/signals/SocialSignals.h"
#include "platform/IGamesService.h"
#include "platform/Preferences.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "services/IFeatureLogger.h"

namespace galewright::services {

SocialManager::LeaderboardIds SocialManager::ReadLeaderboardIds(
    const platform::Preferences& settings) {
    return {settings.GetString(kRealisticSetting, kRealisticDefault),
            settings.GetString(kGlobalWarmingSetting, kGlobalWarmingDefault)};
}

SocialManager::SocialManager(IFeatureLogger& logger, platform::SignalBus& signalBus, Notify notify,
                             platform::IGamesService& service, platform::RoutineRunner& frames,
                             LeaderboardIds leaderboards)
    : _logger(logger),
      _signalBus(signalBus),
      _notify(std::move(notify)),
      _service(service),
      _frames(frames),
      _leaderboards(std::move(leaderboards)) {
    _subscriptions.Add(
        signalBus.Subscribe<signals::SocialShowLeaderboardSignal>([this] { ShowLeaderboard(); }));
    _subscriptions.Add(signalBus.Subscribe<signals::SocialNewScoreSignal>(
        [this](const signals::SocialNewScoreSignal& score) { PostScore(score); }));
}

SocialManager::~SocialManager() = default;

bool SocialManager::IsLoggedIn() const {
    return _service.IsAuthenticated();
}

std::string SocialManager::ServiceName() const {
    return _service.ServiceName();
}

void SocialManager::Authenticate(Done done) {
    // Set by a failed sign-in as well, so an empty result here means only that the attempt was
    // made. Use IsLoggedIn to learn whether the player is signed in.
    if (_triedToLogin) {
        done({});
        return;
    }
    _waiters.push_back({std::move(done)});
    // Later callers join the check already running; a second start would activate the service
    // again.
    if (_stage == Stage::NotStarted) Start();
}

void SocialManager::Start() {
    _stage = Stage::Activating;
    _logger.Trace("Activating " + _service.ServiceName());
    _service.Activate();
    _waiting = _frames.Start([this](float deltaTime) { return Check(deltaTime); });
}

// Runs once a frame; returning true keeps the check going and false ends it.
bool SocialManager::Check(float deltaTime) {
    if (_stage == Stage::Activating) {
        if (_service.IsActive()) {
            // The stage moves on before SignIn is called, so later frames skip this block and
            // sign-in is requested once.
            _stage = Stage::SigningIn;
            _logger.Trace(fmt::format("Social Platform Active={}", _service.IsActive()));
            _logger.Trace("Social Attempt at Authentication");
            _service.SignIn([this](bool success) { ProcessAuthentication(success); });
        } else {
            // Each start-up waits its own time; the slowest to have asked
            // gives up last.
            std::vector<Done> timedOut;
            // Time is counted per caller: one that asked 2 seconds after another also gives up 2
            // seconds later. Expired callbacks are collected first and called after the sweep,
            // since one that calls Authenticate would change the list while it is being walked.
            std::erase_if(_waiters, [&](Waiter& waiter) {
                waiter.waited += static_cast<double>(deltaTime);
                if (waiter.waited < kActivationTimeoutSeconds) return false;
                timedOut.push_back(std::move(waiter.done));
                return true;
            });
            // With nobody left waiting the check ends, and going back to NotStarted lets a later
            // Authenticate activate the service afresh.
            if (_waiters.empty()) _stage = Stage::NotStarted;
            for (Done& done : timedOut) {
                done(
                    platform::Fail(fmt::format("{} did not become active within {:g} seconds",
                                               _service.ServiceName(), kActivationTimeoutSeconds)));
            }
            return _stage == Stage::Activating;
        }
    }
    if (!_service.IsAuthenticated()) return true;  // after a failed sign-in, for ever
    // Taken out of the member before the calls, so a callback that reaches Authenticate cannot
    // alter the list being walked.
    std::vector<Waiter> signedIn = std::move(_waiters);
    _waiters.clear();
    for (Waiter& waiter : signedIn) waiter.done({});
    return false;
}

void SocialManager::ProcessAuthentication(bool success) {
    // Set before the signal and the notice, so a handler that calls Authenticate is answered at
    // once rather than queued.
    _triedToLogin = true;
    if (success) {
        _logger.Trace("Authentication success userId=" + _service.UserId());
        _signalBus.Fire(signals::SocialLoggedInSignal{});
    } else {
        _logger.Error("Authentication error");
        _notify(kErrorSeverity, "Failed to login to " + _service.ServiceName());
    }
}

void SocialManager::ShowLeaderboard() {
    // Ignored without a notice while signed out, unlike a score, which tells the player.
    if (IsLoggedIn()) _service.ShowLeaderboards();
}

std::string SocialManager::LeaderboardFor(core::GameScenario scenario) const {
    switch (scenario) {
        case core::GameScenario::RealisticFreeplay:
            return _leaderboards.realistic;
        case core::GameScenario::GlobalWarmingFreeplay:
            return _leaderboards.globalWarming;
        case core::GameScenario::Realistic:
        case core::GameScenario::GlobalWarming:
            break;
    }
    // An empty id means the scenario has no leaderboard; PostScore tests for it and shows a notice
    // instead of posting.
    return {};
}

void SocialManager::PostScore(const signals::SocialNewScoreSignal& score) {
    if (!IsLoggedIn()) {
        _notify(kErrorSeverity, kNotLoggedInText);
        return;
    }
    const std::string leaderboard = LeaderboardFor(score.Scenario);
    if (leaderboard.empty()) {
        _notify(kLeaderboardErrorSeverity,
                std::string(kNoLeaderboardText) + std::string(core::ToString(score.Scenario)));
        return;
    }
    _service.PostScore(leaderboard, score.Score, [this](bool posted) {
        if (posted) {
            // Comes back through this class's own subscription to ShowLeaderboard, so a posted
            // score opens the leaderboards by the same path as the menu button.
            _signalBus.Fire(signals::SocialShowLeaderboardSignal{});
            return;
        }
        _logger.Error(std::string("Leaderboard Error ") + kPostFailedText);
        _notify(kLeaderboardErrorSeverity, kPostFailedText);
    });
}

}  // namespace galewright::services
