/*
 * Answers the score API over HTTP or HTTPS: it registers players, takes replay submissions and
 * serves pages of the boards. The constructor builds the library server and registers the routes;
 * after that Bind must succeed before Run. A request spends one unit of its address's allowance,
 * then reaches its handler, which either writes a complete answer or leaves through an exception
 * that the handler set in Route turns into a 503 or 500. Submissions pass from cheap checks to
 * costly ones: token, idempotency key, the replay's own contents, the verifier pool, and last the
 * store. Handlers run on several threads at once and share the store, the pool, the checker and
 * the two rate limiters.
 */
#include "scores/ScoresServer.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <charconv>
#include <chrono>
#include <future>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/IGamesService.h"
#include "replay/ReplayReader.h"
#include "scores/PlayerToken.h"

namespace galewright::scores {

namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

// Board and Me answer 404 for a name that is not listed here. Submit does not consult the list,
// since its board comes from the verdict, so a board the verifier can return must also stand here
// or its stored scores cannot be read.
constexpr std::string_view kBoards[] = {"realistic_freeplay", "global_warming_freeplay"};
// The refusal texts in Board and Submit spell these limits out as 100, 25 and 64; change them
// together.
constexpr int kMaxCount = 100;
constexpr int kMaxRadius = 25;
constexpr std::size_t kMaxKeyLength = 64;

// The body set here is never empty, and the error handler in Route relies on that to tell a
// finished refusal from a bare status set by the library.
void Answer(Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// The reason is a short fixed code a program can branch on, while the message is meant for people
// and may change freely.
void Refuse(Response& response, int status, std::string_view reason, std::string_view message) {
    Answer(response, status, {{"error", std::string(message)}, {"reason", std::string(reason)}});
}

// Retry-After is given in whole seconds, the form HTTP allows beside a date.
void RefuseLater(Response& response, int status, std::string_view reason, std::string_view message,
                 int seconds) {
    Refuse(response, status, reason, message);
    response.set_header("Retry-After", std::to_string(seconds));
}

// True when no array or object nests deeper than `limit` (strings skipped).
bool WithinDepth(std::string_view text, int limit) {
    // Depth counts the brackets open at this point: with a limit of 1, {"a":[1]} reaches 1 at the
    // brace and 2 at the bracket, so it is refused. Nothing else about the text is judged;
    // malformed JSON may pass and is left to json::parse.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string and a
                // bracket after it is not counted by mistake.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The comparison is exact, case included.
bool KnownBoard(std::string_view board) {
    for (std::string_view known : kBoards) {
        if (known == board) return true;
    }
    return false;
}

// A whole number of the query in [low, high], the fallback when it is absent,
// none when it is malformed or out of range.
std::optional<std::int64_t> Number(const Request& request, const char* name, std::int64_t fallback,
                                   std::int64_t low, std::int64_t high) {
    // Absence and error stay apart: a missing parameter yields the fallback, which is not checked
    // against the range, while a present but empty one is malformed.
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "10x" parses as 10 but leaves end
    // short of the text and is refused. An empty text or a leading '+' is an invalid argument, and
    // a number too large for 64 bits sets the error too.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A missing header arrives as an empty string and fails here as well. The ranges are spelled out
// so that the answer does not depend on the locale.
bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    for (const char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// These key names are what clients read, both in a board page and in the answer of Me.
json EntryJson(const platform::LeaderboardEntry& entry) {
    return {{"rank", entry.rank},
            {"name", entry.name},
            {"score", entry.score},
            {"postedAt", entry.postedAt}};
}

json PageJson(std::string_view board, const BoardPage& page) {
    // Starts as an explicit array so that a page without entries is sent as [] and not as null.
    json entries = json::array();
    for (const auto& entry : page.entries) entries.push_back(EntryJson(entry));
    return {{"board", std::string(board)}, {"total", page.total}, {"entries", std::move(entries)}};
}

// A first post and a repeat of it share this shape; only the status tells them apart, 201 against
// 200.
json ScoreJson(const StoredScore& score) {
    return {{"board", score.board}, {"score", score.score}, {"rank", score.rank}, {"id", score.id}};
}

// Failed means the verification itself broke down, which is the server's trouble. The other
// refusals are a judgement on the replay, so sending the same file again would not help.
int StatusOf(Refusal refusal) {
    return refusal == Refusal::Failed ? 500 : 422;
}

}  // namespace

// The store, pool and checker are kept as references and must outlive the server. The limiters
// read their rates from _options, because the parameter has been moved from by then; this holds
// only while _options is declared before them in the class.
ScoresServer::ScoresServer(IScoreStore& store, VerifierPool& pool, const ReplayVerifier& checker,
                           Options options)
    : _store(store),
      _pool(pool),
      _checker(checker),
      _options(std::move(options)),
      _tokenLimit(_options.limits.tokenPerSecond, _options.limits.tokenBurst),
      _addressLimit(_options.limits.addressPerSecond, _options.limits.addressBurst) {
    if (!_options.now) {
        _options.now = [] {
            return static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
    }
    // Both files are needed for TLS. Bind repeats this very test to decide whether a public
    // address is allowed, so the two conditions must stay alike.
    if (!_options.certificate.empty() && !_options.privateKey.empty()) {
        _http = std::make_unique<httplib::SSLServer>(_options.certificate.c_str(),
                                                     _options.privateKey.c_str());
    } else {
        _http = std::make_unique<httplib::Server>();
    }
    // Comes last because it configures _http, which must exist by now. The handlers it registers
    // hold this object's address.
    Route();
}

// Defined here and not in the header, where httplib::Server is only declared: unique_ptr needs the
// complete type to delete it.
ScoresServer::~ScoresServer() = default;

bool ScoresServer::IsLoopback(std::string_view host) {
    // IPv6 loopback is recognised in these spellings only; with and without brackets, since a host
    // may come in either form.
    if (host == "localhost" || host == "::1" || host == "[::1]") return true;
    // An address, not a name that merely starts like one.
    in_addr address{};
    const std::string text(host);
    return inet_pton(AF_INET, text.c_str(), &address) == 1 &&
           (ntohl(address.s_addr) >> 24U) == 127U;
}

platform::Result<int> ScoresServer::Bind(const std::string& host, int port) {
    const bool tls = !_options.certificate.empty() && !_options.privateKey.empty();
    // Checked before a socket is opened, so that bearer tokens cannot travel unencrypted over a
    // network.
    if (!tls && !IsLoopback(host)) {
        return platform::Fail("--listen " + host +
                              ": plain HTTP listens only on a loopback "
                              "address (127.0.0.1, ::1); give --tls-cert and --tls-key to listen "
                              "on " +
                              host);
    }
    // An SSL server whose certificate or key could not be loaded is still constructed and reports
    // it only here.
    if (!_http->is_valid()) {
        return platform::Fail("cannot use the TLS certificate " + _options.certificate.string() +
                              " with the key " + _options.privateKey.string());
    }
    if (port == 0) {
        // Port 0 lets the system choose, so the caller must use the returned number and not the
        // one it passed.
        const int bound = _http->bind_to_any_port(host);
        if (bound <= 0) return platform::Fail("cannot listen on " + host);
        return bound;
    }
    if (!_http->bind_to_port(host, port)) {
        return platform::Fail("cannot listen on " + host + ":" + std::to_string(port));
    }
    return port;
}

// Blocks the calling thread until Stop, so Stop has to come from another one.
void ScoresServer::Run() {
    _http->listen_after_bind();
}

void ScoresServer::Stop() {
    _http->stop();
}

bool ScoresServer::Running() const {
    return _http->is_running();
}

void ScoresServer::Log(std::string_view line) const {
    // Requests are handled on several threads, so the callback can be entered by more than one at
    // a time and must cope with that.
    if (_options.log) _options.log(line);
}

void ScoresServer::Route() {
    const ServerLimits& limits = _options.limits;
    // Keeps at least one worker; with none, accepted requests would never be answered.
    const int threads = std::max(1, limits.httpThreads);
    // The library owns the queue it is handed.
    _http->new_task_queue = [threads] {
        return new httplib::ThreadPool(threads);
    };
    // This cap covers every route and is sized for a replay. Register applies its own, smaller
    // limit to JSON.
    _http->set_payload_max_length(limits.maxReplayBytes);
    _http->set_read_timeout(limits.readTimeoutSeconds, 0);
    _http->set_write_timeout(limits.writeTimeoutSeconds, 0);
    _http->set_keep_alive_timeout(limits.keepAliveSeconds);
    _http->set_keep_alive_max_count(100);
    // An answer goes out as headers and body in two writes: without this a
    // client that keeps its connection waits for the delayed ACK (~40 ms).
    _http->set_tcp_nodelay(true);
    // Only the path is written, without query, headers or body, so the Authorization header stays
    // out of the log.
    _http->set_logger([this](const Request& request, const Response& response) {
        Log(request.method + " " + request.path + " " + std::to_string(response.status) + " " +
            request.remote_addr);
    });
    const httplib::Server::HandlerWithResponse errors = [](const Request&, Response& response) {
        // The library calls this for error statuses, including those a handler set itself. A body
        // means the refusal is already complete and must not be replaced; an empty one means the
        // library refused, for instance an oversized body or an unknown path.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        if (response.status == 413) {
            Refuse(response, 413, "too-large", "the request's body is too large");
        } else if (response.status == 404) {
            Refuse(response, 404, "route", "no such route");
        } else {
            Refuse(response, response.status, "request", "the request cannot be answered");
        }
        return httplib::Server::HandlerResponse::Handled;
    };
    _http->set_error_handler(errors);
    _http->set_exception_handler([this](const Request&, Response& response, std::exception_ptr e) {
        try {
            // The exception comes as a pointer; throwing it again lets the catch clauses sort it
            // by type.
            std::rethrow_exception(std::move(e));
        } catch (const StoreUnavailable& unavailable) {
            Log(std::string("store: ") + unavailable.what());
            RefuseLater(response, 503, "busy", "the scores are out of reach for a moment",
                        _options.limits.busyRetrySeconds);
        } catch (const std::exception& other) {
            // The details go to the log alone; the client gets a fixed text.
            Log(std::string("failed: ") + other.what());
            Refuse(response, 500, "internal", "the server failed");
        } catch (...) {
            Refuse(response, 500, "internal", "the server failed");
        }
    });
    // Every route first spends one of the client address's requests.
    const auto guarded = [this](void (ScoresServer::*handler)(const Request&, Response&)) {
        // Takes the handler by copy, since Route has long returned when a request comes.
        return [this, handler](const Request& request, Response& response) {
            if (!AddressAllowed(request, response)) return;
            (this->*handler)(request, response);
        };
    };
    _http->Get("/v1/health", guarded(&ScoresServer::Health));
    _http->Post("/v1/players", guarded(&ScoresServer::Register));
    _http->Post("/v1/scores", guarded(&ScoresServer::Submit));
    _http->Get(R"(/v1/boards/([^/]+)/me)", guarded(&ScoresServer::Me));
    // Group 1 is the board, group 2 the kind of page and group 3 the player's name. For
    // /v1/boards/realistic_freeplay/around/Ann they are "realistic_freeplay", "around/Ann" and
    // "Ann"; for top and page the third is empty.
    _http->Get(R"(/v1/boards/([^/]+)/(top|page|around/(.+)))", guarded(&ScoresServer::Board));
}

bool ScoresServer::AddressAllowed(const Request& request, Response& response) {
    // Take gives 0 when the request may go on, otherwise the seconds to wait. Clients that share
    // an address share its allowance.
    const int wait = _addressLimit.Take(request.remote_addr);
    if (wait == 0) return true;
    RefuseLater(response, 429, "rate", "too many requests from this address", wait);
    return false;
}

// When it returns nothing the response is already written, so callers must simply return.
std::optional<PlayerRecord> ScoresServer::Authorize(const Request& request, Response& response) {
    constexpr std::string_view kBearer = "Bearer ";
    const std::string header = request.get_header_value("Authorization");
    if (!std::string_view(header).starts_with(kBearer)) {
        Refuse(response, 401, "token", "a player's token is needed (Authorization: Bearer)");
        return std::nullopt;
    }
    // The store knows tokens by their hash, so the lookup hashes what the client sent and the
    // plain token goes no further.
    const std::string hash = PlayerToken::Hash(std::string_view(header).substr(kBearer.size()));
    auto player = _store.PlayerByTokenHash(hash);
    if (!player) {
        Refuse(response, 401, "token", "no player has this token");
        return std::nullopt;
    }
    // Spent only after the player is found, so unknown tokens take no place in this limiter; they
    // are held back by the address limit alone.
    if (const int wait = _tokenLimit.Take(hash); wait > 0) {
        RefuseLater(response, 429, "rate", "too many requests with this token", wait);
        return std::nullopt;
    }
    return player;
}

void ScoresServer::Health(const Request&, Response& response) {
    Answer(response, 200, {{"status", "ok"}, {"dataVersion", _options.dataVersion}});
}

void ScoresServer::Register(const Request& request, Response& response) {
    const ServerLimits& limits = _options.limits;
    if (request.body.size() > limits.maxJsonBytes) {
        Refuse(response, 413, "too-large", "the request's body is too large");
        return;
    }
    // Has to precede the parse, so that a deeply nested document is never built.
    if (!WithinDepth(request.body, limits.maxJsonDepth)) {
        Refuse(response, 400, "request", "the request's JSON nests too deep");
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches and answers with 400 instead of the general 500.
    const json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("name") ||
        !body["name"].is_string()) {
        Refuse(response, 400, "request", "expected {\"name\": \"...\"}");
        return;
    }
    auto cleaned = platform::CleanPlayerName(body["name"].get<std::string>());
    if (!cleaned) {
        Refuse(response, 400, "name", cleaned.Error());
        return;
    }
    const std::string token = PlayerToken::New();
    // The store is handed only the hash, so the answer below is the one place where the client
    // receives its token.
    const auto player = _store.AddPlayer(cleaned.Value(), PlayerToken::Hash(token), _options.now());
    if (!player) {
        Refuse(response, 409, "name-taken", "another player has this name");
        return;
    }
    Answer(response, 201,
           {{"player", {{"id", player->id}, {"name", player->name}}}, {"token", token}});
}

void ScoresServer::Submit(const Request& request, Response& response) {
    const auto player = Authorize(request, response);
    if (!player) return;
    const std::string key = request.get_header_value("Idempotency-Key");
    if (!ValidKey(key)) {
        Refuse(response, 400, "request",
               "an Idempotency-Key of 1 to 64 letters, digits, '_' or '-' is needed");
        return;
    }
    // A retry with the same key gets the earlier result without another verification. The key
    // counts per player, and the body is not compared.
    if (const auto earlier = _store.FindSubmission(player->id, key)) {
        Answer(response, 200, ScoreJson(*earlier));
        return;
    }
    // What the file alone refuses costs no verification.
    auto read = replay::ReplayReader::Read(request.body);
    if (!read) {
        Refuse(response, 422, ReasonCode(Refusal::Damaged), read.Error());
        return;
    }
    if (const Verdict refused = _checker.Check(read.Value()); !refused.Verified()) {
        Refuse(response, 422, ReasonCode(refused.refusal), refused.message);
        return;
    }
    // The pool gets the raw bytes, not the replay parsed above. It gives nothing back when it has
    // no room, and the client is told to return later.
    auto queued = _pool.Submit(request.body);
    if (!queued) {
        RefuseLater(response, 503, "busy", "every verifier is busy",
                    _options.limits.busyRetrySeconds);
        return;
    }
    // Waits for the verdict, so a submission holds its HTTP thread for the whole verification.
    const Verdict verdict = queued->get();
    if (!verdict.Verified()) {
        // Only the server's own failures are logged with their message; a refused replay is an
        // ordinary outcome.
        if (verdict.refusal == Refusal::Failed) Log("verification failed: " + verdict.message);
        Refuse(response, StatusOf(verdict.refusal), ReasonCode(verdict.refusal), verdict.message);
        return;
    }
    NewScore score;
    score.board = verdict.board;
    score.playerId = player->id;
    score.idempotencyKey = key;
    score.submissionId = PlayerToken::NewSubmissionId();
    // Board, score and ticks all come from the verdict, so nothing the client claims reaches the
    // store.
    score.score = verdict.score;
    score.postedAt = _options.now();
    score.replayHash = PlayerToken::Hash(request.body);
    score.ticks = verdict.ticks;
    const StoredScore stored = _store.AddScore(score);
    // Two requests with one key can both pass FindSubmission while the first is still being
    // verified. AddScore then reports the later one as repeated, and it is answered like any other
    // retry.
    Answer(response, stored.repeated ? 200 : 201, ScoreJson(stored));
}

void ScoresServer::Board(const Request& request, Response& response) {
    const std::string board = request.matches[1];
    if (!KnownBoard(board)) {
        Refuse(response, 404, "board", "no board '" + board + "'");
        return;
    }
    const std::string what = request.matches[2];
    if (what == "top" || what == "page") {
        const auto count = Number(request, "count", 10, 1, kMaxCount);
        // "top" is a page fixed at offset 0; an offset in its query is ignored, even a malformed
        // one.
        const auto offset = what == "page" ? Number(request, "offset", 0, 0, INT64_MAX)
                                           : std::optional<std::int64_t>(0);
        if (!count || !offset) {
            Refuse(response, 400, "request", "count is 1 to 100 and offset 0 or more");
            return;
        }
        Answer(response, 200,
               PageJson(board, _store.Page(board, *offset, static_cast<int>(*count))));
        return;
    }
    const auto radius = Number(request, "radius", 5, 0, kMaxRadius);
    if (!radius) {
        Refuse(response, 400, "request", "radius is 0 to 25");
        return;
    }
    const std::string name = request.matches[3];
    // Nothing comes back when the player has no score here, which is a 404 and not an empty page.
    const auto page = _store.Around(board, name, static_cast<int>(*radius));
    if (!page) {
        Refuse(response, 404, "player", "no score of that player on this board");
        return;
    }
    Answer(response, 200, PageJson(board, *page));
}

void ScoresServer::Me(const Request& request, Response& response) {
    const std::string board = request.matches[1];
    // Checked before the token, so an unknown board is a 404 even without one and spends none of
    // the token's allowance.
    if (!KnownBoard(board)) {
        Refuse(response, 404, "board", "no board '" + board + "'");
        return;
    }
    const auto player = Authorize(request, response);
    if (!player) return;
    const auto best = _store.BestOf(board, player->id);
    if (!best) {
        Refuse(response, 404, "no-score", "no score of yours on this board");
        return;
    }
    Answer(response, 200, {{"entry", EntryJson(*best)}});
}

}  // namespace galewright::scores
