#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scores/IScoreStore.h"

namespace galewright::scores {

// The store of a deployment: PostgreSQL through libpqxx, shared by any number
// of servers. Each server keeps a few connections and makes a lost one again
// on its next use, so a database that restarts costs the requests in flight a
// 503, not the server. The schema version lives in the table schema_version;
// servers starting together take an advisory lock so that one of them
// migrates. The password comes from the connection string, PGPASSWORD or
// PGPASSFILE, as libpq reads them, and is never written anywhere.
class PostgresScoreStore final : public IScoreStore {
  public:
    // The schema this version writes.
    static constexpr int kSchemaVersion = 1;

    // Connects with a libpq connection string ("postgresql://user@host/db" or
    // "host=... dbname=...") and brings the schema up to date. Throws
    // StoreUnavailable when the database cannot be reached, StoreTooNew for a
    // newer schema.
    explicit PostgresScoreStore(std::string connection, int connections = 4,
                                MidSubmission midSubmission = {});
    ~PostgresScoreStore() override;
    PostgresScoreStore(const PostgresScoreStore&) = delete;
    PostgresScoreStore& operator=(const PostgresScoreStore&) = delete;

    // The connection string with any password replaced by "***", for logs.
    static std::string Redacted(std::string_view connection);

    std::optional<PlayerRecord> AddPlayer(std::string_view name, std::string_view tokenHash,
                                          std::int64_t createdAt) override;
    std::optional<PlayerRecord> PlayerByTokenHash(std::string_view tokenHash) override;
    std::optional<StoredScore> FindSubmission(std::int64_t playerId,
                                              std::string_view idempotencyKey) override;
    StoredScore AddScore(const NewScore& score) override;
    BoardPage Page(std::string_view board, std::int64_t offset, int count) override;
    std::optional<BoardPage> Around(std::string_view board, std::string_view name,
                                    int radius) override;
    std::optional<platform::LeaderboardEntry> BestOf(std::string_view board,
                                                     std::int64_t playerId) override;
    std::int64_t SubmissionCount() override;

  private:
    class Lease;
    struct Connection;
    template <typename Work>
    auto Run(Work&& work);
    void Migrate();

    std::string _connection;
    MidSubmission _midSubmission;
    std::mutex _mutex;
    std::condition_variable _returned;
    // The idle connections; a null one is made again when leased.
    std::vector<std::unique_ptr<Connection>> _idle;
};

}  // namespace galewright::scores
