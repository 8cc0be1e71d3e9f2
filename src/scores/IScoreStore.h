#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IGamesService.h"

namespace galewright::scores {

// The store cannot be reached or refused a statement: the request may be
// tried again later (the server answers 503). The message names no secret.
class StoreUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The store was written by a newer server: it is left untouched.
class StoreTooNew : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A registered player.
struct PlayerRecord {
    std::int64_t id = 0;
    std::string name;
};

// A verified score on its way into the store.
struct NewScore {
    std::string board;
    std::int64_t playerId = 0;
    std::string idempotencyKey;
    std::string submissionId;
    std::int64_t score = 0;
    std::int64_t postedAt = 0;  // seconds since 1970 (UTC)
    std::string replayHash;     // SHA-256 of the replay file, hex
    std::int64_t ticks = 0;
};

// What a submission answered, kept so that a repeated one answers the same.
struct StoredScore {
    std::string board;
    std::int64_t score = 0;
    std::int64_t rank = 0;
    std::string id;
    // True when the idempotency key had been used: nothing new was stored.
    bool repeated = false;
};

// A stretch of a board, best first.
struct BoardPage {
    // Players with a score on the board.
    std::int64_t total = 0;
    std::vector<platform::LeaderboardEntry> entries;
};

// Where the server keeps players and scores. A board lists each player's best
// score once; ranks count the better scores ahead (1, 2, 2, 4) and among equal
// scores the earlier posted comes first. Every method may throw
// StoreUnavailable; every value reaches the database as a bound parameter.
class IScoreStore {
  public:
    // Called inside a submission's transaction, after its first row is
    // written and before the board changes (tests stop a server there).
    using MidSubmission = std::function<void()>;

    virtual ~IScoreStore() = default;

    // Registers a player with a cleaned name and a token's hash; none when the
    // name is taken (names are unique as NameKey folds them).
    virtual std::optional<PlayerRecord> AddPlayer(std::string_view name, std::string_view tokenHash,
                                                  std::int64_t createdAt) = 0;
    // The player whose token has this hash.
    virtual std::optional<PlayerRecord> PlayerByTokenHash(std::string_view tokenHash) = 0;
    // What an earlier submission with this key from this player answered.
    virtual std::optional<StoredScore> FindSubmission(std::int64_t playerId,
                                                      std::string_view idempotencyKey) = 0;
    // Keeps a verified score and raises the player's best on its board, in one
    // transaction; a key used before returns that submission's answer.
    virtual StoredScore AddScore(const NewScore& score) = 0;
    // `count` entries of a board from the `offset`-th (0 the best).
    virtual BoardPage Page(std::string_view board, std::int64_t offset, int count) = 0;
    // The entries around a player's (by name) best, `radius` each side; none
    // when the player has no score on the board.
    virtual std::optional<BoardPage> Around(std::string_view board, std::string_view name,
                                            int radius) = 0;
    // The player's best on a board with its rank.
    virtual std::optional<platform::LeaderboardEntry> BestOf(std::string_view board,
                                                             std::int64_t playerId) = 0;
    // Every stored submission, on all boards.
    virtual std::int64_t SubmissionCount() = 0;
};

}  // namespace galewright::scores
