#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace galewright::platform {

// One row of a leaderboard as the leaderboard screen shows it.
struct LeaderboardEntry {
    // 1 for the best score. Equal scores share a rank and the next score's
    // rank counts every score ahead of it (1, 2, 2, 4): a rank then always
    // says how many scores beat it, the same number in the top list and in a
    // player's own best, and a tie never pushes anyone else up.
    int rank = 0;
    std::string name;
    std::int64_t score = 0;
    // When the score was posted, in seconds since 1970 (UTC).
    std::int64_t postedAt = 0;
};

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
    // The service as the player's texts name it ("the local leaderboards").
    [[nodiscard]] virtual std::string ServiceName() const = 0;
};

// The signed-in player's profile as the player sees it: a name on every score.
class IPlayerProfile {
  public:
    // The most letters a player's name has.
    static constexpr std::size_t kMaxNameLetters = 20;

    virtual ~IPlayerProfile() = default;
    // The profile's name; empty until one is given.
    [[nodiscard]] virtual std::string PlayerName() = 0;
    // Renames the profile (and names it the first time); fails with a line
    // for the player when the name is not one (see CleanPlayerName).
    virtual Result<void> SetPlayerName(std::string_view name) = 0;
};

// The name a player typed, as it is kept: spaces around it dropped, runs of
// spaces inside made one. Fails, saying why, for a name with no letter, one
// of more than IPlayerProfile::kMaxNameLetters letters, control characters
// or bytes that are not UTF-8.
Result<std::string> CleanPlayerName(std::string_view typed);

// Where the boards the leaderboard screen shows come from right now.
struct LeaderboardSource {
    enum class State {
        Local,       // the boards kept on this device (no score server set)
        Connecting,  // a score server is set and has not answered yet
        Online,      // the score server's boards
        Offline,     // the score server cannot be reached: this device's boards
    };
    State state = State::Local;
    // Scores kept on this device that wait to be sent to the score server.
    int waiting = 0;
};

// What the leaderboard screen reads: the best scores and the player's own.
// Every call is quick: a reader over the network answers from what it last
// read and reads again on Fetch.
class ILeaderboardReader {
  public:
    virtual ~ILeaderboardReader() = default;
    // The best `count` scores of a leaderboard, best first.
    [[nodiscard]] virtual std::vector<LeaderboardEntry> Top(std::string_view leaderboardId,
                                                            int count) = 0;
    // The signed-in player's best on a leaderboard with its rank, if any.
    [[nodiscard]] virtual std::optional<LeaderboardEntry> BestOf(
        std::string_view leaderboardId) = 0;
    // The rows just above and below the player's best, it among them, best
    // first; empty where the reader does not know them.
    [[nodiscard]] virtual std::vector<LeaderboardEntry> Around(std::string_view /*leaderboardId*/) {
        return {};
    }
    // Where the boards come from now, for the screen's line about it.
    [[nodiscard]] virtual LeaderboardSource Source() const { return {}; }
    // Asks for a fresh read of a board; the changed-handler hears when it came.
    virtual void Fetch(std::string_view /*leaderboardId*/) {}
    // Sets what is called (on the main thread) when fetched boards arrive;
    // an empty one stops the calls.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink the readers that keep it move
    virtual void OnBoardsChanged(std::function<void()> /*changed*/) {}
};

// The online leaderboards' server as the settings show and change it.
class IScoreServerSetting {
  public:
    virtual ~IScoreServerSetting() = default;
    // The address as the player typed it; empty while the service is off.
    [[nodiscard]] virtual std::string ServerAddress() const = 0;
    // Keeps a new address (empty turns the online boards off); fails with a
    // line for the player for one that cannot be used.
    virtual Result<void> SetServerAddress(std::string_view typed) = 0;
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
    [[nodiscard]] std::string ServiceName() const override { return "no games service"; }
};

}  // namespace galewright::platform
