/*
 * Keeps players, the signed-in profile and posted scores in one SQLite file, and decides at
 * start-up what to do with whatever already lies at that path. Open first looks at the file
 * through a read-only connection and sorts it into a Found case, then moves it aside, refuses it
 * or passes on to OpenFresh. OpenFresh connects for writing, switches on write-ahead logging and
 * runs the outstanding migrations in one transaction; the connection becomes _db only after the
 * commit. The query methods need that _db: they prepare a statement, bind, step, and on failure
 * leave a message through Fail for LastError.
 */
#include "platform/GamesDatabase.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/SqliteStatements.h"

namespace galewright::platform {

namespace {

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::Prepare;
using sqlite::Statement;

// Owns a connection while it is still being inspected or set up. GamesDatabase::Closer does the
// same for the finished one but is private, so the free functions here cannot use it.
struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Runs a fixed script, preparing its statements one after the other.
bool RunScript(sqlite3* db, const char* script) {
    const char* rest = script;
    while (rest != nullptr && *rest != '\0') {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        // SQLite compiles only the first statement of the text and points tail at the remainder.
        // Going one by one matters: an index can only be prepared once the table created before it
        // exists.
        if (sqlite3_prepare_v2(db, rest, -1, &raw, &tail) != SQLITE_OK) return false;
        const Statement statement(raw);
        rest = tail;
        if (!statement) continue;  // only blanks were left
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

// Gives the first column of the first row. A statement that cannot be prepared, a failed step and
// an empty result all come back as nullopt, so callers use it for queries that should yield a row.
std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql) {
    const Statement statement = Prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

// Each step brings the schema from its index to the next version and runs in
// the same transaction as the version change, so a store is never left half
// upgraded. A new version appends a step; steps already shipped never change.
constexpr std::array<const char*, GamesDatabase::kSchemaVersion> kMigrations = {
    R"sql(
CREATE TABLE players (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE
);
CREATE TABLE profile (
  slot INTEGER PRIMARY KEY CHECK (slot = 1),
  player_id INTEGER NOT NULL REFERENCES players (id)
);
CREATE TABLE scores (
  id INTEGER PRIMARY KEY,
  leaderboard TEXT NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players (id),
  score INTEGER NOT NULL,
  posted_at INTEGER NOT NULL
);
CREATE INDEX scores_by_rank ON scores (leaderboard, score DESC);
PRAGMA user_version = 1;
)sql",
    // The online leaderboards' posts, kept until the server has them (see
    // ScorePostQueue): the replay travels with the post, so a game can be
    // sent long after its recording was rotated out of replays/.
    R"sql(
CREATE TABLE score_posts (
  id INTEGER PRIMARY KEY,
  idempotency_key TEXT NOT NULL UNIQUE,
  leaderboard TEXT NOT NULL,
  replay BLOB NOT NULL,
  kept_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  next_try_at INTEGER NOT NULL,
  state TEXT NOT NULL DEFAULT 'waiting' CHECK (state IN ('waiting', 'sent', 'refused')),
  reason TEXT NOT NULL DEFAULT '',
  message TEXT NOT NULL DEFAULT '',
  told INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX score_posts_due ON score_posts (state, next_try_at);
PRAGMA user_version = 2;
)sql",
};

// The same number as kApplicationId, written out because a pragma takes no
// bound parameter.
constexpr const char* kSetApplicationId = "PRAGMA application_id = 1196902227";
// If the two numbers drifted apart, files would be marked with one and checked against the other,
// and the next Open would take the game's own store for a foreign file and move it aside.
static_assert(GamesDatabase::kApplicationId == 1196902227);

// Open maps these to its result: Missing and Empty lead to a new store, Ours is opened, Damaged
// and Foreign are moved aside first, and Newer and Unreadable end the attempt with the file left
// in place.
enum class Found { Missing, Empty, Ours, Newer, Foreign, Damaged, Unreadable };

struct Inspection {
    Found found = Found::Missing;
    std::string problem;
    bool busy = false;  // another process held the file: worth another try
};

// Extended codes carry the primary code in their low byte, so the mask catches the variants too:
// SQLITE_BUSY_RECOVERY is 261, and 261 & 0xFF is 5, SQLITE_BUSY.
bool IsBusy(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A few steps (switching the journal mode, reading while another process
// recovers the log) report SQLITE_BUSY at once instead of going through the
// busy handler, which two games starting together do meet; they are tried
// again until the same time-out has passed.
template <typename Step>
auto RetryWhileBusy(Step step) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(GamesDatabase::kBusyTimeoutMs);
    // The step runs at least once, and its outcome must have a busy member. The clock is looked at
    // only between tries, so a step that itself waits in the busy handler can carry the total past
    // kBusyTimeoutMs. After the deadline the last busy outcome is returned as it is.
    for (;;) {
        auto outcome = step();
        if (!outcome.busy || std::chrono::steady_clock::now() >= deadline) return outcome;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Masked like IsBusy: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xFF is 11, SQLITE_CORRUPT. A true
// answer here leads Open to move the file, so codes for passing conditions must not be added.
bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Looks at an existing file without changing it: whose it is, which schema it
// has and whether it reads. Only a file SQLite calls damaged, or one of another
// program, is ever moved aside: a file that is merely busy or unreadable right
// now (permissions, another process) is left alone.
Inspection Inspect(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {Found::Missing, {}};
    // SQLite accepts a file of zero bytes as an empty database, so it can be filled where it is.
    if (std::filesystem::file_size(file, ec) == 0 && !ec) return {Found::Empty, {}};
    const std::string name = file.filename().string();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes ownership before rc is checked, because SQLite usually hands back a connection even
    // when opening fails, and that one has to be closed as well.
    const Connection db(raw);
    if (rc != SQLITE_OK) return {Found::Unreadable, "cannot open " + name};
    sqlite3_busy_timeout(db.get(), GamesDatabase::kBusyTimeoutMs);
    // Turns the connection's current error into an Inspection. It must run before another call on
    // the connection, which would replace the code and message. The busy flag is what makes
    // RetryWhileBusy inspect again.
    const auto failure = [&](const std::string& what) {
        const int code = sqlite3_extended_errcode(db.get());
        return Inspection{IsDamage(code) ? Found::Damaged : Found::Unreadable,
                          name + " " + what + " (" + sqlite3_errmsg(db.get()) + ")", IsBusy(code)};
    };
    // Opening does not read the file yet; this is the first query that does, so a file that is no
    // database shows itself here as SQLITE_NOTADB.
    const auto applicationId = QueryInt(db.get(), "PRAGMA application_id");
    if (!applicationId) return failure("cannot be read");
    const auto version = QueryInt(db.get(), "PRAGMA user_version");
    const auto tables = QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema");
    if (!version || !tables) return failure("cannot be read");
    if (*applicationId != GamesDatabase::kApplicationId) {
        // A valid database with no mark, no version and no tables holds nothing to lose, so it is
        // filled rather than moved. With id 0, version 0 and three tables it belongs to someone
        // else and counts as Foreign.
        if (*applicationId == 0 && *version == 0 && *tables == 0) return {Found::Empty, {}};
        return {Found::Foreign, name + " is not a Galewright games file"};
    }
    // Checked before the integrity check, so a newer file is reported as Newer whatever that check
    // would say, and Open does not move it.
    if (*version > GamesDatabase::kSchemaVersion) {
        return {Found::Newer, name + " was written by a newer version of Galewright"};
    }
    const Statement check = Prepare(db.get(), "PRAGMA quick_check");
    if (!check) return failure("cannot be checked");
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW) return failure("cannot be checked");
    // The check answers with the single row "ok" or with rows describing problems; the first row
    // is enough to tell them apart and to name the problem.
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") return {Found::Damaged, name + " failed its integrity check: " + verdict};
    return {Found::Ours, {}};
}

std::filesystem::path WithSuffix(std::filesystem::path file, const std::string& suffix) {
    file += suffix;
    return file;
}

// Moves the file (and its write-ahead log, which may hold its latest changes)
// to a dated name beside it; returns the new name, or empty when it stayed.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path target = DamagedFileName(file);
    std::filesystem::rename(file, target, ec);
    if (ec) return {};
    // SQLite finds a log by the database's name, so it has to be renamed to match the new one.
    // Left behind, it would lie beside the fresh store under that store's log name.
    if (std::filesystem::exists(WithSuffix(file, "-wal"), ec)) {
        std::filesystem::rename(WithSuffix(file, "-wal"), WithSuffix(target, "-wal"), ec);
    }
    std::filesystem::remove(WithSuffix(file, "-shm"), ec);  // only an index of the log
    return target;
}

}  // namespace

// The v2 form puts off the real closing until statements still open on the connection are
// finalized.
void GamesDatabase::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

GamesDatabase::GamesDatabase(std::filesystem::path file) : _file(std::move(file)) {}

GamesDatabase::~GamesDatabase() = default;

// Call this right after the failing SQLite call, since the next call on the connection replaces
// its message. Later successes do not clear _lastError, so it means something only after a method
// has reported failure.
void GamesDatabase::Fail(std::string what) {
    _lastError = _db ? std::move(what) + ": " + sqlite3_errmsg(_db.get()) : std::move(what);
}

GamesDatabase::OpenResult GamesDatabase::Open() {
    // Closes the connection of an earlier Open, so that a failed reopening leaves the store closed
    // and the file is not in use here if it has to be moved.
    _db.reset();
    OpenResult result;
    Inspection inspection = RetryWhileBusy([&] { return Inspect(_file); });
    switch (inspection.found) {
        case Found::Missing:
        case Found::Empty:
            result.status = OpenStatus::Created;
            break;
        case Found::Ours:
            result.status = OpenStatus::Opened;
            break;
        case Found::Newer:
            return {OpenStatus::NewerVersion, std::move(inspection.problem), {}};
        case Found::Unreadable:
            return {OpenStatus::Failed, std::move(inspection.problem), {}};
        case Found::Damaged:
        case Found::Foreign:
            // Without a successful move the work stops here, as OpenFresh would otherwise open the
            // very file that was just rejected.
            result.movedTo = MoveAside(_file);
            if (result.movedTo.empty()) {
                return {OpenStatus::Failed,
                        inspection.problem + ", and it could not be moved aside",
                        {}};
            }
            result.status = OpenStatus::MovedAside;
            result.problem = std::move(inspection.problem);
            break;
    }
    // The status chosen above is provisional: OpenFresh returns it on success and replaces it with
    // Failed or NewerVersion otherwise.
    return OpenFresh(std::move(result));
}

GamesDatabase::OpenResult GamesDatabase::OpenFresh(OpenResult result) {
    // Changes only status and problem, so movedTo survives and the caller still learns where an
    // old file went when the fresh one cannot be made.
    const auto failed = [&](sqlite3* db, const std::string& what) {
        result.status = OpenStatus::Failed;
        result.problem = what + (db != nullptr ? std::string(" (") + sqlite3_errmsg(db) + ")" : "");
        return result;
    };
    std::error_code ec;
    // An error here is not looked at, because a missing folder makes the open below fail, and that
    // is reported.
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK) return failed(db.get(), "cannot open " + _file.string());
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // WAL lets one process read while another writes; FULL makes every kept
    // score survive a power cut, not only a crash.
    struct Switched {
        bool ok = false;
        // RetryWhileBusy reads this member to decide on another try.
        bool busy = false;
    };
    const Switched switched = RetryWhileBusy([&] {
        // Finished inside: a statement left open would keep the commit below from ending.
        const Statement wal = Prepare(db.get(), "PRAGMA journal_mode = WAL");
        if (!wal) return Switched{false, IsBusy(sqlite3_extended_errcode(db.get()))};
        const int step = sqlite3_step(wal.get());
        if (step != SQLITE_ROW) return Switched{false, IsBusy(step)};
        return Switched{ColumnText(wal.get(), 0) == "wal", false};
    });
    if (!switched.ok) {
        return failed(db.get(), "cannot switch the games store to write-ahead logging");
    }
    // Both settings belong to the connection rather than the file, so they are made at each
    // opening. They come before BEGIN because SQLite ignores a change of foreign_keys inside a
    // transaction.
    if (!RunScript(db.get(), "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;")) {
        return failed(db.get(), "cannot set up the games store");
    }

    // Another process may have created or upgraded the file since it was
    // inspected, so the version is read again inside the write transaction.
    if (!RunScript(db.get(), "BEGIN IMMEDIATE")) {
        // IMMEDIATE asks for the write lock at the start, after waiting up to the busy time-out.
        // No transaction has begun if it fails, so a plain failed is enough; later errors go
        // through rollback.
        return failed(db.get(), "cannot lock the games store");
    }
    // The failure is built first, because running ROLLBACK would replace the error message it
    // quotes.
    const auto rollback = [&](const std::string& what) {
        OpenResult failure = failed(db.get(), what);
        RunScript(db.get(), "ROLLBACK");
        return failure;
    };
    const auto version = QueryInt(db.get(), "PRAGMA user_version");
    const auto applicationId = QueryInt(db.get(), "PRAGMA application_id");
    if (!version || !applicationId) return rollback("cannot read the games store's version");
    if (*version > kSchemaVersion) {
        RunScript(db.get(), "ROLLBACK");
        return {OpenStatus::NewerVersion,
                _file.filename().string() + " was written by a newer version of Galewright",
                std::move(result.movedTo)};
    }
    // Both are zero in a new file. If another process has set up the store in the meantime, its
    // mark is already there, neither branch applies and the loop below continues from its version.
    if (*applicationId == 0 && *version == 0) {
        if (!RunScript(db.get(), kSetApplicationId)) return rollback("cannot mark the games store");
    } else if (*applicationId != kApplicationId) {
        return rollback(_file.filename().string() + " is not a Galewright games file");
    }
    // The version doubles as the index of the next step: version 0 runs steps 0 and 1, version 1
    // runs only step 1, and version 2 runs none.
    for (auto step = static_cast<std::size_t>(*version); step < kMigrations.size(); ++step) {
        if (!RunScript(db.get(), kMigrations.at(step))) {
            return rollback("cannot bring the games store to version " + std::to_string(step + 1));
        }
    }
    if (!RunScript(db.get(), "COMMIT")) return rollback("cannot save the games store's schema");
    // Hands the connection over only after the commit. On the earlier returns db closes it and _db
    // stays empty, so IsOpen is false.
    _db.reset(db.release());
    return result;
}

std::optional<std::int64_t> GamesDatabase::PlayerNamed(std::string_view name) {
    if (!_db) {
        Fail("the games store is not open");
        return std::nullopt;
    }
    // Inserting first and looking up afterwards serves new and known names alike, and the unique
    // name keeps two processes from adding the same player twice. The id has to come from the
    // SELECT, as a skipped insert creates no row. Names compare exactly, so Ann and ann are two
    // players.
    const Statement insert =
        Prepare(_db.get(), "INSERT INTO players (name) VALUES (?1) ON CONFLICT (name) DO NOTHING");
    if (!insert) {
        Fail("cannot prepare adding a player");
        return std::nullopt;
    }
    BindText(insert.get(), 1, name);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        Fail("cannot add a player");
        return std::nullopt;
    }
    const Statement select = Prepare(_db.get(), "SELECT id FROM players WHERE name = ?1");
    if (!select) {
        Fail("cannot prepare finding a player");
        return std::nullopt;
    }
    BindText(select.get(), 1, name);
    if (sqlite3_step(select.get()) != SQLITE_ROW) {
        Fail("cannot find a player");
        return std::nullopt;
    }
    return sqlite3_column_int64(select.get(), 0);
}

bool GamesDatabase::SetProfilePlayer(std::int64_t playerId) {
    if (!_db) {
        Fail("the games store is not open");
        return false;
    }
    // The table's check allows only slot 1, so there is at most one profile row and a second
    // choice overwrites the first. With foreign keys on, an id that is not in players makes the
    // step fail.
    const Statement statement =
        Prepare(_db.get(),
                "INSERT INTO profile (slot, player_id) VALUES (1, ?1) "
                "ON CONFLICT (slot) DO UPDATE SET player_id = excluded.player_id");
    if (!statement) {
        Fail("cannot prepare choosing the profile");
        return false;
    }
    sqlite3_bind_int64(statement.get(), 1, playerId);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        Fail("cannot choose the profile");
        return false;
    }
    return true;
}

std::optional<std::int64_t> GamesDatabase::ProfilePlayer() {
    if (!_db) {
        Fail("the games store is not open");
        return std::nullopt;
    }
    const Statement statement = Prepare(_db.get(), "SELECT player_id FROM profile WHERE slot = 1");
    if (!statement) {
        Fail("cannot prepare reading the profile");
        return std::nullopt;
    }
    // Before a profile has been chosen there is no row; that is an ordinary answer and leaves
    // LastError as it was.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

std::string GamesDatabase::PlayerName(std::int64_t playerId) {
    if (!_db) {
        Fail("the games store is not open");
        return std::string();
    }
    const Statement statement = Prepare(_db.get(), "SELECT name FROM players WHERE id = ?1");
    if (!statement) {
        Fail("cannot prepare reading a player");
        return std::string();
    }
    sqlite3_bind_int64(statement.get(), 1, playerId);
    // An unknown id gives an empty name without recording an error.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return {};
    return ColumnText(statement.get(), 0);
}

bool GamesDatabase::AddScore(std::string_view leaderboardId, std::int64_t playerId,
                             std::int64_t score, std::int64_t postedAt) {
    if (!_db) {
        Fail("the games store is not open");
        return false;
    }
    // Each call adds a row, even for a score the player already has, so the table keeps every post
    // and not just the best. An unknown player id is refused by the foreign key. The statement is
    // its own transaction, so true means the score is committed.
    const Statement statement = Prepare(
        _db.get(),
        "INSERT INTO scores (leaderboard, player_id, score, posted_at) VALUES (?1, ?2, ?3, ?4)");
    if (!statement) {
        Fail("cannot prepare keeping a score");
        return false;
    }
    BindText(statement.get(), 1, leaderboardId);
    sqlite3_bind_int64(statement.get(), 2, playerId);
    sqlite3_bind_int64(statement.get(), 3, score);
    sqlite3_bind_int64(statement.get(), 4, postedAt);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        Fail("cannot keep a score");
        return false;
    }
    return true;
}

// Ranks are worked out among the rows of this leaderboard before the limit cuts the list: scores
// 500, 300, 300 and 100 get ranks 1, 2, 2 and 4, and a count of 2 returns the first two with those
// ranks. Equal scores are listed by id, lowest first.
std::vector<LeaderboardEntry> GamesDatabase::Top(std::string_view leaderboardId, int count) {
    std::vector<LeaderboardEntry> entries;
    if (!_db) {
        Fail("the games store is not open");
        return entries;
    }
    // RANK() numbers ties alike and skips past them; see LeaderboardEntry.
    const Statement statement =
        Prepare(_db.get(),
                "SELECT RANK() OVER (ORDER BY s.score DESC), p.name, s.score, s.posted_at "
                "FROM scores s JOIN players p ON p.id = s.player_id WHERE s.leaderboard = ?1 "
                "ORDER BY s.score DESC, s.id ASC LIMIT ?2");
    if (!statement) {
        Fail("cannot prepare reading a leaderboard");
        return entries;
    }
    BindText(statement.get(), 1, leaderboardId);
    // A count of 0 gives no entries; SQLite reads a negative limit as no limit at all.
    sqlite3_bind_int(statement.get(), 2, count);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        entries.push_back({sqlite3_column_int(statement.get(), 0), ColumnText(statement.get(), 1),
                           sqlite3_column_int64(statement.get(), 2),
                           sqlite3_column_int64(statement.get(), 3)});
    }
    // The loop also ends on an error. The entries read up to then are still returned, and only
    // LastError tells the difference.
    if (rc != SQLITE_DONE) Fail("cannot read a leaderboard");
    return entries;
}

std::optional<LeaderboardEntry> GamesDatabase::BestOf(std::string_view leaderboardId,
                                                      std::int64_t playerId) {
    if (!_db) {
        Fail("the games store is not open");
        return std::nullopt;
    }
    // The rank is one more than the number of strictly higher scores on the board, which agrees
    // with RANK() in Top: for 500, 300, 300 and 100, a best of 300 has one score above it and
    // ranks 2. If the player reached that best more than once, the row with the lowest id is
    // returned.
    const Statement statement =
        Prepare(_db.get(),
                "SELECT 1 + (SELECT count(*) FROM scores o WHERE o.leaderboard = ?1 AND "
                "o.score > b.score), p.name, b.score, b.posted_at "
                "FROM scores b JOIN players p ON p.id = b.player_id "
                "WHERE b.leaderboard = ?1 AND b.player_id = ?2 ORDER BY b.score DESC, b.id ASC "
                "LIMIT 1");
    if (!statement) {
        Fail("cannot prepare reading a best score");
        return std::nullopt;
    }
    BindText(statement.get(), 1, leaderboardId);
    sqlite3_bind_int64(statement.get(), 2, playerId);
    // No row comes back when the player has no score on this leaderboard; no error is recorded for
    // that.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    return LeaderboardEntry{sqlite3_column_int(statement.get(), 0), ColumnText(statement.get(), 1),
                            sqlite3_column_int64(statement.get(), 2),
                            sqlite3_column_int64(statement.get(), 3)};
}

std::int64_t GamesDatabase::ScoreCount(std::string_view leaderboardId) {
    if (!_db) {
        Fail("the games store is not open");
        return 0;
    }
    const Statement statement =
        Prepare(_db.get(), "SELECT count(*) FROM scores WHERE leaderboard = ?1");
    if (!statement) {
        Fail("cannot prepare counting scores");
        return 0;
    }
    BindText(statement.get(), 1, leaderboardId);
    // A count yields a row even for an empty leaderboard, so a missing row is a real error.
    // Callers get 0 in both cases and need LastError to tell them apart.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) {
        Fail("cannot count scores");
        return 0;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

}  // namespace galewright::platform
