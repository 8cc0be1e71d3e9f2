#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "scores/ScoresServer.h"

namespace galewright::scores {

// What galewright-scores is started with, read from its command line.
struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8477;
    // "sqlite:PATH" or a PostgreSQL connection string ("postgresql://...").
    std::string database = "sqlite:galewright-scores.db";
    // A file holding the PostgreSQL password (instead of PGPASSWORD).
    std::filesystem::path passwordFile;
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
    int workers = 2;
    int queue = 16;
    double cpuBudgetSeconds = 60.0;
    ServerLimits limits;
    bool help = false;
    std::string helpText;
    // The child's side of a verification (VerifierProcess): the replay file
    // and the data version to check it against.
    std::filesystem::path verifyReplay;
    std::string dataVersion;

    // True for a --db naming SQLite; its file is SqlitePath.
    [[nodiscard]] bool UsesSqlite() const { return database.starts_with("sqlite:"); }
    [[nodiscard]] std::filesystem::path SqlitePath() const { return database.substr(7); }

    // Reads the arguments (without the program's name); a failure is one line
    // that names the option and says what it takes.
    static platform::Result<ServerSettings> Parse(const std::vector<std::string_view>& args);
};

}  // namespace galewright::scores
