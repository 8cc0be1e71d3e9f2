#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IGamesService.h"

struct sqlite3;

namespace galewright::platform {

// The local game service's store: players and every score posted, in an
// SQLite database. Several game processes may use one file at the same time
// (WAL mode, a busy time-out, one transaction per change). The schema version
// lives in PRAGMA user_version and is brought up to date step by step when the
// file is opened. A file that is damaged or belongs to another program is moved
// aside under a dated name and a fresh one made; a file of a newer schema is
// left exactly as it is and nothing is written.
class GamesDatabase {
  public:
    // The schema this version writes.
    static constexpr int kSchemaVersion = 2;
    // PRAGMA application_id of the game's files ("GWGS"), so another
    // program's database is never taken for an old one of ours.
    static constexpr std::int32_t kApplicationId = 0x47574753;
    // How long a change waits for another process's change to finish.
    static constexpr int kBusyTimeoutMs = 10000;

    enum class OpenStatus {
        Created,       // no file (or an empty one): a fresh store was made
        Opened,        // the store was read (and brought up to date)
        MovedAside,    // the file was damaged or another program's: moved aside, fresh store made
        NewerVersion,  // a newer version's file: left untouched, the store stays closed
        Failed,        // no store could be opened (see problem)
    };

    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        // What was wrong, for the player and the log (empty when nothing was).
        std::string problem;
        // Where the unusable file was moved (empty when nothing was moved).
        std::filesystem::path movedTo;
    };

    // A store kept in the given file (nothing is opened yet).
    explicit GamesDatabase(std::filesystem::path file);
    ~GamesDatabase();
    GamesDatabase(const GamesDatabase&) = delete;
    GamesDatabase& operator=(const GamesDatabase&) = delete;

    // Opens the file, creating, upgrading or replacing it; see OpenStatus.
    OpenResult Open();
    // True after an Open that left the store usable.
    [[nodiscard]] bool IsOpen() const { return _db != nullptr; }
    // The file's path.
    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    // Why the last operation failed, for the log.
    [[nodiscard]] const std::string& LastError() const { return _lastError; }

    // The id of the player with this name, made when there is none yet.
    [[nodiscard]] std::optional<std::int64_t> PlayerNamed(std::string_view name);
    // Makes the named player the profile that signs in on this device.
    [[nodiscard]] bool SetProfilePlayer(std::int64_t playerId);
    // The profile's player id, if one was chosen.
    [[nodiscard]] std::optional<std::int64_t> ProfilePlayer();
    // The player's name; empty when there is no such player.
    [[nodiscard]] std::string PlayerName(std::int64_t playerId);

    // Keeps one score; false when it could not be written.
    [[nodiscard]] bool AddScore(std::string_view leaderboardId, std::int64_t playerId,
                                std::int64_t score, std::int64_t postedAt);
    // The best `count` scores of a leaderboard, best first (equal scores in
    // the order they were posted).
    [[nodiscard]] std::vector<LeaderboardEntry> Top(std::string_view leaderboardId, int count);
    // The player's best score on a leaderboard with its rank there.
    [[nodiscard]] std::optional<LeaderboardEntry> BestOf(std::string_view leaderboardId,
                                                         std::int64_t playerId);
    // How many scores a leaderboard holds.
    [[nodiscard]] std::int64_t ScoreCount(std::string_view leaderboardId);

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    OpenResult OpenFresh(OpenResult result);
    void Fail(std::string what);

    std::filesystem::path _file;
    std::unique_ptr<sqlite3, Closer> _db;
    std::string _lastError;
};

}  // namespace galewright::platform
