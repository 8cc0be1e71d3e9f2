#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GamesDatabase.h"
#include "platform/IGamesService.h"

namespace galewright::platform {

class DataFolder;
class Log;
class Preferences;

// The game service kept on this device: the signed-in player is a local
// profile (a name), and leaderboards keep every score posted, in the games
// store of the data folder. Three settings make its failures happen on
// purpose, so tests and people can try the game's failure paths: while one is
// on (non-zero), the matching operation reports failure.
//
// The first sign-in on a device asks the player for a name (through the name
// prompt the window hands in); later ones sign that profile in at once.
class LocalGamesService final : public IGamesService,
                                public IPlayerProfile,
                                public ILeaderboardReader {
  public:
    // Tells the player something about their leaderboards (title, message).
    using Notify = std::function<void(const std::string& title, const std::string& message)>;
    // Asks the player for a name and hands it to the continuation once given.
    using NamePrompt = std::function<void(std::function<void(const std::string& name)> named)>;

    // The store's file in the data folder.
    static constexpr const char* kFileName = "games.sqlite";
    // Setting: the service never becomes active.
    static constexpr std::string_view kNeverActiveSetting = "GamesServiceNeverActive";
    // Setting: every sign-in fails.
    static constexpr std::string_view kSignInFailsSetting = "GamesServiceSignInFails";
    // Setting: every posted score is refused.
    static constexpr std::string_view kPostFailsSetting = "GamesServicePostFails";
    // The profile's name until the player gives one.
    static constexpr std::string_view kDefaultPlayerName = "Player";
    // The title of the notices about the store.
    static constexpr const char* kNoticeTitle = "Leaderboards";

    // A service over the store in the data folder; the settings are read at
    // each operation, so a switch takes effect at once.
    LocalGamesService(const DataFolder& folder, const Preferences& settings, Log& log,
                      Notify notify);

    void Activate() override;
    [[nodiscard]] bool IsActive() const override { return _active; }
    void SignIn(Completion done) override;
    [[nodiscard]] bool IsAuthenticated() const override { return _playerId.has_value(); }
    [[nodiscard]] std::string UserId() const override;
    void PostScore(std::string_view leaderboardId, std::int64_t score, Completion done) override;
    void ShowLeaderboards() override;
    [[nodiscard]] std::string ServiceName() const override { return "the local leaderboards"; }

    // Sets what ShowLeaderboards opens (the leaderboard screen).
    void SetLeaderboardScreen(std::function<void()> open) { _openScreen = std::move(open); }
    // The leaderboard of the last score kept in this run; empty before one.
    [[nodiscard]] const std::string& LastPostedLeaderboard() const { return _lastPosted; }
    // Sets how the first sign-in asks for a name; without one it signs in
    // as kDefaultPlayerName.
    void SetNamePrompt(NamePrompt prompt) { _namePrompt = std::move(prompt); }
    // Names the profile, and signs that player in when someone is signed in;
    // fails for a name that is not one (CleanPlayerName) or while the service
    // is not active.
    Result<void> SetPlayerName(std::string_view name) override;
    // The profile's name; empty until one is given or the first sign-in.
    [[nodiscard]] std::string PlayerName() override;
    // The best `count` scores of a leaderboard; empty while not active.
    [[nodiscard]] std::vector<LeaderboardEntry> Top(std::string_view leaderboardId,
                                                    int count) override;
    // The signed-in player's best on a leaderboard with its rank.
    [[nodiscard]] std::optional<LeaderboardEntry> BestOf(std::string_view leaderboardId) override;

  private:
    [[nodiscard]] bool SwitchedOn(std::string_view setting) const;
    // Signs in the player of that name (made when new); false when the store refused.
    bool SignInAs(std::string_view name);
    void Report(const GamesDatabase::OpenResult& opened);

    GamesDatabase _store;
    const Preferences& _settings;
    Log& _log;
    Notify _notify;
    std::function<void()> _openScreen;
    NamePrompt _namePrompt;
    std::string _lastPosted;
    bool _active = false;
    std::optional<std::int64_t> _playerId;
};

}  // namespace galewright::platform
