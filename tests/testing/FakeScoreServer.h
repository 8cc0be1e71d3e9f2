/*
 * Runs an HTTP server on a background thread inside the test process and holds players, tokens and
 * scores in memory. Registering a name yields a token; a posted score names its player through
 * that token, and the board routes rank the kept scores afresh on each request. Handlers run on
 * the server's threads while a test calls the public methods from its own, so both sides lock one
 * mutex before touching the shared state. That mutex is not recursive: the route handlers,
 * Register and PostScore take it, while NameOf and Ranked rely on their caller holding it.
 */
#pragma once

#include <httplib.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace galewright::testing {

// A small score server on 127.0.0.1 that speaks the game's score API, for
// the client's tests: it registers names, keeps posted games under their
// idempotency keys and lists boards, and can be told to answer the next
// posts with an error. It verifies nothing: a posted "replay" is the JSON
// {"board": "...", "score": N}.
class FakeScoreServer {
  public:
    // One planned answer to POST /v1/scores.
    struct Answer {
        // The defaults make a plain Answer{} a 503 without a Retry-After header.
        int status = 503;
        std::string reason = "busy";
        std::string error = "The server is busy.";
        // Retry-After in seconds; none when negative.
        int retryAfter = -1;
    };
    // One kept score.
    struct Score {
        std::string board;
        std::string name;
        std::int64_t score = 0;
        // Orders equal scores, the lower value first. PostScore fills it from a counter, AddScore
        // keeps what the test gives.
        std::int64_t postedAt = 0;
    };

    // The routes are set before the listening thread starts, and the constructor returns once the
    // server is running, so a client can connect right away.
    FakeScoreServer() {
        // Takes no lock, as the answer is constant and reads none of the shared state.
        _server.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"status":"ok","dataVersion":"00"})", "application/json");
        });
        _server.Post("/v1/players", [this](const httplib::Request& req, httplib::Response& res) {
            Register(req, res);
        });
        _server.Post("/v1/scores", [this](const httplib::Request& req, httplib::Response& res) {
            PostScore(req, res);
        });
        _server.Get(R"(/v1/boards/([^/]+)/top)",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        const std::lock_guard lock(_mutex);
                        const auto rows = Ranked(req.matches[1]);
                        const std::size_t count =
                            req.has_param("count") ? std::stoul(req.get_param_value("count")) : 10;
                        Board(res, req.matches[1], rows, 0, count);
                    });
        _server.Get(R"(/v1/boards/([^/]+)/around/([^/]+))",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        const std::lock_guard lock(_mutex);
                        const auto rows = Ranked(req.matches[1]);
                        // The false keeps a plus sign in the name as it is instead of turning it
                        // into a space.
                        const std::string name = httplib::detail::decode_url(req.matches[2], false);
                        const auto at = std::find_if(rows.begin(), rows.end(),
                                                     [&](const auto& r) { return r.name == name; });
                        if (at == rows.end()) {
                            Error(res, 404, "player", "No such player.");
                            return;
                        }
                        const std::size_t radius =
                            req.has_param("radius") ? std::stoul(req.get_param_value("radius")) : 5;
                        const auto index = static_cast<std::size_t>(at - rows.begin());
                        // The indexes are unsigned, so the window is clamped at the top of the
                        // board before subtracting. With radius 5, index 7 gives first 2 and count
                        // 11 (rows 2 to 12); index 2 gives first 0 and count 8 (rows 0 to 7).
                        // Board cuts the lower end.
                        const std::size_t first = index >= radius ? index - radius : 0;
                        Board(res, req.matches[1], rows, first, index + radius + 1 - first);
                    });
        _server.Get(R"(/v1/boards/([^/]+)/me)", [this](const httplib::Request& req,
                                                       httplib::Response& res) {
            const std::lock_guard lock(_mutex);
            const std::string name = NameOf(req);
            // The token is checked before the board, so an unknown player gets 401, and a known
            // one without a score on this board gets 404.
            if (name.empty()) {
                Error(res, 401, "token", "Unknown token.");
                return;
            }
            const auto rows = Ranked(req.matches[1]);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (rows[i].name != name) continue;
                res.set_content(nlohmann::json{{"entry", Row(rows, i)}}.dump(), "application/json");
                return;
            }
            Error(res, 404, "no-score", "No score yet.");
        });
        // Binding comes before the thread starts, so the system has already picked a free port and
        // Address() can name it.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
    }
    ~FakeScoreServer() {
        // stop() makes listen_after_bind return, without which the join would wait forever. The
        // join must come before the members go, since the thread uses this object.
        _server.stop();
        _thread.join();
    }
    FakeScoreServer(const FakeScoreServer&) = delete;
    FakeScoreServer& operator=(const FakeScoreServer&) = delete;

    // The address a client is given.
    [[nodiscard]] std::string Address() const {
        return "http://127.0.0.1:" + std::to_string(_port);
    }
    // The next posts answer these, in order, instead of keeping the game.
    void PlanAnswer(Answer answer) {
        // A plan is used up by a post with a known token whose key has no kept game; other posts
        // leave it queued.
        const std::lock_guard lock(_mutex);
        _planned.push_back(std::move(answer));
    }
    // Makes a name someone else's.
    void TakeName(const std::string& name) {
        const std::lock_guard lock(_mutex);
        // Registering the name then gets 409. No token or score comes with it, so the name does
        // not show on a board.
        _names.insert(name);
    }
    // Forgets every player, token and game, as a server with a new database would.
    void ForgetEverything() {
        // The handed-out list stays, so token numbers go on rising: after two players the next
        // token is number 3, and the forgotten ones remain unknown. Planned answers, bodies and
        // the post count stay as well.
        const std::lock_guard lock(_mutex);
        _tokens.clear();
        _names.clear();
        _kept.clear();
        _scores.clear();
    }
    // Adds a score by another player.
    void AddScore(const Score& score) {
        const std::lock_guard lock(_mutex);
        // The name is claimed too, so a client cannot register as this player.
        _names.insert(score.name);
        _scores.push_back(score);
    }
    // Takes a body that is no test game (a real replay) as a game of this
    // board and score.
    void AcceptAnyReplay(const std::string& board, std::int64_t score) {
        // Stays in force for every later post until it is set again.
        const std::lock_guard lock(_mutex);
        _anyReplay = nlohmann::json{{"board", board}, {"score", score}};
    }
    // The bodies of the posts that reached a game's keeping, in order.
    [[nodiscard]] std::vector<std::string> Bodies() const {
        // Includes bodies then refused as damaged, but not posts stopped by the token check, a
        // repeated key or a planned answer.
        const std::lock_guard lock(_mutex);
        return _bodies;
    }
    // Every POST /v1/scores received, whatever it was answered.
    [[nodiscard]] int ScorePosts() const {
        const std::lock_guard lock(_mutex);
        return _scorePosts;
    }
    // The games kept, one per idempotency key.
    [[nodiscard]] std::size_t KeptGames() const {
        const std::lock_guard lock(_mutex);
        return _kept.size();
    }
    // The tokens handed out.
    [[nodiscard]] std::vector<std::string> Tokens() const {
        const std::lock_guard lock(_mutex);
        return _handedOut;
    }
    // The names registered, in order.
    [[nodiscard]] std::vector<std::string> Registered() const {
        const std::lock_guard lock(_mutex);
        return _registered;
    }

  private:
    static void Error(httplib::Response& res, int status, const std::string& reason,
                      const std::string& error) {
        res.status = status;
        res.set_content(nlohmann::json{{"error", error}, {"reason", reason}}.dump(),
                        "application/json");
    }

    // Gives an empty string when the header is missing, is not a bearer one or holds an unknown
    // token; callers turn that into 401. The 7 is the length of "Bearer " with its space.
    std::string NameOf(const httplib::Request& req) const {
        const std::string header = req.get_header_value("Authorization");
        if (!header.starts_with("Bearer ")) return {};
        const auto found = _tokens.find(header.substr(7));
        return found == _tokens.end() ? std::string() : found->second;
    }

    void Register(const httplib::Request& req, httplib::Response& res) {
        const std::lock_guard lock(_mutex);
        // With exceptions off, a malformed body parses to a discarded value, which is not an
        // object and so gets the 400 below.
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("name") || !body["name"].is_string()) {
            Error(res, 400, "name", "A name is needed.");
            return;
        }
        const std::string name = body["name"].get<std::string>();
        // The insert checks and claims the name in one step.
        if (!_names.insert(name).second) {
            Error(res, 409, "name-taken", "That name is taken.");
            return;
        }
        // Numbered before the push, so the first token is 1; the id below is read after the push
        // and is the same number.
        const std::string token =
            "secret-token-" + std::to_string(_handedOut.size() + 1) + "-Zq8xW2vP";
        _tokens[token] = name;
        _handedOut.push_back(token);
        _registered.push_back(name);
        res.status = 201;
        res.set_content(nlohmann::json{{"player", {{"id", _handedOut.size()}, {"name", name}}},
                                       {"token", token}}
                            .dump(),
                        "application/json");
    }

    void PostScore(const httplib::Request& req, httplib::Response& res) {
        const std::lock_guard lock(_mutex);
        // Counted before any check, so refused and repeated posts count too.
        ++_scorePosts;
        const std::string name = NameOf(req);
        if (name.empty()) {
            Error(res, 401, "token", "Unknown token.");
            return;
        }
        const std::string key = req.get_header_value("Idempotency-Key");
        // A repeated key gets the first answer's body again, with 200 instead of 201, and adds no
        // score. This comes before the planned answers, so a repeat does not use one up. The
        // player's name is part of the key, so two players may send the same one.
        if (const auto kept = _kept.find(name + "/" + key); kept != _kept.end()) {
            res.status = 200;
            res.set_content(kept->second, "application/json");
            return;
        }
        if (!_planned.empty()) {
            // Nothing is stored under the key here, so a retry with the same key can still be
            // kept.
            const Answer answer = _planned.front();
            _planned.pop_front();
            Error(res, answer.status, answer.reason, answer.error);
            if (answer.retryAfter >= 0) {
                res.set_header("Retry-After", std::to_string(answer.retryAfter));
            }
            return;
        }
        _bodies.push_back(req.body);
        auto game = nlohmann::json::parse(req.body, nullptr, false);
        // Only a body without a board is replaced; one that has a board but no score still gets
        // 422.
        if ((!game.is_object() || !game.contains("board")) && _anyReplay) game = *_anyReplay;
        if (!game.is_object() || !game.contains("board") || !game.contains("score")) {
            Error(res, 422, "damaged", "The replay cannot be read.");
            return;
        }
        Score score{game["board"].get<std::string>(), name, game["score"].get<std::int64_t>(),
                    static_cast<std::int64_t>(_scores.size() + 1)};
        _scores.push_back(score);
        // Ranked after the new score is added. The rank is that of the player's best game, which
        // may not be this one: a lone player with 500 who posts 300 is answered score 300, rank 1.
        const auto rows = Ranked(score.board);
        int rank = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].name == name) rank = RankAt(rows, i);
        }
        const std::string answer = nlohmann::json{
            {"board", score.board},
            {"score", score.score},
            {"rank", rank},
            {"id", std::to_string(_kept.size() +
                                  1)}}.dump();
        // The whole body is stored so that a repeat returns the same id and rank, even if the
        // board has changed since.
        _kept[name + "/" + key] = answer;
        res.status = 201;
        res.set_content(answer, "application/json");
    }

    // Each player's best on a board, best first.
    std::vector<Score> Ranked(const std::string& board) const {
        std::map<std::string, Score> best;
        for (const Score& s : _scores) {
            if (s.board != board) continue;
            // emplace leaves an existing entry alone, so a later score replaces it only when
            // strictly higher; of two equal ones the first added stays.
            auto [at, added] = best.emplace(s.name, s);
            if (!added && s.score > at->second.score) at->second = s;
        }
        std::vector<Score> rows;
        rows.reserve(best.size());
        for (auto& [name, s] : best) rows.push_back(s);
        // Rows equal in both score and postedAt keep the map's order, which is by name.
        std::stable_sort(rows.begin(), rows.end(), [](const Score& a, const Score& b) {
            return a.score != b.score ? a.score > b.score : a.postedAt < b.postedAt;
        });
        return rows;
    }
    // Equal scores share a rank and the next one skips: 900, 700, 700, 500 rank 1, 2, 2, 4. Needs
    // rows sorted best first, as it looks only at those before i.
    static int RankAt(const std::vector<Score>& rows, std::size_t i) {
        int rank = 1;
        for (std::size_t j = 0; j < i; ++j) {
            if (rows[j].score > rows[i].score) ++rank;
        }
        return rank;
    }
    static nlohmann::json Row(const std::vector<Score>& rows, std::size_t i) {
        return {{"rank", RankAt(rows, i)},
                {"name", rows[i].name},
                {"score", rows[i].score},
                {"postedAt", rows[i].postedAt}};
    }
    static void Board(httplib::Response& res, const std::string& board,
                      const std::vector<Score>& rows, std::size_t first, std::size_t count) {
        // A first beyond the end leaves the entries empty, while total still counts every row of
        // the board.
        nlohmann::json entries = nlohmann::json::array();
        for (std::size_t i = first; i < rows.size() && i < first + count; ++i) {
            entries.push_back(Row(rows, i));
        }
        res.set_content(
            nlohmann::json{{"board", board}, {"total", rows.size()}, {"entries", entries}}.dump(),
            "application/json");
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    // Mutable so that the const getters can lock it.
    mutable std::mutex _mutex;
    std::deque<Answer> _planned;
    // Holds names without a token too, from TakeName and AddScore.
    std::set<std::string> _names;
    // From token to player name.
    std::map<std::string, std::string> _tokens;
    std::vector<std::string> _handedOut;
    std::vector<std::string> _registered;
    std::vector<Score> _scores;
    // From player name and idempotency key, joined by a slash, to the body first answered.
    std::map<std::string, std::string> _kept;
    std::optional<nlohmann::json> _anyReplay;
    std::vector<std::string> _bodies;
    int _scorePosts = 0;
};

}  // namespace galewright::testing
