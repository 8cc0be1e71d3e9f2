#include "scores/PostgresScoreStore.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <array>
#include <utility>

#include "scores/BoardRanks.h"
#include "scores/PlayerToken.h"
#include "scores/ScoreQueries.h"

namespace galewright::scores {

namespace {

// The advisory lock the servers of one database migrate under ("GWSC").
constexpr std::int64_t kMigrationLock = 0x47575343;

// Each step brings the schema from its index to the next version, in the
// transaction that sets the version. Steps already shipped never change.
constexpr std::array<const char*, PostgresScoreStore::kSchemaVersion> kMigrations = {
    R"sql(
CREATE TABLE players (
  id BIGSERIAL PRIMARY KEY,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  token_hash TEXT NOT NULL UNIQUE,
  created_at BIGINT NOT NULL
);
CREATE TABLE submissions (
  id BIGSERIAL PRIMARY KEY,
  public_id TEXT NOT NULL UNIQUE,
  player_id BIGINT NOT NULL REFERENCES players(id),
  idempotency_key TEXT NOT NULL,
  board TEXT NOT NULL,
  score BIGINT NOT NULL,
  posted_at BIGINT NOT NULL,
  replay_sha256 TEXT NOT NULL,
  ticks BIGINT NOT NULL,
  rank_at_post BIGINT NOT NULL,
  UNIQUE (player_id, idempotency_key)
);
CREATE TABLE best (
  board TEXT NOT NULL,
  player_id BIGINT NOT NULL REFERENCES players(id),
  score BIGINT NOT NULL,
  posted_at BIGINT NOT NULL,
  submission_id BIGINT NOT NULL REFERENCES submissions(id),
  PRIMARY KEY (board, player_id)
);
CREATE INDEX best_order ON best (board, score DESC, posted_at, submission_id);
)sql",
};

// The shared statements with PostgreSQL's parameter marks.
std::string Pg(const char* statement) {
    std::string text(statement);
    std::replace(text.begin(), text.end(), '?', '$');
    return text;
}

platform::LeaderboardEntry EntryOf(const pqxx::row& row) {
    return {row[0].as<int>(), row[1].as<std::string>(), row[2].as<std::int64_t>(),
            row[3].as<std::int64_t>()};
}

BoardPage PageIn(pqxx::work& work, const std::string& board, std::int64_t offset, int count) {
    BoardPage page;
    page.total = work.exec_params1(Pg(sql::kBoardTotal), board)[0].as<std::int64_t>();
    for (const auto& row : work.exec_params(Pg(sql::kPage), board, count, offset)) {
        page.entries.push_back(EntryOf(row));
    }
    if (page.entries.empty()) return page;
    const auto first = work.exec_params1(Pg(sql::kRankOnBoard), board, page.entries.front().score);
    RankEntries(page.entries, offset, first[0].as<std::int64_t>());
    return page;
}

}  // namespace

// One connection to the database, made when first leased.
struct PostgresScoreStore::Connection {
    explicit Connection(const std::string& text) : link(text) {}
    pqxx::connection link;
};

// One connection taken from the pool for one piece of work; it goes back when
// the lease ends, or is dropped when it broke.
class PostgresScoreStore::Lease {
  public:
    explicit Lease(PostgresScoreStore& store) : _store(store) {
        std::unique_lock lock(store._mutex);
        store._returned.wait(lock, [&] { return !store._idle.empty(); });
        _connection = std::move(store._idle.back());
        store._idle.pop_back();
    }
    ~Lease() {
        const std::lock_guard lock(_store._mutex);
        _store._idle.push_back(std::move(_connection));
        _store._returned.notify_one();
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    pqxx::connection& Link() {
        if (!_connection || !_connection->link.is_open()) {
            _connection.reset();
            _connection = std::make_unique<Connection>(_store._connection);
        }
        return _connection->link;
    }
    void Drop() { _connection.reset(); }

  private:
    PostgresScoreStore& _store;
    std::unique_ptr<Connection> _connection;
};

// Runs one piece of work in a transaction of a leased connection. A
// connection found broken (the database restarted) is made again and the work
// tried once more: every piece is safe to repeat, a submission through its key.
template <typename Work>
auto PostgresScoreStore::Run(Work&& work) {
    for (int attempt = 0;; ++attempt) {
        Lease lease(*this);
        try {
            pqxx::work transaction(lease.Link());
            return work(transaction);
        } catch (const pqxx::broken_connection& e) {
            lease.Drop();
            if (attempt > 0) throw StoreUnavailable(std::string("PostgreSQL: ") + e.what());
        } catch (const pqxx::in_doubt_error& e) {
            lease.Drop();
            throw StoreUnavailable(std::string("PostgreSQL: ") + e.what());
        } catch (const pqxx::failure& e) {
            // A server going down mid-statement reads as an error too.
            lease.Drop();
            if (attempt > 0) throw StoreUnavailable(std::string("PostgreSQL: ") + e.what());
        }
    }
}

PostgresScoreStore::PostgresScoreStore(std::string connection, int connections,
                                       MidSubmission midSubmission)
    : _connection(std::move(connection)), _midSubmission(std::move(midSubmission)) {
    _idle.resize(static_cast<std::size_t>(std::max(1, connections)));
    Migrate();
}

PostgresScoreStore::~PostgresScoreStore() = default;

std::string PostgresScoreStore::Redacted(std::string_view connection) {
    std::string text(connection);
    // postgresql://user:secret@host/...
    if (const auto scheme = text.find("://"); scheme != std::string::npos) {
        const auto authority = scheme + 3;
        const auto end = text.find_first_of("/?", authority);
        const auto at = text.rfind('@', end == std::string::npos ? text.size() : end);
        if (at != std::string::npos && at > authority) {
            const auto colon = text.find(':', authority);
            if (colon != std::string::npos && colon < at)
                text.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // password=secret, password = 'a secret', ?password=secret&..., in either form.
    constexpr std::string_view kKey = "password";
    for (std::size_t from = 0; (from = text.find(kKey, from)) != std::string::npos;) {
        std::size_t pos = from + kKey.size();
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size() || text[pos] != '=') {
            from = pos;
            continue;
        }
        ++pos;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        std::size_t end = pos;
        if (end < text.size() && text[end] == '\'') {
            for (++end; end < text.size() && text[end] != '\''; ++end) {
                if (text[end] == '\\') ++end;
            }
            end = std::min(end + 1, text.size());
        } else {
            while (end < text.size() && text[end] != ' ' && text[end] != '&') ++end;
        }
        text.replace(from, end - from, "password=***");
        from += std::string_view("password=***").size();
    }
    return text;
}

void PostgresScoreStore::Migrate() {
    Run([](pqxx::work& work) {
        work.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
        work.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const pqxx::result rows = work.exec("SELECT version FROM schema_version");
        const int current = rows.empty() ? 0 : rows[0][0].as<int>();
        if (current > kSchemaVersion) {
            throw StoreTooNew("the database has schema version " + std::to_string(current) +
                              ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        for (auto step = static_cast<std::size_t>(current); step < kMigrations.size(); ++step) {
            work.exec(kMigrations[step]);
        }
        if (rows.empty()) {
            work.exec_params("INSERT INTO schema_version (version) VALUES ($1)", kSchemaVersion);
        } else {
            work.exec_params("UPDATE schema_version SET version = $1", kSchemaVersion);
        }
        work.commit();
        return 0;
    });
}

std::optional<PlayerRecord> PostgresScoreStore::AddPlayer(std::string_view name,
                                                          std::string_view tokenHash,
                                                          std::int64_t createdAt) {
    const std::string cleaned(name);
    return Run([&](pqxx::work& work) -> std::optional<PlayerRecord> {
        const pqxx::result rows = work.exec_params(Pg(sql::kInsertPlayer), cleaned, NameKey(name),
                                                   std::string(tokenHash), createdAt);
        work.commit();
        if (rows.empty()) return std::nullopt;
        return PlayerRecord{rows[0][0].as<std::int64_t>(), cleaned};
    });
}

std::optional<PlayerRecord> PostgresScoreStore::PlayerByTokenHash(std::string_view tokenHash) {
    const std::string hash(tokenHash);
    return Run([&](pqxx::work& work) -> std::optional<PlayerRecord> {
        const pqxx::result rows = work.exec_params(Pg(sql::kPlayerByToken), hash);
        if (rows.empty() || !PlayerToken::SameHash(rows[0][2].as<std::string>(), hash)) {
            return std::nullopt;
        }
        return PlayerRecord{rows[0][0].as<std::int64_t>(), rows[0][1].as<std::string>()};
    });
}

std::optional<StoredScore> PostgresScoreStore::FindSubmission(std::int64_t playerId,
                                                              std::string_view idempotencyKey) {
    const std::string key(idempotencyKey);
    return Run([&](pqxx::work& work) -> std::optional<StoredScore> {
        const pqxx::result rows = work.exec_params(Pg(sql::kFindSubmission), playerId, key);
        if (rows.empty()) return std::nullopt;
        return StoredScore{rows[0][0].as<std::string>(), rows[0][1].as<std::int64_t>(),
                           rows[0][2].as<std::int64_t>(), rows[0][3].as<std::string>(), true};
    });
}

StoredScore PostgresScoreStore::AddScore(const NewScore& score) {
    return Run([&](pqxx::work& work) {
        const pqxx::result inserted = work.exec_params(
            Pg(sql::kInsertSubmission), score.submissionId, score.playerId, score.idempotencyKey,
            score.board, score.score, score.postedAt, score.replayHash, score.ticks);
        if (inserted.empty()) {
            const pqxx::row found =
                work.exec_params1(Pg(sql::kFindSubmission), score.playerId, score.idempotencyKey);
            return StoredScore{found[0].as<std::string>(), found[1].as<std::int64_t>(),
                               found[2].as<std::int64_t>(), found[3].as<std::string>(), true};
        }
        const auto row = inserted[0][0].as<std::int64_t>();
        if (_midSubmission) _midSubmission();
        work.exec_params(Pg(sql::kRaiseBest), score.board, score.playerId, score.score,
                         score.postedAt, row);
        const auto at =
            work.exec_params1(Pg(sql::kRankOfScore), score.board, score.score, score.playerId)[0]
                .as<std::int64_t>();
        work.exec_params(Pg(sql::kSetRank), at, row);
        work.commit();
        return StoredScore{score.board, score.score, at, score.submissionId, false};
    });
}

BoardPage PostgresScoreStore::Page(std::string_view board, std::int64_t offset, int count) {
    const std::string name(board);
    return Run([&](pqxx::work& work) { return PageIn(work, name, offset, count); });
}

std::optional<BoardPage> PostgresScoreStore::Around(std::string_view board, std::string_view name,
                                                    int radius) {
    const std::string boardName(board);
    const std::string key = NameKey(name);
    return Run([&](pqxx::work& work) -> std::optional<BoardPage> {
        const pqxx::result best = work.exec_params(Pg(sql::kBestByName), boardName, key);
        if (best.empty()) return std::nullopt;
        const auto at =
            work.exec_params1(Pg(sql::kEntriesAhead), boardName, best[0][0].as<std::int64_t>(),
                              best[0][1].as<std::int64_t>(), best[0][2].as<std::int64_t>())[0]
                .as<std::int64_t>();
        const std::int64_t from = std::max<std::int64_t>(0, at - radius);
        return PageIn(work, boardName, from, static_cast<int>(at - from + radius + 1));
    });
}

std::optional<platform::LeaderboardEntry> PostgresScoreStore::BestOf(std::string_view board,
                                                                     std::int64_t playerId) {
    const std::string name(board);
    return Run([&](pqxx::work& work) -> std::optional<platform::LeaderboardEntry> {
        const pqxx::result rows = work.exec_params(Pg(sql::kBestOf), name, playerId);
        if (rows.empty()) return std::nullopt;
        return EntryOf(rows[0]);
    });
}

std::int64_t PostgresScoreStore::SubmissionCount() {
    return Run(
        [](pqxx::work& work) { return work.exec1(sql::kSubmissionCount)[0].as<std::int64_t>(); });
}

}  // namespace galewright::scores
