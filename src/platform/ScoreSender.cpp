/*
 * Carries scores from the queue to the score server and reads boards back for display. SendDue
 * takes due posts one by one, asks Token for credentials (kept ones, or those of a fresh
 * registration), posts the replay and writes the outcome back to the queue as sent, put off or
 * refused. Replies pass through Note, which feeds Reachable and Tried. Nothing is sent until both
 * a server and a name are set. The client pointer is shared with Abort, which runs on another
 * thread, so replacing it takes the mutex.
 */
#include "platform/ScoreSender.h"

#include <utility>

#include "platform/Log.h"
#include "platform/ScorePostQueue.h"
#include "platform/ScoreServerSecrets.h"

namespace galewright::platform {

ScoreSender::ScoreSender(ScorePostQueue& queue, ScoreServerSecrets& secrets, Log& log,
                         Random random, ScoreServerClient::Timeouts timeouts)
    : _queue(queue), _secrets(secrets), _log(log), _random(random), _timeouts(timeouts) {}

ScoreSender::~ScoreSender() = default;

// An equal origin keeps the client, its open connection and the two flags. The new client is built
// before the lock is taken, so Abort waits only for the swap; the old one is destroyed under the
// lock, so Abort cannot be stopping it at that moment.
void ScoreSender::SetServer(std::optional<ScoreServerAddress> server) {
    if (server && _server && server->Origin() == _server->Origin()) return;
    _server = std::move(server);
    auto client = _server ? std::make_unique<ScoreServerClient>(*_server, _timeouts) : nullptr;
    const std::lock_guard lock(_clientMutex);
    _client = std::move(client);
    _reachable = false;
    _tried = false;
}

// The lock keeps the client alive during Stop. The sending methods use the client without it,
// because only SetServer replaces the pointer and it runs on their thread.
void ScoreSender::Abort() {
    const std::lock_guard lock(_clientMutex);
    if (_client) _client->Stop();
}

void ScoreSender::SetPlayerName(std::string name) {
    _name = std::move(name);
}

void ScoreSender::Note(const ScoreServerReply& reply) {
    // Sort fills in the status only from a real response, so 0 means that no answer came. A 401 or
    // a 503 still counts as reached.
    _reachable = reply.status != 0;
    _tried = true;
}

std::string ScoreSender::Token(std::vector<Notice>& notices,
                               std::optional<std::int64_t>& retryAfterMs) {
    const std::string origin = _server->Origin();
    // A kept entry counts only for the current name, so a changed name falls through to
    // registration. An entry marked taken gives no token and makes no request, which also keeps
    // the player from being told again at each try.
    if (const auto kept = _secrets.Find(origin); kept && kept->name == _name) {
        if (!kept->token.empty()) return kept->token;
        if (kept->taken) return {};
    }
    const ScoreServerReply reply = _client->Register(_name);
    Note(reply);
    if (reply.kind == ScoreServerReply::Kind::Ok) {
        std::string token;
        if (reply.body.is_object() && reply.body.contains("token") &&
            reply.body["token"].is_string()) {
            token = reply.body["token"].get<std::string>();
        }
        if (token.empty()) {
            _log.Warning("score server: the registration's answer holds no token");
            return {};
        }
        if (auto kept = _secrets.Keep(origin, {_name, token, false}); !kept) {
            // Without the token kept, the scores would go under a name this
            // game can never post to again.
            _log.Error("score server: cannot keep the registration: " + kept.Error());
            return {};
        }
        _log.Info("score server: registered the name " + _name + " on " + origin);
        return token;
    }
    // These answers will not change by waiting, so the name is kept as taken with an empty token.
    // Other refusals fall through to the end and are tried again later, like a busy server.
    if (reply.kind == ScoreServerReply::Kind::Refused &&
        (reply.status == 409 || reply.reason == "name-taken" || reply.reason == "name")) {
        (void)_secrets.Keep(origin, {_name, {}, true});
        _log.Warning("score server: the name " + _name + " was refused: " + reply.message);
        notices.push_back(
            {Notice::Kind::NameTaken,
             reply.status == 409
                 ? "The name " + _name +
                       " is already taken on the score server, so your scores wait on this "
                       "device. Choose another name in Settings to send them."
                 : "The score server does not take the name " + _name + " (" + reply.message +
                       "). Choose another name in Settings to send your scores.",
             0});
        return {};
    }
    _log.Info("score server: cannot register yet: " + reply.message);
    retryAfterMs = reply.retryAfterMs;
    return {};
}

// The time is fixed for the whole call: a post put off gets a time after nowMs and cannot come up
// again in this loop. Each pass either ends the post, makes it due again at once (after a first
// 401) or puts it off and leaves the loop.
std::vector<ScoreSender::Notice> ScoreSender::SendDue(std::int64_t nowMs) {
    std::vector<Notice> notices;
    if (!_client || _name.empty()) return notices;
    bool registeredAgain = false;
    while (const auto entry = _queue.NextDue(nowMs)) {
        const auto putOff = [&](std::optional<std::int64_t> retryAfterMs) {
            // The entry's count is from before this try, hence the + 1: a first failure passes 1
            // and waits 2.5 to 5 seconds, unless the server asked for longer.
            const std::int64_t delay =
                ScorePostQueue::RetryDelayMs(entry->attempts + 1, retryAfterMs, _random);
            if (!_queue.Retry(entry->id, nowMs + delay)) _log.Error(_queue.LastError());
        };
        std::optional<std::int64_t> retryAfterMs;
        const std::string token = Token(notices, retryAfterMs);
        if (token.empty()) {
            putOff(retryAfterMs);
            break;
        }
        const ScoreServerReply reply = _client->PostScore(token, entry->key, entry->replay);
        Note(reply);
        if (reply.kind == ScoreServerReply::Kind::Ok) {
            if (!_queue.MarkSent(entry->id)) _log.Error(_queue.LastError());
            _log.Info("score server: sent the game " + entry->key);
            continue;
        }
        if (reply.kind == ScoreServerReply::Kind::TryLater) {
            _log.Info("score server: the game " + entry->key + " waits: " + reply.message);
            putOff(reply.retryAfterMs);
            // The posts behind this one would most likely meet the same trouble, so they are not
            // tried now. They keep their due times and attempt counts, and the next call starts
            // with them if they are due first.
            break;
        }
        // Done once per call: a server that rejects even the new token would otherwise keep the
        // loop registering and posting without end. Forget has to come before the next pass, or
        // Token would hand out the same rejected token.
        if (reply.status == 401 && !registeredAgain) {
            // The server no longer knows the token (a new database): the
            // name is registered again and the post tried at once.
            registeredAgain = true;
            (void)_secrets.Forget(_server->Origin());
            if (!_queue.Retry(entry->id, nowMs)) _log.Error(_queue.LastError());
            continue;
        }
        _log.Warning("score server: refused the game " + entry->key + " (" + reply.reason +
                     "): " + reply.message);
        if (!_queue.MarkRefused(entry->id, reply.reason, reply.message)) {
            _log.Error(_queue.LastError());
        }
        notices.push_back({Notice::Kind::Refused,
                           "The score server did not take the score of your game: " + reply.message,
                           entry->id});
    }
    return notices;
}

// Makes up to three requests, each needing something from the one before, and returns what it has
// as soon as one falls short. A result with read set can therefore still lack the best score or
// the rows around it.
ScoreSender::BoardRead ScoreSender::ReadBoard(std::string_view board) {
    BoardRead read;
    read.board = std::string(board);
    if (!_client) return read;
    const ScoreServerReply top = _client->Top(board, kTopCount);
    Note(top);
    if (top.kind != ScoreServerReply::Kind::Ok) return read;
    read.read = true;
    read.top = ScoreServerClient::Entries(top.body);
    // Uses the kept registration as it is and never registers. After a change of name this can
    // still be the former name until a post is sent, so the rows around are asked for under
    // kept->name, the name the token belongs to.
    const auto kept = _server ? _secrets.Find(_server->Origin()) : std::nullopt;
    if (!kept || kept->token.empty()) return read;
    const ScoreServerReply best = _client->Best(board, kept->token);
    Note(best);
    if (best.kind != ScoreServerReply::Kind::Ok || !best.body.is_object()) return read;
    if (const auto entry = best.body.find("entry"); entry != best.body.end()) {
        read.best = ScoreServerClient::Entry(*entry);
    }
    // Without a score on this board there is no row to centre the surrounding ones on.
    if (!read.best) return read;
    const ScoreServerReply around = _client->Around(board, kept->name, kAroundRadius);
    Note(around);
    if (around.kind == ScoreServerReply::Kind::Ok) {
        read.around = ScoreServerClient::Entries(around.body);
    }
    return read;
}

}  // namespace galewright::platform
