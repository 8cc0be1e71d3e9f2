#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "scores/IScoreStore.h"

struct sqlite3;

namespace galewright::scores {

// The embedded store of a server on one machine: one SQLite file in WAL mode.
// The schema version lives in PRAGMA user_version and is brought up to date
// step by step when the file is opened; a file of a newer schema, or another
// program's, is refused and left as it is. One connection, used by one request
// at a time.
class SqliteScoreStore final : public IScoreStore {
  public:
    // The schema this version writes.
    static constexpr int kSchemaVersion = 1;
    // PRAGMA application_id of the server's files ("GWSC").
    static constexpr std::int32_t kApplicationId = 0x47575343;

    // Opens (creating or upgrading) the store in the file. Throws
    // StoreUnavailable when it cannot, StoreTooNew for a newer schema.
    explicit SqliteScoreStore(const std::filesystem::path& file, MidSubmission midSubmission = {});
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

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
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    void Migrate();
    BoardPage PageLocked(std::string_view board, std::int64_t offset, int count);

    std::unique_ptr<sqlite3, Closer> _db;
    MidSubmission _midSubmission;
    std::mutex _mutex;
};

}  // namespace galewright::scores
