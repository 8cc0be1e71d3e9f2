#pragma once

#include <memory>
#include <optional>
#include <string>

#include "scores/IScoreStore.h"
#include "testing/TestSupport.h"

namespace galewright::scores::testing {

// The throw-away PostgreSQL cluster CTest starts for these tests
// (scripts/test-postgres.sh), named by GALEWRIGHT_TEST_POSTGRES, the path of
// its state file. Each Database is a fresh database on it, dropped afterwards.
class TestPostgres {
  public:
    // The cluster's connection string for one database.
    static std::optional<std::string> Connection(const std::string& database = "postgres");
    // Why there is no cluster, for a failure message.
    static std::string Missing();
};

// A store of one kind ("sqlite" or "postgresql") that no other test sees.
class TestStore {
  public:
    explicit TestStore(std::string kind);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // A store on this test's database (each call a new connection to the same data).
    [[nodiscard]] std::unique_ptr<IScoreStore> Open(IScoreStore::MidSubmission mid = {}) const;
    // The --db value a server would be given for the same data.
    [[nodiscard]] std::string DbArgument() const;
    [[nodiscard]] const std::string& Kind() const { return _kind; }

  private:
    std::string _kind;
    galewright::testing::TempDir _dir;
    std::string _database;
};

}  // namespace galewright::scores::testing
