// The server's command line: every wrong value is refused with a line that
// names the option; nothing in the refusal repeats a password.
#include <gtest/gtest.h>

#include "scores/PostgresScoreStore.h"
#include "scores/ServerSettings.h"

namespace galewright::scores {
namespace {

// Checks how ServerSettings::Parse reads a command line and how PostgresScoreStore::Redacted hides
// passwords. Tests of good arguments go through this helper, which reports a refusal as a failure
// and hands back default settings, so the checks after it still run. The test of bad arguments
// calls Parse itself, because there the error is what counts.
ServerSettings Parsed(const std::vector<std::string_view>& args) {
    auto parsed = ServerSettings::Parse(args);
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.Error());
    return parsed ? parsed.Value() : ServerSettings{};
}

TEST(ServerSettingsTest, ReadsTheStoreTheAddressAndTheLimits) {
    // The brackets keep the colons of an IPv6 address apart from the port, and the host comes back
    // without them. A queue of 0 is accepted, although 0 workers are refused in the next test.
    const ServerSettings settings =
        Parsed({"--listen", "[::1]:0", "--db", "sqlite:x.db", "--workers", "3", "--queue", "0",
                "--token-rate", "2.5", "--max-body", "4096"});
    EXPECT_EQ(settings.host, "::1");
    EXPECT_EQ(settings.port, 0);
    EXPECT_TRUE(settings.UsesSqlite());
    EXPECT_EQ(settings.SqlitePath(), "x.db");
    EXPECT_EQ(settings.workers, 3);
    EXPECT_EQ(settings.queue, 0);
    EXPECT_DOUBLE_EQ(settings.limits.tokenPerSecond, 2.5);
    EXPECT_EQ(settings.limits.maxReplayBytes, 4096U);
    // An address off loopback is accepted here because a certificate and key come with it.
    const ServerSettings tls =
        Parsed({"--listen", "0.0.0.0:443", "--tls-cert", "c.pem", "--tls-key", "k.pem", "--db",
                "postgresql://scores@db.example/scores"});
    EXPECT_FALSE(tls.UsesSqlite());
    EXPECT_EQ(tls.port, 443);
}

TEST(ServerSettingsTest, AWrongValueNamesItsOption) {
    // Each row pairs the arguments with the option the error must mention. Some rows hold a bad
    // value, others an option that is refused when given alone, such as --tls-cert without a key.
    const struct {
        std::vector<std::string_view> args;
        const char* option;
    } cases[] = {
        {{"--listen", "127.0.0.1"}, "--listen"},
        {{"--listen", "127.0.0.1:70000"}, "--listen"},
        {{"--listen", "0.0.0.0:8477"}, "--listen"},  // plain HTTP off loopback
        {{"--db", "mysql://root:hunter2@x/db"}, "--db"},
        {{"--db", "sqlite:"}, "--db"},
        {{"--workers", "0"}, "--workers"},
        {{"--workers", "2.5"}, "--workers"},
        {{"--cpu-budget", "-1"}, "--cpu-budget"},
        {{"--tls-cert", "c.pem"}, "--tls-cert"},
        {{"--db-password-file", "pw"}, "--db-password-file"},
        {{"--verify-replay", "r.gwr"}, "--verify-replay"},
        {{"--bogus"}, "--bogus"},
    };
    for (const auto& c : cases) {
        const auto parsed = ServerSettings::Parse(c.args);
        ASSERT_FALSE(parsed) << c.option;
        EXPECT_NE(parsed.Error().find(c.option), std::string::npos) << parsed.Error();
        // Only the mysql row contains this password: its error has to name --db without quoting
        // the value.
        EXPECT_EQ(parsed.Error().find("hunter2"), std::string::npos) << parsed.Error();
    }
}

TEST(ServerSettingsTest, ConnectionStringsAreLoggedWithoutTheirPassword) {
    EXPECT_EQ(PostgresScoreStore::Redacted("postgresql://scores:s3cret@db:5432/scores"),
              "postgresql://scores:***@db:5432/scores");
    // The quoted value has a space in it, so the mask must cover everything up to the closing
    // quote; stopping at the space would leave b' in the log.
    EXPECT_EQ(PostgresScoreStore::Redacted("host=db password='a b' user=x"),
              "host=db password=*** user=x");
    // As a query parameter the password ends at the '&', and sslmode stays readable.
    EXPECT_EQ(
        PostgresScoreStore::Redacted("postgresql://db/scores?password=s3cret&sslmode=require"),
        "postgresql://db/scores?password=***&sslmode=require");
    // With no password the text comes back unchanged, and the user name is not taken for one.
    EXPECT_EQ(PostgresScoreStore::Redacted("postgresql://scores@db/scores"),
              "postgresql://scores@db/scores");
}

}  // namespace
}  // namespace galewright::scores
