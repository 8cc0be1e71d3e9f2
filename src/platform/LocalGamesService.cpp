/*
 * Runs sign-in, score posting and leaderboard reading against a store on this device. Activate has
 * to open the store first, then SignIn picks the player; posting and BestOf need both, while Top
 * needs only the open store. These two steps are held in _active and _playerId, which the other
 * methods test before they touch the store. Some settings force a step to fail, and those are
 * looked up at each call.
 */
#include "platform/LocalGamesService.h"

#include <chrono>
#include <utility>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace galewright::platform {

LocalGamesService::LocalGamesService(const DataFolder& folder, const Preferences& settings,
                                     Log& log, Notify notify)
    : _store(folder.File(kFileName)), _settings(settings), _log(log), _notify(std::move(notify)) {}

// A setting that was never written reads as 0 and so is off; any other number, even a negative
// one, switches it on.
bool LocalGamesService::SwitchedOn(std::string_view setting) const {
    return _settings.GetFloat(setting, 0.0f) != 0.0f;
}

void LocalGamesService::Activate() {
    // Only a successful opening is remembered, so a call after a failed one tries the store again.
    if (_active) return;
    if (SwitchedOn(kNeverActiveSetting)) {
        _log.Warning("games service: kept inactive by the setting " +
                     std::string(kNeverActiveSetting));
        return;
    }
    const GamesDatabase::OpenResult opened = _store.Open();
    Report(opened);
    // Asks the store instead of judging by the status, so the service can still become active
    // after an unreadable file was moved aside.
    _active = _store.IsOpen();
}

// Only tells the log and the player; it changes no state, and a normal opening passes without a
// word.
void LocalGamesService::Report(const GamesDatabase::OpenResult& opened) {
    using Status = GamesDatabase::OpenStatus;
    switch (opened.status) {
        case Status::Created:
        case Status::Opened:
            return;
        case Status::MovedAside:
            _log.Error("games store: " + opened.problem + "; moved to " + opened.movedTo.string());
            _notify(kNoticeTitle, "Your leaderboards could not be read (" + opened.problem +
                                      "), so new ones were started. The unreadable file was kept "
                                      "as " +
                                      opened.movedTo.string() + ".");
            return;
        case Status::NewerVersion:
            _log.Warning("games store: " + opened.problem + "; left as it is");
            _notify(kNoticeTitle,
                    "Your leaderboards were saved by a newer version of Galewright. "
                    "This version leaves them as they are and keeps no scores in "
                    "this game, so play the newer version to keep your scores.");
            return;
        case Status::Failed:
            _log.Error("games store: " + opened.problem);
            _notify(kNoticeTitle, "Your leaderboards cannot be opened (" + opened.problem +
                                      "), so no scores are kept in this game.");
            return;
    }
}

// Calls done before returning unless the name prompt is used; then done waits for the prompt's
// answer. An empty done is not allowed for.
void LocalGamesService::SignIn(Completion done) {
    if (SwitchedOn(kSignInFailsSetting)) {
        _log.Warning("games service: sign-in refused by the setting " +
                     std::string(kSignInFailsSetting));
        done(false);
        return;
    }
    if (!_active) {
        done(false);
        return;
    }
    // A profile kept from an earlier run signs in again without asking for a name.
    if (const std::optional<std::int64_t> player = _store.ProfilePlayer()) {
        _playerId = player;
        done(true);
        return;
    }
    if (!_namePrompt) {
        done(SignInAs(kDefaultPlayerName));
        return;
    }
    // The first sign-in on this device: the player names the profile.
    _namePrompt([this, done = std::move(done)](const std::string& name) {
        // This may run after SignIn has returned, so the service must outlive the prompt. A name
        // that CleanPlayerName refuses is not asked for again: the default name is used.
        auto cleaned = CleanPlayerName(name);
        done(SignInAs(cleaned ? cleaned.Value() : std::string(kDefaultPlayerName)));
    });
}

bool LocalGamesService::SignInAs(std::string_view name) {
    const std::optional<std::int64_t> player = _store.PlayerNamed(name);
    if (!player || !_store.SetProfilePlayer(*player)) {
        _log.Error("games service: cannot sign in: " + _store.LastError());
        return false;
    }
    // Set last, once the store has kept the profile, so a failure leaves the earlier sign-in state
    // as it was.
    _playerId = player;
    return true;
}

std::string LocalGamesService::UserId() const {
    return _playerId ? std::to_string(*_playerId) : std::string();
}

void LocalGamesService::PostScore(std::string_view leaderboardId, std::int64_t score,
                                  Completion done) {
    if (SwitchedOn(kPostFailsSetting)) {
        _log.Warning("games service: score refused by the setting " +
                     std::string(kPostFailsSetting));
        done(false);
        return;
    }
    if (!_active || !_playerId) {
        done(false);
        return;
    }
    // Wall-clock time in whole seconds, the unit LeaderboardEntry::postedAt uses.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    if (!_store.AddScore(leaderboardId, *_playerId, score, now)) {
        _log.Error("games service: " + _store.LastError());
        done(false);
        return;
    }
    // Reached only when the store kept the score, so a failed post leaves the earlier board's id
    // here.
    _lastPosted = std::string(leaderboardId);
    done(true);
}

void LocalGamesService::ShowLeaderboards() {
    if (_openScreen) _openScreen();
}

Result<void> LocalGamesService::SetPlayerName(std::string_view name) {
    // The name is checked before the store, so a player with a bad name hears about the name even
    // while the boards are closed.
    auto cleaned = CleanPlayerName(name);
    if (!cleaned) return Fail(cleaned.Error());
    if (!_active) return Fail("The leaderboards are not open.");
    const std::optional<std::int64_t> player = _store.PlayerNamed(cleaned.Value());
    if (!player || !_store.SetProfilePlayer(*player)) {
        _log.Error("games service: cannot name the player: " + _store.LastError());
        return Fail("The name could not be kept.");
    }
    // Naming the profile does not sign anyone in. If player 3 is signed in and the new name
    // belongs to id 5, later posts and BestOf use 5; with nobody signed in, the id stays empty
    // until SignIn.
    if (_playerId) _playerId = player;
    return {};
}

std::string LocalGamesService::PlayerName() {
    if (!_active) return {};
    // Read from the stored profile and not from _playerId, so the name is known before sign-in.
    const std::optional<std::int64_t> player = _store.ProfilePlayer();
    return player ? _store.PlayerName(*player) : std::string();
}

std::vector<LeaderboardEntry> LocalGamesService::Top(std::string_view leaderboardId, int count) {
    if (!_active) return {};
    return _store.Top(leaderboardId, count);
}

std::optional<LeaderboardEntry> LocalGamesService::BestOf(std::string_view leaderboardId) {
    if (!_active || !_playerId) return std::nullopt;
    return _store.BestOf(leaderboardId, *_playerId);
}

}  // namespace galewright::platform
