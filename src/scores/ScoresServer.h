#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "scores/IScoreStore.h"
#include "scores/RateLimiter.h"
#include "scores/ReplayVerifier.h"
#include "scores/VerifierPool.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace galewright::scores {

// What one server lets a client do.
struct ServerLimits {
    std::size_t maxReplayBytes = std::size_t{2} * 1024 * 1024;  // a submission's body
    std::size_t maxJsonBytes = 4096;                            // any JSON body
    int maxJsonDepth = 8;
    double tokenPerSecond = 0.5;  // per player token
    double tokenBurst = 10;
    double addressPerSecond = 20;  // per client address
    double addressBurst = 60;
    int readTimeoutSeconds = 10;  // a client that sends slower is dropped
    int writeTimeoutSeconds = 10;
    int keepAliveSeconds = 5;
    int httpThreads = 16;
    int busyRetrySeconds = 5;  // Retry-After of a 503
};

// The score server's HTTP/JSON front (the routes of the API under /v1). It
// keeps no state of its own beyond the rate limits: players and scores are in
// the store, so any number of servers can share one database. Each request is
// logged by method, path and status; tokens, bodies and passwords never are.
class ScoresServer {
  public:
    struct Options {
        ServerLimits limits;
        // The game data this server verifies against (GET /v1/health).
        std::string dataVersion;
        // Both set: HTTPS with this certificate and key (PEM files).
        std::filesystem::path certificate;
        std::filesystem::path privateKey;
        // Receives one line per request and per problem.
        std::function<void(std::string_view)> log;
        // Seconds since 1970 (UTC) for a score's postedAt; the system clock without it.
        std::function<std::int64_t()> now;
    };

    // The server answers from the store and verifies submissions in the pool;
    // `checker` refuses what a replay's header alone refuses, before it queues.
    ScoresServer(IScoreStore& store, VerifierPool& pool, const ReplayVerifier& checker,
                 Options options);
    ~ScoresServer();
    ScoresServer(const ScoresServer&) = delete;
    ScoresServer& operator=(const ScoresServer&) = delete;

    // True when the host is a loopback address (127.0.0.0/8, ::1, localhost):
    // the only place plain HTTP may listen.
    static bool IsLoopback(std::string_view host);
    // Binds the address; port 0 takes a free one. Returns the port bound, or
    // why it could not (plain HTTP on a public address included).
    platform::Result<int> Bind(const std::string& host, int port);
    // Answers requests until Stop; call after Bind.
    void Run();
    // Makes Run return; safe from any thread.
    void Stop();
    // True while Run answers.
    [[nodiscard]] bool Running() const;

  private:
    void Route();
    void Health(const httplib::Request& request, httplib::Response& response);
    void Register(const httplib::Request& request, httplib::Response& response);
    void Submit(const httplib::Request& request, httplib::Response& response);
    void Board(const httplib::Request& request, httplib::Response& response);
    void Me(const httplib::Request& request, httplib::Response& response);
    // The player the request's bearer token names; answers 401 or 429 when none may go on.
    std::optional<PlayerRecord> Authorize(const httplib::Request& request,
                                          httplib::Response& response);
    // Answers 429 when the client's address has used up its requests.
    bool AddressAllowed(const httplib::Request& request, httplib::Response& response);
    void Log(std::string_view line) const;

    IScoreStore& _store;
    VerifierPool& _pool;
    const ReplayVerifier& _checker;
    Options _options;
    RateLimiter _tokenLimit;
    RateLimiter _addressLimit;
    std::unique_ptr<httplib::Server> _http;
};

}  // namespace galewright::scores
