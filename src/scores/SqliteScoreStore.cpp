/*
 * Keeps players, their posted scores and the best score of a player on a board in one SQLite file.
 * Opening it sets up the connection and brings the schema up to date; after that each public call
 * takes the mutex, runs its statements and turns the rows into records. Posting a score is one
 * transaction that inserts the submission, raises the best row and stores the rank reached, so
 * other connections see all of it or nothing. A statement that cannot be prepared or stepped
 * throws StoreUnavailable, while a row that is not there comes back as an empty optional.
 */
#include "scores/SqliteScoreStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/SqliteStatements.h"
#include "scores/BoardRanks.h"
#include "scores/PlayerToken.h"
#include "scores/ScoreQueries.h"

namespace galewright::scores {

namespace {

namespace sqlite = platform::sqlite;

// How long a statement waits for another process holding the file.
constexpr int kBusyTimeoutMs = 10000;

// Each step brings the schema from its index to the next version, in the
// transaction that sets the version. Steps already shipped never change.
constexpr std::array<const char*, SqliteScoreStore::kSchemaVersion> kMigrations = {
    R"sql(
CREATE TABLE players (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  token_hash TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL
);
CREATE TABLE submissions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  public_id TEXT NOT NULL UNIQUE,
  player_id INTEGER NOT NULL REFERENCES players(id),
  idempotency_key TEXT NOT NULL,
  board TEXT NOT NULL,
  score INTEGER NOT NULL,
  posted_at INTEGER NOT NULL,
  replay_sha256 TEXT NOT NULL,
  ticks INTEGER NOT NULL,
  rank_at_post INTEGER NOT NULL,
  UNIQUE (player_id, idempotency_key)
);
CREATE TABLE best (
  board TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  posted_at INTEGER NOT NULL,
  submission_id INTEGER NOT NULL REFERENCES submissions(id),
  PRIMARY KEY (board, player_id)
);
CREATE INDEX best_order ON best (board, score DESC, posted_at, submission_id);
)sql",
};

// One prepared statement of a fixed text, with its values bound in order; a
// failure throws, so a store call never goes on with half its rows.
class Statement {
  public:
    template <typename... Values>
    Statement(sqlite3* db, const char* sql, const Values&... values)
        : _db(db), _statement(sqlite::Prepare(db, sql)) {
        if (!_statement) Throw("prepare");
        // SQLite numbers parameters from 1, and the comma fold binds strictly from left to right,
        // so the arguments must stand in the order of the placeholders in the text.
        int index = 0;
        (Bind(++index, values), ...);
    }

    // True while a row is there to read.
    bool Step() {
        const int rc = sqlite3_step(_statement.get());
        if (rc == SQLITE_ROW) return true;
        // Anything but a row or the end is an error, including a lock that another process still
        // holds when the busy timeout runs out.
        if (rc != SQLITE_DONE) Throw("step");
        return false;
    }
    // Columns count from 0, unlike parameters, and hold values only after a Step that returned
    // true. An SQL NULL reads as 0.
    [[nodiscard]] std::int64_t Int(int column) const {
        return sqlite3_column_int64(_statement.get(), column);
    }
    [[nodiscard]] std::string Text(int column) const {
        return sqlite::ColumnText(_statement.get(), column);
    }

  private:
    void Bind(int index, std::string_view text) { sqlite::BindText(_statement.get(), index, text); }
    void Bind(int index, const std::string& text) { Bind(index, std::string_view(text)); }
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(_statement.get(), index, value); }
    void Bind(int index, int value) { sqlite3_bind_int64(_statement.get(), index, value); }
    // The message is that of the connection's latest failed call, so this has to run before
    // anything else uses the connection.
    [[noreturn]] void Throw(const char* what) const {
        throw StoreUnavailable(std::string("SQLite ") + what + ": " + sqlite3_errmsg(_db));
    }

    sqlite3* _db;
    sqlite::Statement _statement;
};

// Runs one or more statements and stops at the first that fails; those before it stay in effect
// unless a surrounding Transaction rolls them back.
void Exec(sqlite3* db, const char* script) {
    char* error = nullptr;
    if (sqlite3_exec(db, script, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the text, so it is copied before it is freed and thrown.
        std::string message = error != nullptr ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StoreUnavailable("SQLite: " + message);
    }
}

// A transaction that rolls back unless committed: a failure or an exception
// half-way leaves nothing behind.
class Transaction {
  public:
    // IMMEDIATE takes the write lock at once. A plain BEGIN that read first could fail on its
    // first write because another process had written in between.
    explicit Transaction(sqlite3* db) : _db(db) { Exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (_db != nullptr) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        Exec(_db, "COMMIT");
        // Cleared only after COMMIT has succeeded; if that throws, the destructor still rolls
        // back.
        _db = nullptr;
    }

  private:
    sqlite3* _db;
};

// The four columns must come in the order the entry takes its values, so the queries behind
// PageLocked and BestOf have to agree on them.
platform::LeaderboardEntry EntryOf(const Statement& row) {
    return {static_cast<int>(row.Int(0)), row.Text(1), row.Int(2), row.Int(3)};
}

}  // namespace

void SqliteScoreStore::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

SqliteScoreStore::SqliteScoreStore(const std::filesystem::path& file, MidSubmission midSubmission)
    : _midSubmission(std::move(midSubmission)) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    // SQLite can return a handle even when opening fails. Owning it before the check closes it on
    // the throw, yet keeps it open while the error text is read.
    _db.reset(raw);
    if (rc != SQLITE_OK) {
        throw StoreUnavailable("cannot open " + file.string() + ": " +
                               (raw != nullptr ? sqlite3_errmsg(raw) : "out of memory"));
    }
    sqlite3_busy_timeout(_db.get(), kBusyTimeoutMs);
    // This holds per connection, not in the file, and is ignored inside a transaction, so it has
    // to come before Migrate.
    Exec(_db.get(), "PRAGMA foreign_keys = ON");
    Exec(_db.get(), "PRAGMA journal_mode = WAL");
    // In WAL mode this saves a sync at each commit: a power cut may lose the latest commits but
    // does not corrupt the file.
    Exec(_db.get(), "PRAGMA synchronous = NORMAL");
    Migrate();
}

SqliteScoreStore::~SqliteScoreStore() = default;

// The checks and the upgrade share one write transaction. If two processes open a new file
// together, the second waits, then finds version 1 and runs no step.
void SqliteScoreStore::Migrate() {
    Transaction transaction(_db.get());
    Statement version(_db.get(), "PRAGMA user_version");
    version.Step();
    const std::int64_t current = version.Int(0);
    Statement application(_db.get(), "PRAGMA application_id");
    application.Step();
    const std::int64_t owner = application.Int(0);
    Statement tables(_db.get(), "SELECT COUNT(*) FROM sqlite_master");
    tables.Step();
    // A new file has id 0 and no tables, and is taken over. Id 0 with tables, or a different id,
    // belongs to another program.
    if (owner != kApplicationId && (owner != 0 || tables.Int(0) != 0)) {
        throw StoreTooNew("the file is not a score server's store (another program's database)");
    }
    if (current > kSchemaVersion) {
        throw StoreTooNew("the store has schema version " + std::to_string(current) +
                          ", newer than this server's " + std::to_string(kSchemaVersion));
    }
    // Step i leads from version i to i + 1: a new file at 0 runs kMigrations[0], a file already at
    // 1 runs nothing.
    for (auto step = static_cast<std::size_t>(current); step < kMigrations.size(); ++step) {
        Exec(_db.get(), kMigrations[step]);
    }
    // PRAGMAs take no parameters; both values are constants of this file.
    Exec(_db.get(), ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    // The version is stored in the database itself, so a rollback undoes it together with the
    // tables.
    Exec(_db.get(), ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    transaction.Commit();
}

std::optional<PlayerRecord> SqliteScoreStore::AddPlayer(std::string_view name,
                                                        std::string_view tokenHash,
                                                        std::int64_t createdAt) {
    const std::lock_guard lock(_mutex);
    Statement insert(_db.get(), sql::kInsertPlayer, name, NameKey(name), tokenHash, createdAt);
    // No row back means that no player was added; otherwise the insert itself returns the new id,
    // without a second query.
    if (!insert.Step()) return std::nullopt;
    return PlayerRecord{insert.Int(0), std::string(name)};
}

std::optional<PlayerRecord> SqliteScoreStore::PlayerByTokenHash(std::string_view tokenHash) {
    const std::lock_guard lock(_mutex);
    Statement find(_db.get(), sql::kPlayerByToken, tokenHash);
    if (!find.Step() || !PlayerToken::SameHash(find.Text(2), tokenHash)) return std::nullopt;
    return PlayerRecord{find.Int(0), find.Text(1)};
}

std::optional<StoredScore> SqliteScoreStore::FindSubmission(std::int64_t playerId,
                                                            std::string_view idempotencyKey) {
    const std::lock_guard lock(_mutex);
    Statement find(_db.get(), sql::kFindSubmission, playerId, idempotencyKey);
    if (!find.Step()) return std::nullopt;
    // The closing true marks a score that was stored before; AddScore ends with false for a new
    // one.
    return StoredScore{find.Text(0), find.Int(1), find.Int(2), find.Text(3), true};
}

StoredScore SqliteScoreStore::AddScore(const NewScore& score) {
    const std::lock_guard lock(_mutex);
    Transaction transaction(_db.get());
    // Every statement is finished (destroyed) before the commit.
    std::optional<std::int64_t> row;
    {
        Statement insert(_db.get(), sql::kInsertSubmission, score.submissionId, score.playerId,
                         score.idempotencyKey, score.board, score.score, score.postedAt,
                         score.replayHash, score.ticks);
        if (insert.Step()) row = insert.Int(0);
    }
    // The player has used this key before, so the first answer is repeated: if 300 was stored and
    // the retry says 500, the caller gets 300 and its old rank. Leaving without a commit rolls
    // back, and nothing was added.
    if (!row) {
        Statement find(_db.get(), sql::kFindSubmission, score.playerId, score.idempotencyKey);
        if (!find.Step()) throw StoreUnavailable("a submission's key is taken but not found");
        return StoredScore{find.Text(0), find.Int(1), find.Int(2), find.Text(3), true};
    }
    // Runs with the transaction open and the mutex held: a throw from here discards the
    // submission, and a call back into this store would deadlock.
    if (_midSubmission) _midSubmission();
    Statement(_db.get(), sql::kRaiseBest, score.board, score.playerId, score.score, score.postedAt,
              *row)
        .Step();
    std::int64_t at = 0;
    {
        // Ranks the score just posted, which need not be the player's best. It is read after the
        // best row is updated and under the same write lock, so no other writer can shift it.
        Statement rank(_db.get(), sql::kRankOfScore, score.board, score.score, score.playerId);
        rank.Step();
        at = rank.Int(0);
    }
    Statement(_db.get(), sql::kSetRank, at, *row).Step();
    transaction.Commit();
    return StoredScore{score.board, score.score, at, score.submissionId, false};
}

// The caller must hold _mutex, which is not recursive; that is why Around calls this and not Page.
BoardPage SqliteScoreStore::PageLocked(std::string_view board, std::int64_t offset, int count) {
    BoardPage page;
    Statement total(_db.get(), sql::kBoardTotal, board);
    total.Step();
    page.total = total.Int(0);
    {
        Statement rows(_db.get(), sql::kPage, board, count, offset);
        while (rows.Step()) page.entries.push_back(EntryOf(rows));
    }
    // An offset past the end still reports the board's total, and there is no first entry to rank.
    if (page.entries.empty()) return page;
    // The rank is looked up by score and not taken from the offset, because a tie may have begun
    // on an earlier page.
    Statement first(_db.get(), sql::kRankOnBoard, board, page.entries.front().score);
    first.Step();
    RankEntries(page.entries, offset, first.Int(0));
    return page;
}

BoardPage SqliteScoreStore::Page(std::string_view board, std::int64_t offset, int count) {
    const std::lock_guard lock(_mutex);
    return PageLocked(board, offset, count);
}

std::optional<BoardPage> SqliteScoreStore::Around(std::string_view board, std::string_view name,
                                                  int radius) {
    const std::lock_guard lock(_mutex);
    Statement best(_db.get(), sql::kBestByName, board, NameKey(name));
    if (!best.Step()) return std::nullopt;
    Statement ahead(_db.get(), sql::kEntriesAhead, board, best.Int(0), best.Int(1), best.Int(2));
    ahead.Step();
    const std::int64_t at = ahead.Int(0);
    // The window is cut at the top of the board only. With 10 entries ahead and radius 3 it starts
    // at 7 and takes 7 rows; with 2 ahead and radius 5 it starts at 0 and takes 8, still five
    // below the player.
    const std::int64_t from = std::max<std::int64_t>(0, at - radius);
    return PageLocked(board, from, static_cast<int>(at - from + radius + 1));
}

std::optional<platform::LeaderboardEntry> SqliteScoreStore::BestOf(std::string_view board,
                                                                   std::int64_t playerId) {
    const std::lock_guard lock(_mutex);
    Statement best(_db.get(), sql::kBestOf, board, playerId);
    if (!best.Step()) return std::nullopt;
    return EntryOf(best);
}

std::int64_t SqliteScoreStore::SubmissionCount() {
    const std::lock_guard lock(_mutex);
    Statement count(_db.get(), sql::kSubmissionCount);
    count.Step();
    return count.Int(0);
}

}  // namespace galewright::scores
