#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

struct sqlite3;

namespace galewright::platform {

class Random;

// The scores waiting for the online leaderboards, kept in the games store
// (GamesDatabase's file, whose schema holds the table) so that a post
// survives a game that quits or a machine that is offline for a week. A post
// is made once per game, with its replay and an idempotency key, and ends in
// one of two ways: the server took it (sent) or refused it for good (refused,
// with the server's reason, told to the player once). Everything else (no
// network, a busy server) only moves its next try later.
//
// One thread uses a queue at a time; another process may use the same file
// through its own queue (SQLite's locking and a busy time-out).
class ScorePostQueue {
  public:
    // A post that is due to be sent.
    struct Entry {
        std::int64_t id = 0;
        std::string key;
        std::string leaderboard;
        std::vector<std::uint8_t> replay;
        // Tries made so far (each network failure or busy answer counts one).
        int attempts = 0;
    };
    // A post the server refused, as the player is told of it.
    struct Refusal {
        std::int64_t id = 0;
        std::string leaderboard;
        // The server's code ("mismatch", "not-ended", ...).
        std::string reason;
        // The server's line for a person.
        std::string message;
    };

    // The shortest and the longest wait before a post is tried again.
    static constexpr std::int64_t kFirstRetryMs = 5'000;
    static constexpr std::int64_t kLongestRetryMs = 60LL * 60 * 1000;

    // A queue over the games store in this file (nothing is opened yet).
    explicit ScorePostQueue(std::filesystem::path file);
    ~ScorePostQueue();
    ScorePostQueue(const ScorePostQueue&) = delete;
    ScorePostQueue& operator=(const ScorePostQueue&) = delete;

    // Opens the store, which GamesDatabase::Open must have brought to this
    // version's schema; fails for any other.
    Result<void> Open();
    // True after an Open that worked.
    [[nodiscard]] bool IsOpen() const { return _db != nullptr; }

    // Keeps a post, due at once; a key already kept is kept once (and true).
    [[nodiscard]] bool Add(std::string_view key, std::string_view leaderboard,
                           std::span<const std::uint8_t> replay, std::int64_t nowMs);
    // The waiting post due first, if one is due at `nowMs`.
    [[nodiscard]] std::optional<Entry> NextDue(std::int64_t nowMs);
    // When the next waiting post is due (milliseconds), if any waits.
    [[nodiscard]] std::optional<std::int64_t> NextTryAt();
    // Counts a failed try and sets when the post is tried again.
    [[nodiscard]] bool Retry(std::int64_t id, std::int64_t nextTryAtMs);
    // Makes every waiting post due at `nowMs` (the player chose another name
    // or server, so the reason for waiting may be gone).
    [[nodiscard]] bool Hurry(std::int64_t nowMs);
    // The server took the post: it ends.
    [[nodiscard]] bool MarkSent(std::int64_t id);
    // The server refused the post for good: it ends, and waits to be told.
    [[nodiscard]] bool MarkRefused(std::int64_t id, std::string_view reason,
                                   std::string_view message);
    // The refusals the player has not been told of yet, oldest first.
    [[nodiscard]] std::vector<Refusal> UntoldRefusals();
    // The player was told of the refusal.
    [[nodiscard]] bool MarkTold(std::int64_t id);
    // How many posts wait to be sent.
    [[nodiscard]] int WaitingCount();
    // How many posts this store holds in all (sent and refused included).
    [[nodiscard]] int PostCount();
    // Why the last operation failed, for the log.
    [[nodiscard]] const std::string& LastError() const { return _lastError; }

    // How long to wait after the `attempts`-th failed try: doubling from
    // kFirstRetryMs up to kLongestRetryMs, each wait drawn between half and
    // all of that so that many games do not come back at the same moment,
    // and never sooner than a Retry-After the server asked for.
    [[nodiscard]] static std::int64_t RetryDelayMs(int attempts,
                                                   std::optional<std::int64_t> retryAfterMs,
                                                   Random& random);

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    bool Fail(std::string what);

    std::filesystem::path _file;
    std::unique_ptr<sqlite3, Closer> _db;
    std::string _lastError;
};

}  // namespace galewright::platform
