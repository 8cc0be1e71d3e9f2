#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/IGamesService.h"
#include "platform/Result.h"

namespace httplib {
class Client;
}

namespace galewright::platform {

// Where the online leaderboards' server is, as the settings give it.
struct ScoreServerAddress {
    // "http" or "https".
    std::string scheme;
    std::string host;
    int port = 0;

    // "scheme://host:port": what the client connects to, and what a
    // registration is kept under (a token belongs to one server).
    [[nodiscard]] std::string Origin() const;
    // Reads a typed address ("https://scores.example.org",
    // "http://127.0.0.1:8080"). Plain http is only for this computer (a
    // loopback address), since a token and scores would otherwise cross the
    // network readable; fails with a line for the player for that, another
    // scheme, a path or a port out of range.
    static Result<ScoreServerAddress> Parse(std::string_view typed);
};

// One answer of the score server, sorted by what the client does with it.
struct ScoreServerReply {
    enum class Kind {
        Ok,        // a 2xx answer
        Refused,   // a 4xx answer other than 429: asking again changes nothing
        TryLater,  // no answer, a 5xx or a 429: worth another try later
    };
    Kind kind = Kind::TryLater;
    // The HTTP status; 0 when no answer came.
    int status = 0;
    // The answer's JSON (null when it had none or it did not parse).
    nlohmann::json body;
    // The error's code ("name-taken", "mismatch", ...); empty on success.
    std::string reason;
    // What went wrong, as a line for a person.
    std::string message;
    // How long the server asked the client to wait (Retry-After).
    std::optional<std::int64_t> retryAfterMs;
};

// The score server's HTTP API as the game uses it (one request at a time,
// each with time limits on connecting, sending and reading, so a server that
// stops answering never holds the sender for long). https:// checks the
// server's certificate and name against the system's authorities.
class ScoreServerClient {
  public:
    // The time limits of every request, in seconds.
    struct Timeouts {
        int connect = 5;
        // A post waits while the server plays the game through again.
        int read = 30;
        int write = 15;
    };

    ScoreServerClient(const ScoreServerAddress& address, Timeouts timeouts);
    ~ScoreServerClient();
    ScoreServerClient(const ScoreServerClient&) = delete;
    ScoreServerClient& operator=(const ScoreServerClient&) = delete;

    // Ends a request under way from another thread (it fails at once).
    void Stop();
    // GET /v1/health.
    [[nodiscard]] ScoreServerReply Health();
    // POST /v1/players: registers a name; the body holds the token.
    [[nodiscard]] ScoreServerReply Register(std::string_view name);
    // POST /v1/scores: sends a finished game's replay under its key.
    [[nodiscard]] ScoreServerReply PostScore(std::string_view token, std::string_view key,
                                             std::span<const std::uint8_t> replay);
    // GET /v1/boards/<board>/top.
    [[nodiscard]] ScoreServerReply Top(std::string_view board, int count);
    // GET /v1/boards/<board>/around/<name>.
    [[nodiscard]] ScoreServerReply Around(std::string_view board, std::string_view name,
                                          int radius);
    // GET /v1/boards/<board>/me.
    [[nodiscard]] ScoreServerReply Best(std::string_view board, std::string_view token);

    // The rows of a board's answer ({"entries": [...]}); rows that are not
    // one are left out.
    [[nodiscard]] static std::vector<LeaderboardEntry> Entries(const nlohmann::json& body);
    // One row ({"rank":..,"name":..,"score":..,"postedAt":..}), if it is one.
    [[nodiscard]] static std::optional<LeaderboardEntry> Entry(const nlohmann::json& row);
    // A path segment with every byte but the unreserved ones percent-encoded.
    [[nodiscard]] static std::string EncodeSegment(std::string_view text);

  private:
    std::unique_ptr<httplib::Client> _http;
};

}  // namespace galewright::platform
