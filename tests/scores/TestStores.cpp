#include "TestStores.h"

#include <gtest/gtest.h>

#include <pqxx/pqxx>

#include <cstdlib>
#include <fstream>

#include "scores/PlayerToken.h"
#include "scores/PostgresScoreStore.h"
#include "scores/SqliteScoreStore.h"

namespace galewright::scores::testing {

namespace {
constexpr const char* kStateVariable = "GALEWRIGHT_TEST_POSTGRES";
}

std::optional<std::string> TestPostgres::Connection(const std::string& database) {
    const char* state = std::getenv(kStateVariable);
    if (state == nullptr || *state == '\0') return std::nullopt;
    std::ifstream in(state);
    std::string dir;
    int port = 0;
    if (!(in >> dir >> port)) return std::nullopt;
    return "postgresql://galewright@127.0.0.1:" + std::to_string(port) + "/" + database;
}

std::string TestPostgres::Missing() {
    const char* state = std::getenv(kStateVariable);
    return std::string("no test PostgreSQL: ") + kStateVariable + " is " +
           (state ? std::string("'") + state + "' without a running cluster" : "unset") +
           " (run the tests through ctest, which starts one with scripts/test-postgres.sh)";
}

TestStore::TestStore(std::string kind) : _kind(std::move(kind)) {
    if (_kind != "postgresql") return;
    const auto admin = TestPostgres::Connection();
    if (!admin) {
        ADD_FAILURE() << TestPostgres::Missing();
        return;
    }
    // Database names cannot be bound; this one is made of hex digits only.
    _database = "t_" + PlayerToken::Hash(PlayerToken::New()).substr(0, 16);
    pqxx::connection connection(*admin);
    pqxx::nontransaction work(connection);
    work.exec("CREATE DATABASE " + _database);
}

TestStore::~TestStore() {
    if (_database.empty()) return;
    try {
        pqxx::connection connection(*TestPostgres::Connection());
        pqxx::nontransaction work(connection);
        work.exec("DROP DATABASE IF EXISTS " + _database + " WITH (FORCE)");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot drop the test database: " << e.what();
    }
}

std::unique_ptr<IScoreStore> TestStore::Open(IScoreStore::MidSubmission mid) const {
    if (_kind == "sqlite") {
        return std::make_unique<SqliteScoreStore>(_dir.Path() / "scores.db", std::move(mid));
    }
    return std::make_unique<PostgresScoreStore>(*TestPostgres::Connection(_database), 2,
                                                std::move(mid));
}

std::string TestStore::DbArgument() const {
    if (_kind == "sqlite") return "sqlite:" + (_dir.Path() / "scores.db").string();
    return *TestPostgres::Connection(_database);
}

}  // namespace galewright::scores::testing

// Debian 12's libpqxx 6.4 leaks a libpq result when a connection breaks in the
// middle of a transaction (the PostgreSQL restart test does that on purpose);
// the leak is the library's, so the leak checker of the sanitizer build is
// told to pass over it. Other builds never call this.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libpq.so.5\nleak:libpqxx-6.4.so\n";
}
