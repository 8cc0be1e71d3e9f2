#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace galewright::platform {

// The platform's game service as the game sees it: signing the player in,
// posting free-play scores to leaderboards and showing them. Every completion
// is called on the main thread.
class IGamesService {
  public:
    // Receives whether an operation succeeded.
    using Completion = std::function<void(bool success)>;

    virtual ~IGamesService() = default;
    // Starts the service; IsActive tells when it is ready.
    virtual void Activate() = 0;
    // True once the service is ready for a sign-in.
    [[nodiscard]] virtual bool IsActive() const = 0;
    // Signs the local player in; `done` receives whether that worked.
    virtual void SignIn(Completion done) = 0;
    // True while the local player is signed in.
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    // The signed-in player's id; empty while nobody is signed in.
    [[nodiscard]] virtual std::string UserId() const = 0;
    // Posts a score to a leaderboard; `done` receives whether it was kept.
    virtual void PostScore(std::string_view leaderboardId, std::int64_t score, Completion done) = 0;
    // Opens the leaderboard screen.
    virtual void ShowLeaderboards() = 0;
};

// A game service that never becomes active: every sign-in and post fails.
// For headless runs and builds without a service.
class NullGamesService final : public IGamesService {
  public:
    void Activate() override {}
    [[nodiscard]] bool IsActive() const override { return false; }
    void SignIn(Completion done) override { done(false); }
    [[nodiscard]] bool IsAuthenticated() const override { return false; }
    [[nodiscard]] std::string UserId() const override { return {}; }
    void PostScore(std::string_view /*leaderboardId*/, std::int64_t /*score*/,
                   Completion done) override {
        done(false);
    }
    void ShowLeaderboards() override {}
};

}  // namespace galewright::platform
