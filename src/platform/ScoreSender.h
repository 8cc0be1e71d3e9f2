#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IGamesService.h"
#include "platform/Random.h"
#include "platform/ScoreServerClient.h"

namespace galewright::platform {

class Log;
class ScorePostQueue;
class ScoreServerSecrets;

// The online service's network work, one step at a time: registering the
// player's name, sending the posts that are due and reading boards. It runs
// on the service's own thread and never on the main one; its rules (what is
// tried again, what ends a post) are here, so that they can be checked
// without threads or clocks.
class ScoreSender {
  public:
    // Something the player should hear of.
    struct Notice {
        enum class Kind {
            Refused,    // the server refused a post for good (told once)
            NameTaken,  // the player's name belongs to someone else there
        };
        Kind kind = Kind::Refused;
        // The line the player reads.
        std::string text;
        // The refused post, to be noted as told once it was.
        std::int64_t postId = 0;
    };
    // A board as the server last gave it.
    struct BoardRead {
        std::string board;
        // False when the server could not be reached (the rest is empty).
        bool read = false;
        std::vector<LeaderboardEntry> top;
        std::optional<LeaderboardEntry> best;
        std::vector<LeaderboardEntry> around;
    };

    // How many rows around the player's best a board read asks for, each side.
    static constexpr int kAroundRadius = 2;
    // How many of the best scores a board read asks for.
    static constexpr int kTopCount = 10;

    // The collaborators outlive the sender.
    ScoreSender(ScorePostQueue& queue, ScoreServerSecrets& secrets, Log& log, Random random,
                ScoreServerClient::Timeouts timeouts = {});
    ~ScoreSender();
    ScoreSender(const ScoreSender&) = delete;
    ScoreSender& operator=(const ScoreSender&) = delete;

    // The server to talk to; none turns the network off.
    void SetServer(std::optional<ScoreServerAddress> server);
    // The name the player goes by; a new one is registered at the next post.
    void SetPlayerName(std::string name);
    // Sends the posts due at `nowMs` one after another, until none is left
    // or one must wait; returns what the player should hear of.
    [[nodiscard]] std::vector<Notice> SendDue(std::int64_t nowMs);
    // Reads a board's best scores and, once registered, the player's best
    // and the rows around it.
    [[nodiscard]] BoardRead ReadBoard(std::string_view board);
    // Ends a request under way; the only call another thread may make.
    void Abort();
    // True when the last request reached the server (it answered, whatever
    // it said); false before any or after one that could not.
    [[nodiscard]] bool Reachable() const { return _reachable; }
    // True once a request was made to the server set last.
    [[nodiscard]] bool Tried() const { return _tried; }

  private:
    // The token for the player's name on the server, registering it when
    // needed; empty when there is none yet (the notices then say whether
    // the name is taken, and retryAfterMs how long the server asked to wait).
    std::string Token(std::vector<Notice>& notices, std::optional<std::int64_t>& retryAfterMs);
    void Note(const ScoreServerReply& reply);

    ScorePostQueue& _queue;
    ScoreServerSecrets& _secrets;
    Log& _log;
    Random _random;
    ScoreServerClient::Timeouts _timeouts;
    std::optional<ScoreServerAddress> _server;
    // Guards the client's replacement against Abort.
    std::mutex _clientMutex;
    std::unique_ptr<ScoreServerClient> _client;
    std::string _name;
    bool _reachable = false;
    bool _tried = false;
};

}  // namespace galewright::platform
