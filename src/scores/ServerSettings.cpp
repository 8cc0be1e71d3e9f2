/*
 * Turns the command line into the settings of one run, or into an error text for the user. An
 * option table feeds the parser, and Parse then picks one of three outcomes: help, the
 * verification of a single replay, or the full server settings. The first two return early, so the
 * server's options are examined only for the third. There, options that were not given keep the
 * defaults of ServerSettings and ServerLimits, and combinations that cannot work are refused
 * before a server is built.
 */
#include "scores/ServerSettings.h"

#include <charconv>

#include "platform/CommandLine.h"

namespace galewright::scores {

namespace {

using platform::CommandLine;

// The defaults named in these texts are written by hand; the ones in force are the initial values
// in ServerSettings and ServerLimits. The bounds of the Count options appear again in the calls of
// whole in Parse, so a change must be made in both places.
CommandLine MakeCommandLine() {
    return CommandLine(
        "galewright-scores",
        "The online score server: keeps players and the free-play boards, and stores a score "
        "only after playing its replay again. Plain HTTP listens on loopback only; give "
        "--tls-cert and --tls-key for HTTPS anywhere.",
        {
            {"listen", CommandLine::Kind::Text, "ADDR:PORT",
             "where to listen (default 127.0.0.1:8477; port 0 takes a free one)"},
            {"db", CommandLine::Kind::Text, "STORE",
             "sqlite:PATH (the default, sqlite:galewright-scores.db) or a PostgreSQL "
             "connection string, postgresql://USER@HOST:PORT/DB; the password comes from "
             "PGPASSWORD, ~/.pgpass or --db-password-file, never from the log"},
            {"db-password-file", CommandLine::Kind::Text, "FILE",
             "read the PostgreSQL password from FILE (its first line)"},
            {"tls-cert", CommandLine::Kind::Text, "FILE", "the certificate (PEM) for HTTPS"},
            {"tls-key", CommandLine::Kind::Text, "FILE", "the private key (PEM) for HTTPS"},
            {"workers", CommandLine::Kind::Count, "N", "replays verified at once (default 2)", 1,
             256},
            {"queue", CommandLine::Kind::Count, "N",
             "replays that may wait for a verifier before submissions are refused as busy "
             "(default 16)",
             0, 100000},
            {"cpu-budget", CommandLine::Kind::Number, "SECONDS",
             "CPU time one replay's verification may take (default 60)", 0.1, 3600},
            {"max-body", CommandLine::Kind::Number, "BYTES",
             "the largest request body, a replay's (default 2097152)", 1024, 1073741824},
            {"json-depth", CommandLine::Kind::Count, "N",
             "how deep a JSON body may nest (default 8)", 1, 64},
            {"token-rate", CommandLine::Kind::Number, "PER_SECOND",
             "requests a player's token may make each second (default 0.5)", 0.001, 100000},
            {"token-burst", CommandLine::Kind::Number, "N",
             "requests a token may make at once (default 10)", 1, 100000},
            {"address-rate", CommandLine::Kind::Number, "PER_SECOND",
             "requests one client address may make each second (default 20)", 0.001, 1000000},
            {"address-burst", CommandLine::Kind::Number, "N",
             "requests an address may make at once (default 60)", 1, 1000000},
            {"read-timeout", CommandLine::Kind::Count, "SECONDS",
             "drop a client that sends nothing for this long (default 10)", 1, 3600},
            {"write-timeout", CommandLine::Kind::Count, "SECONDS",
             "drop a client that reads nothing for this long (default 10)", 1, 3600},
            {"http-threads", CommandLine::Kind::Count, "N",
             "requests answered at once (default 16)", 1, 1024},
            {"verify-replay", CommandLine::Kind::Text, "FILE",
             "(used by the server itself) verify one replay and print the verdict as JSON"},
            {"data-version", CommandLine::Kind::Text, "HEX",
             "(with --verify-replay) the game data version the replay must have"},
        });
}

// "HOST:PORT", "[::1]:PORT".
platform::Result<std::pair<std::string, int>> ParseListen(const CommandLine& cli,
                                                          const std::string& text) {
    // The last colon separates the port, because an IPv6 host has colons of its own: "[::1]:8477"
    // splits into "[::1]" and "8477".
    const auto colon = text.rfind(':');
    const std::string expected = "ADDR:PORT, a host and a port from 0 to 65535 (127.0.0.1:8477)";
    // A colon in first place means an empty host, so ":8477" is refused and not taken as every
    // address.
    if (colon == std::string::npos || colon == 0) {
        return platform::Fail(cli.InvalidValue("listen", text, expected));
    }
    std::string host = text.substr(0, colon);
    // The brackets only set an IPv6 address apart from its port and are dropped: "[::1]" becomes
    // "::1". The size test leaves a bare "[]" as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string portText = text.substr(colon + 1);
    int port = -1;
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The whole text must be a number: "80x" stops at the x and is refused, and 70000 parses but
    // exceeds 65535. Port 0 passes and later asks the system for a free port.
    if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() ||
        port < 0 || port > 65535) {
        return platform::Fail(cli.InvalidValue("listen", text, expected));
    }
    return std::pair{host, port};
}

}  // namespace

platform::Result<ServerSettings> ServerSettings::Parse(const std::vector<std::string_view>& args) {
    CommandLine cli = MakeCommandLine();
    if (auto parsed = cli.Parse(args); !parsed) return platform::Fail(parsed.Error());
    ServerSettings settings;
    // Looked at before other values, so help is shown even beside a setting that would be refused
    // further down.
    if (cli.Has("help")) {
        settings.help = true;
        settings.helpText = cli.HelpText();
        return settings;
    }
    // This mode ends here: address, database and TLS options are neither read nor checked, while
    // the CPU budget still applies. It is also the only mode in which Parse fills dataVersion.
    if (cli.Has("verify-replay")) {
        settings.verifyReplay = cli.Text("verify-replay");
        settings.dataVersion = cli.Text("data-version");
        settings.cpuBudgetSeconds = cli.Number("cpu-budget", settings.cpuBudgetSeconds);
        if (settings.dataVersion.empty()) {
            return platform::Fail(cli.Needs("verify-replay", "--data-version"));
        }
        return settings;
    }
    // Without the option, host and port keep their defaults as a pair; when it is given, both are
    // replaced.
    if (cli.Has("listen")) {
        auto listen = ParseListen(cli, cli.Text("listen"));
        if (!listen) return platform::Fail(listen.Error());
        settings.host = listen.Value().first;
        settings.port = listen.Value().second;
    }
    settings.database = cli.Text("db", settings.database);
    // Both spellings of the PostgreSQL scheme are accepted. Anything else must be an SQLite store
    // with a path that is not empty, so "sqlite:" alone is refused.
    const bool postgres = settings.database.starts_with("postgresql://") ||
                          settings.database.starts_with("postgres://");
    if (!postgres && (!settings.UsesSqlite() || settings.SqlitePath().empty())) {
        // The value may hold a password: it is not repeated.
        return platform::Fail(cli.InvalidValue(
            "db", settings.database.substr(0, settings.database.find(':')) + ":...",
            "sqlite:PATH or postgresql://USER@HOST:PORT/DB"));
    }
    settings.passwordFile = cli.Text("db-password-file");
    // A password file beside an SQLite store is refused instead of being silently ignored.
    if (!settings.passwordFile.empty() && !postgres) {
        return platform::Fail(cli.Needs("db-password-file", "a PostgreSQL --db"));
    }
    settings.certificate = cli.Text("tls-cert");
    settings.privateKey = cli.Text("tls-key");
    // One file without the other is an error, because ScoresServer turns to plain HTTP unless both
    // are set, and the user who gave one expects HTTPS.
    if (settings.certificate.empty() != settings.privateKey.empty()) {
        // The message starts from the option that was given and names the missing one: with only
        // --tls-key, the certificate is empty and the text says that tls-key needs --tls-cert.
        return platform::Fail(cli.Needs(settings.certificate.empty() ? "tls-key" : "tls-cert",
                                        settings.certificate.empty() ? "--tls-cert" : "--tls-key"));
    }
    // Whole numbers within a range; Count options are read as 0 or more.
    std::string problem;
    // The same rule as in ScoresServer::Bind, applied early so that it is reported as a bad
    // option. Testing the certificate is enough, since by now both files are set or neither is.
    if (settings.certificate.empty() && !ScoresServer::IsLoopback(settings.host)) {
        return platform::Fail(cli.InvalidValue(
            "listen", cli.Text("listen"),
            "a loopback address (127.0.0.1:PORT, [::1]:PORT) for plain HTTP; give --tls-cert "
            "and --tls-key to listen anywhere else"));
    }
    // Cannot return an error from Parse itself, so it notes the problem and hands back the
    // fallback; the test at the end reports it. If several values are out of range, the last one
    // read is named.
    const auto whole = [&](std::string_view name, int fallback, int low, int high) {
        const std::int64_t value = cli.Count(name, fallback);
        // Compared as 64 bits before narrowing: 4294967298 cast to int first would turn into 2 and
        // pass as a valid number of workers.
        if (value < low || value > high) {
            problem = cli.InvalidValue(
                name, std::to_string(value),
                "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
            return fallback;
        }
        return static_cast<int>(value);
    };
    settings.workers = whole("workers", settings.workers, 1, 256);
    settings.queue = whole("queue", settings.queue, 0, 100000);
    settings.cpuBudgetSeconds = cli.Number("cpu-budget", settings.cpuBudgetSeconds);
    // The size limit for JSON bodies, the keep-alive time and the retry delay have no option and
    // keep their defaults.
    ServerLimits& limits = settings.limits;
    // Read as a floating-point number, which holds whole byte counts of this size exactly; a
    // fraction is cut off, so 2048.5 becomes 2048.
    limits.maxReplayBytes = static_cast<std::size_t>(
        cli.Number("max-body", static_cast<double>(limits.maxReplayBytes)));
    limits.maxJsonDepth = whole("json-depth", limits.maxJsonDepth, 1, 64);
    // Rates may be fractions: 0.5 allows one request every two seconds once the burst is spent.
    limits.tokenPerSecond = cli.Number("token-rate", limits.tokenPerSecond);
    limits.tokenBurst = cli.Number("token-burst", limits.tokenBurst);
    limits.addressPerSecond = cli.Number("address-rate", limits.addressPerSecond);
    limits.addressBurst = cli.Number("address-burst", limits.addressBurst);
    limits.readTimeoutSeconds = whole("read-timeout", limits.readTimeoutSeconds, 1, 3600);
    limits.writeTimeoutSeconds = whole("write-timeout", limits.writeTimeoutSeconds, 1, 3600);
    limits.httpThreads = whole("http-threads", limits.httpThreads, 1, 1024);
    // Must stay after the last use of whole, or an out-of-range value read later would quietly
    // become its default.
    if (!problem.empty()) return platform::Fail(problem);
    return settings;
}

}  // namespace galewright::scores
