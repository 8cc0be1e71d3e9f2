/*
 * Stores score posts in a SQLite table so that they outlast the running game. NextDue hands out
 * the waiting post that is due first without marking it, and the caller settles it with Retry,
 * MarkSent or MarkRefused; until then the same post can be handed out again. Refused posts stay
 * listed by UntoldRefusals until MarkTold. Open must succeed first, since the other queue
 * operations fail or come back empty without a connection.
 */
#include "platform/ScorePostQueue.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "platform/GamesDatabase.h"
#include "platform/Random.h"
#include "platform/SqliteStatements.h"

namespace galewright::platform {

namespace {

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::Prepare;
using sqlite::Statement;

}  // namespace

// This form of close puts off the real closing until the last prepared statement is finalized, and
// it accepts null.
void ScorePostQueue::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

ScorePostQueue::ScorePostQueue(std::filesystem::path file) : _file(std::move(file)) {}

ScorePostQueue::~ScorePostQueue() = default;

// Returns false so that callers can report and leave in one statement. SQLite's message describes
// the most recent call on the connection, so this must run before another call replaces it.
bool ScorePostQueue::Fail(std::string what) {
    _lastError = _db ? std::move(what) + ": " + sqlite3_errmsg(_db.get()) : std::move(what);
    return false;
}

Result<void> ScorePostQueue::Open() {
    // Dropping the old connection first means a failed Open leaves the queue closed rather than on
    // the previous file.
    _db.reset();
    sqlite3* raw = nullptr;
    // Without the create flag, a missing file is an error instead of a new, empty database.
    const int rc = sqlite3_open_v2(_file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite usually hands back a connection even when opening fails, so it is owned before the
    // result code is looked at.
    std::unique_ptr<sqlite3, Closer> db(raw);
    // The qualified name is needed because plain Fail means the member function here, which
    // returns bool.
    if (rc != SQLITE_OK) return platform::Fail("cannot open " + _file.filename().string());
    sqlite3_busy_timeout(db.get(), GamesDatabase::kBusyTimeoutMs);
    // Makes SQLite sync to disk at its critical moments, so a post reported as kept should survive
    // a power cut.
    sqlite3_exec(db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    const Statement version = Prepare(db.get(), "PRAGMA user_version");
    const Statement application = Prepare(db.get(), "PRAGMA application_id");
    if (!version || !application || sqlite3_step(version.get()) != SQLITE_ROW ||
        sqlite3_step(application.get()) != SQLITE_ROW) {
        return platform::Fail(_file.filename().string() + " cannot be read (" +
                              sqlite3_errmsg(db.get()) + ")");
    }
    // Another version's table may hold other columns: only this schema is written.
    if (sqlite3_column_int(application.get(), 0) != GamesDatabase::kApplicationId ||
        sqlite3_column_int(version.get(), 0) != GamesDatabase::kSchemaVersion) {
        return platform::Fail(_file.filename().string() + " is not this version's games store");
    }
    // The connection becomes the queue's own after every check has passed, so an open queue always
    // has the expected schema.
    _db = std::move(db);
    return {};
}

// The fourth parameter fills both times, so a new post is due at once. A key that is already
// stored changes nothing and still returns true, which lets a caller add the same game twice
// without making a second post.
bool ScorePostQueue::Add(std::string_view key, std::string_view leaderboard,
                         std::span<const std::uint8_t> replay, std::int64_t nowMs) {
    if (!_db) return Fail("the post queue is not open");
    const Statement statement =
        Prepare(_db.get(),
                "INSERT INTO score_posts (idempotency_key, leaderboard, replay, kept_at, "
                "next_try_at) VALUES (?1, ?2, ?3, ?4, ?4) "
                "ON CONFLICT (idempotency_key) DO NOTHING");
    if (!statement) return Fail("cannot prepare keeping a post");
    BindText(statement.get(), 1, key);
    BindText(statement.get(), 2, leaderboard);
    // A null pointer would bind NULL instead of an empty blob, so an empty replay passes a
    // non-null one. SQLite takes its own copy, so the caller's buffer need not outlive the call.
    sqlite3_bind_blob64(statement.get(), 3,
                        replay.empty() ? "" : static_cast<const void*>(replay.data()),
                        replay.size(), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement.get(), 4, nowMs);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return Fail("cannot keep a post");
    return true;
}

// An empty answer can mean that nothing is due or that reading failed. Posts due at the same
// moment come out in id order.
std::optional<ScorePostQueue::Entry> ScorePostQueue::NextDue(std::int64_t nowMs) {
    if (!_db) {
        Fail("the post queue is not open");
        return std::nullopt;
    }
    const Statement statement =
        Prepare(_db.get(),
                "SELECT id, idempotency_key, leaderboard, replay, attempts FROM score_posts "
                "WHERE state = 'waiting' AND next_try_at <= ?1 ORDER BY next_try_at, id LIMIT 1");
    if (!statement) {
        Fail("cannot prepare reading the post queue");
        return std::nullopt;
    }
    sqlite3_bind_int64(statement.get(), 1, nowMs);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    Entry entry;
    entry.id = sqlite3_column_int64(statement.get(), 0);
    entry.key = ColumnText(statement.get(), 1);
    entry.leaderboard = ColumnText(statement.get(), 2);
    const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement.get(), 3));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 3));
    // SQLite returns null for an empty blob, which leaves the replay empty. The bytes belong to
    // the statement and are gone once it is finalized, so they are copied.
    if (bytes != nullptr) entry.replay.assign(bytes, bytes + size);
    entry.attempts = sqlite3_column_int(statement.get(), 4);
    return entry;
}

std::optional<std::int64_t> ScorePostQueue::NextTryAt() {
    if (!_db) return std::nullopt;
    const Statement statement =
        Prepare(_db.get(), "SELECT min(next_try_at) FROM score_posts WHERE state = 'waiting'");
    // An aggregate without GROUP BY gives a row even when no post is waiting, and its minimum is
    // then NULL. Without the type test that would read as time 0.
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW ||
        sqlite3_column_type(statement.get(), 0) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

// The state condition keeps a post that was already sent or refused from being changed. When no
// row matches, the call still returns true.
bool ScorePostQueue::Retry(std::int64_t id, std::int64_t nextTryAtMs) {
    if (!_db) return Fail("the post queue is not open");
    const Statement statement = Prepare(_db.get(),
                                        "UPDATE score_posts SET attempts = attempts + 1, "
                                        "next_try_at = ?2 WHERE id = ?1 AND state = 'waiting'");
    if (!statement) return Fail("cannot prepare putting a post off");
    sqlite3_bind_int64(statement.get(), 1, id);
    sqlite3_bind_int64(statement.get(), 2, nextTryAtMs);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return Fail("cannot put a post off");
    return true;
}

// Posts already due keep their times and so their order. With nowMs 1000, a post set for 5000
// moves to 1000 and one set for 400 stays.
bool ScorePostQueue::Hurry(std::int64_t nowMs) {
    if (!_db) return Fail("the post queue is not open");
    const Statement statement = Prepare(
        _db.get(),
        "UPDATE score_posts SET next_try_at = ?1 WHERE state = 'waiting' AND next_try_at > ?1");
    if (!statement) return Fail("cannot prepare hurrying the posts");
    sqlite3_bind_int64(statement.get(), 1, nowMs);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return Fail("cannot hurry the posts");
    return true;
}

// The row stays, so its key still makes Add ignore the same game later.
bool ScorePostQueue::MarkSent(std::int64_t id) {
    if (!_db) return Fail("the post queue is not open");
    // The replay is no longer needed once the server holds the game.
    const Statement statement =
        Prepare(_db.get(),
                "UPDATE score_posts SET state = 'sent', attempts = attempts + 1, replay = x'' "
                "WHERE id = ?1");
    if (!statement) return Fail("cannot prepare ending a post");
    sqlite3_bind_int64(statement.get(), 1, id);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return Fail("cannot end a post");
    return true;
}

// Clearing the told mark puts the post on the UntoldRefusals list. Unlike MarkSent, this leaves
// the replay in the row.
bool ScorePostQueue::MarkRefused(std::int64_t id, std::string_view reason,
                                 std::string_view message) {
    if (!_db) return Fail("the post queue is not open");
    const Statement statement =
        Prepare(_db.get(),
                "UPDATE score_posts SET state = 'refused', attempts = attempts + 1, "
                "reason = ?2, message = ?3, told = 0 WHERE id = ?1");
    if (!statement) return Fail("cannot prepare ending a post");
    sqlite3_bind_int64(statement.get(), 1, id);
    BindText(statement.get(), 2, reason);
    BindText(statement.get(), 3, message);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return Fail("cannot end a post");
    return true;
}

// Listing does not mark anything as told, so a refusal comes back on the next call until MarkTold
// is called with its id.
std::vector<ScorePostQueue::Refusal> ScorePostQueue::UntoldRefusals() {
    std::vector<Refusal> refusals;
    if (!_db) return refusals;
    const Statement statement = Prepare(_db.get(),
                                        "SELECT id, leaderboard, reason, message FROM score_posts "
                                        "WHERE state = 'refused' AND told = 0 ORDER BY id");
    if (!statement) {
        Fail("cannot prepare reading the refused posts");
        return refusals;
    }
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        refusals.push_back({sqlite3_column_int64(statement.get(), 0),
                            ColumnText(statement.get(), 1), ColumnText(statement.get(), 2),
                            ColumnText(statement.get(), 3)});
    }
    return refusals;
}

bool ScorePostQueue::MarkTold(std::int64_t id) {
    if (!_db) return Fail("the post queue is not open");
    const Statement statement = Prepare(_db.get(), "UPDATE score_posts SET told = 1 WHERE id = ?1");
    if (!statement) return Fail("cannot prepare noting a refusal told");
    sqlite3_bind_int64(statement.get(), 1, id);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return Fail("cannot note a refusal told");
    return true;
}

// Zero can also mean that the queue is not open or could not be read.
int ScorePostQueue::WaitingCount() {
    if (!_db) return 0;
    const Statement statement =
        Prepare(_db.get(), "SELECT count(*) FROM score_posts WHERE state = 'waiting'");
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int(statement.get(), 0);
}

// Counts sent and refused posts along with the waiting ones.
int ScorePostQueue::PostCount() {
    if (!_db) return 0;
    const Statement statement = Prepare(_db.get(), "SELECT count(*) FROM score_posts");
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int(statement.get(), 0);
}

// The ceiling starts at the first delay and doubles for each attempt after the first, so attempt 4
// allows eight times the first delay, up to the longest one. Attempt counts of 0 and 1 both give
// the first delay.
std::int64_t ScorePostQueue::RetryDelayMs(int attempts, std::optional<std::int64_t> retryAfterMs,
                                          Random& random) {
    std::int64_t ceiling = kFirstRetryMs;
    // Stopping at the longest delay also keeps a large attempt count from overflowing the product.
    for (int i = 1; i < attempts && ceiling < kLongestRetryMs; ++i) ceiling *= 2;
    ceiling = std::min(ceiling, kLongestRetryMs);
    const std::int64_t half = ceiling / 2;
    const auto jitter = static_cast<std::int64_t>(random.Value() * static_cast<float>(half));
    // Half the ceiling is fixed and the rest is random, which spreads out retries. With a ceiling
    // of 8000 and a random value of 0.25, the delay is 4000 + 1000 = 5000. The clamp keeps float
    // rounding from pushing it past the ceiling.
    const std::int64_t delay = half + std::clamp<std::int64_t>(jitter, 0, half);
    // Applied after the cap, so a longer wait asked for by the caller wins even over the longest
    // delay: 9000 replaces the 5000 above.
    return std::max(delay, retryAfterMs.value_or(0));
}

}  // namespace galewright::platform
