/*
 * Local play comes first, with a worker thread beside it that talks to the score server. Calls go
 * to the local service, then Post leaves work in _jobs; Run takes it, works without the lock and
 * leaves notices and boards in _results, which Pump collects on a frame. _mutex guards both boxes
 * and _wake signals changes to them. _boards is touched only outside the worker, so it needs no
 * lock, while the waiting count and connection flags cross over as atomics.
 */
#include "platform/OnlineGamesService.h"

#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Routines.h"
#include "platform/ScorePostQueue.h"
#include "platform/ScoreServerSecrets.h"

namespace galewright::platform {

namespace {

// The post's idempotency key: the replay's SHA-256, so the same game is
// always the same post, however often it is handed over.
std::string KeyOf(const std::vector<std::uint8_t>& bytes) {
    // SHA-256 fills 32 bytes of this, so the key is 64 hexadecimal digits.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest.at(i));
    return hex;
}

// Gives the file's bytes, or nothing with the reason in `problem`, worded to end a log line.
std::optional<std::vector<std::uint8_t>> ReadReplay(const std::filesystem::path& file,
                                                    std::string& problem) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        problem = "cannot read " + file.string();
        return std::nullopt;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (size > OnlineGamesService::kMaxReplayBytes) {
        problem = file.string() + " is too long to be a game";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // A file that has a size but could not be opened leaves the stream neither good nor at its
    // end, and is caught here.
    if (!in.good() && !in.eof()) {
        problem = "cannot read " + file.string();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// Reads the stored address and registers Pump, but starts no thread; that waits for Activate. A
// stored address that does not parse is logged and leaves _server empty.
OnlineGamesService::OnlineGamesService(LocalGamesService& local, const DataFolder& folder,
                                       Preferences& settings, Log& log, RoutineRunner& frames,
                                       LocalGamesService::Notify notify, Options options)
    : _local(local),
      _storeFile(folder.File(LocalGamesService::kFileName)),
      _secretsFile(folder.File(ScoreServerSecrets::kFileName)),
      _settings(settings),
      _log(log),
      _notify(std::move(notify)),
      _options(std::move(options)) {
    // Every time in this class is in milliseconds since the system clock's epoch, unless the
    // options bring another clock.
    if (!_options.now) {
        _options.now = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    const std::string typed = ServerAddress();
    if (!typed.empty()) {
        if (auto parsed = ScoreServerAddress::Parse(typed)) {
            _server = parsed.Value();
        } else {
            _log.Warning("score server: the setting " + std::string(kServerSetting) +
                         " is not used: " + parsed.Error());
        }
    }
    _pump = frames.Start([this](float /*deltaTime*/) {
        Pump();
        return true;
    });
}

OnlineGamesService::~OnlineGamesService() {
    {
        // Run clears _sender under this same lock before its sender is destroyed, so Abort cannot
        // reach one that is gone. The lock must be released before the join, because Run needs it
        // to see _stop and return.
        const std::lock_guard lock(_mutex);
        _stop = true;
        if (_sender != nullptr) _sender->Abort();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

std::int64_t OnlineGamesService::NowMs() const {
    return _options.now();
}

std::string OnlineGamesService::ServiceName() const {
    return Online() ? "the online leaderboards" : _local.ServiceName();
}

void OnlineGamesService::Activate() {
    _local.Activate();
    // A thread already running is joinable, so activating again does not start a second one.
    if (_local.IsActive() && !_thread.joinable()) Start();
}

void OnlineGamesService::Start() {
    // Posted before the thread exists, so that its first round already has both the server and the
    // name.
    Post([this](Jobs& jobs) {
        jobs.server = _server;
        jobs.name = _local.PlayerName();
    });
    _thread = std::thread([this] { Run(); });
}

void OnlineGamesService::SignIn(Completion done) {
    _local.SignIn([this, done = std::move(done)](bool success) {
        // The worker gets the name before `done` runs, so a score posted from there cannot reach
        // it ahead of the name.
        if (success) Post([name = _local.PlayerName()](Jobs& jobs) { jobs.name = name; });
        done(success);
    });
}

Result<void> OnlineGamesService::SetPlayerName(std::string_view name) {
    auto renamed = _local.SetPlayerName(name);
    // The name is read back from the profile, not taken from the argument, so the worker uses the
    // form that was kept.
    if (renamed) Post([name = _local.PlayerName()](Jobs& jobs) { jobs.name = name; });
    return renamed;
}

// The local service decides the outcome: `done` gets its answer, whatever becomes of the online
// post. For the server only the board and the replay's file are queued; the score number itself is
// not passed on.
void OnlineGamesService::PostScore(std::string_view leaderboardId, std::int64_t score,
                                   Completion done) {
    _local.PostScore(leaderboardId, score,
                     [this, board = std::string(leaderboardId), done = std::move(done)](bool kept) {
                         if (kept && Online()) {
                             const auto replay = _replaySource ? _replaySource() : std::nullopt;
                             if (replay) {
                                 // Capturing by reference works because Post runs the function
                                 // before it returns.
                                 Post([&](Jobs& jobs) { jobs.posts.emplace_back(board, *replay); });
                             } else {
                                 _log.Warning(
                                     "score server: this game was not recorded, so its score "
                                     "stays on this device");
                             }
                         }
                         done(kept);
                     });
}

// Answers from the server's board once a read of it has arrived, and from the local store until
// then. With ten rows held, a count of 3 gives the first three and 25 gives all ten; a negative
// count also leaves the list whole.
std::vector<LeaderboardEntry> OnlineGamesService::Top(std::string_view leaderboardId, int count) {
    const auto found = _boards.find(leaderboardId);
    if (!Online() || found == _boards.end() || !found->second.read) {
        return _local.Top(leaderboardId, count);
    }
    std::vector<LeaderboardEntry> top = found->second.top;
    if (count >= 0 && top.size() > static_cast<std::size_t>(count)) {
        top.resize(static_cast<std::size_t>(count));
    }
    return top;
}

std::optional<LeaderboardEntry> OnlineGamesService::BestOf(std::string_view leaderboardId) {
    const auto found = _boards.find(leaderboardId);
    if (!Online() || found == _boards.end() || !found->second.read) {
        return _local.BestOf(leaderboardId);
    }
    // Once the board is read, an empty best is the answer; the local best is not put in its place.
    return found->second.best;
}

std::vector<LeaderboardEntry> OnlineGamesService::Around(std::string_view leaderboardId) {
    const auto found = _boards.find(leaderboardId);
    if (!Online() || found == _boards.end() || !found->second.read) return {};
    return found->second.around;
}

// The two flags count only while online: before the first try the state is Connecting, whatever
// _reachable says, and after it _reachable chooses between Online and Offline.
LeaderboardSource OnlineGamesService::Source() const {
    LeaderboardSource source;
    source.waiting = _waiting.load();
    if (!Online()) {
        source.state = LeaderboardSource::State::Local;
    } else if (!_tried.load()) {
        source.state = LeaderboardSource::State::Connecting;
    } else {
        source.state = _reachable.load() ? LeaderboardSource::State::Online
                                         : LeaderboardSource::State::Offline;
    }
    return source;
}

// Returns at once; the board turns up in a later Pump, which then calls _changed.
void OnlineGamesService::Fetch(std::string_view leaderboardId) {
    if (!Online() || !_thread.joinable()) return;
    Post([board = std::string(leaderboardId)](Jobs& jobs) { jobs.reads.push_back(board); });
}

std::string OnlineGamesService::ServerAddress() const {
    return _settings.GetString(kServerSetting, "");
}

Result<void> OnlineGamesService::SetServerAddress(std::string_view typed) {
    std::optional<ScoreServerAddress> server;
    std::string_view kept = typed;
    while (!kept.empty() && kept.front() == ' ') kept.remove_prefix(1);
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    // Parsing comes before any change, so a refused address leaves the setting and the server as
    // they were. Blank text skips it and leaves `server` empty, which turns the server off.
    if (!kept.empty()) {
        auto parsed = ScoreServerAddress::Parse(kept);
        if (!parsed) return Fail(parsed.Error());
        server = parsed.Value();
    }
    _settings.SetString(kServerSetting, kept);
    _server = server;
    // Rows of the former server must not show under the new one, so the boards and flags start
    // over.
    _boards.clear();
    _tried = false;
    _reachable = false;
    // jobs.server is an optional within an optional: the outer one says that there is a change, an
    // empty inner one that there is no server now. Before the thread runs, nothing is posted, as
    // Start hands over _server.
    if (_thread.joinable()) Post([server](Jobs& jobs) { jobs.server = server; });
    if (_changed) _changed();
    return {};
}

// `add` runs with the mutex held, so it must not call Post itself. All waiters are woken because
// Run and WaitUntilIdle share _wake.
void OnlineGamesService::Post(const std::function<void(Jobs&)>& add) {
    {
        const std::lock_guard lock(_mutex);
        add(_jobs);
    }
    _wake.notify_all();
}

void OnlineGamesService::Pump() {
    Results results;
    {
        const std::lock_guard lock(_mutex);
        // Results are swapped out under the lock and handled after it, so _notify and _changed may
        // call Post without deadlock.
        std::swap(results, _results);
    }
    std::vector<std::int64_t> told;
    for (const ScoreSender::Notice& notice : results.notices) {
        _notify(kNoticeTitle, notice.text);
        // Only refusals are acknowledged, and only after the player was told; the worker then
        // marks them in the queue.
        if (notice.kind == ScoreSender::Notice::Kind::Refused) told.push_back(notice.postId);
    }
    if (!told.empty()) {
        Post([&told](Jobs& jobs) { jobs.told.insert(jobs.told.end(), told.begin(), told.end()); });
    }
    for (ScoreSender::BoardRead& board : results.boards) {
        std::string name = board.board;
        _boards.insert_or_assign(std::move(name), std::move(board));
    }
    // Called once for the whole batch, after every board is in place.
    if (!results.boards.empty() && _changed) _changed();
}

// Idle means no job left and none in hand; posts waiting in the queue for a later try do not
// count. Returns false when the limit passes first.
bool OnlineGamesService::WaitUntilIdle(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(_mutex);
    return _wake.wait_until(lock, deadline, [this] {
        const bool noJobs = _jobs.posts.empty() && _jobs.reads.empty() && _jobs.told.empty() &&
                            !_jobs.server && !_jobs.name;
        return noJobs && !_busy;
    });
}

// The worker's loop: take all jobs, apply server and name, queue new posts, send what is due, read
// boards, hand back results, sleep. The queue, secrets and sender are created here and used by
// this thread without the lock, apart from Abort in the destructor.
void OnlineGamesService::Run() {
    ScorePostQueue queue(_storeFile);
    if (auto opened = queue.Open(); !opened) {
        _log.Error("score server: no scores can wait to be sent: " + opened.Error());
    }
    ScoreServerSecrets secrets(_secretsFile, _options.secretsPassword, _options.secretsIterations);
    ScoreSender sender(queue, secrets, _log, Random(_options.seed ^ 0x9e3779b97f4a7c15ULL),
                       _options.timeouts);
    // Refusals already made into notices in this run. They stay untold in the queue until Pump
    // answers, and would otherwise be reported again each round.
    std::set<std::int64_t> reported;
    bool named = false;
    bool serverSet = false;
    std::unique_lock lock(_mutex);
    _sender = &sender;
    for (;;) {
        if (_stop) {
            _sender = nullptr;
            return;
        }
        Jobs jobs = std::move(_jobs);
        // A moved-from optional still counts as holding a value, so without this reset an old
        // server or name would look like a new job every round and the thread would never sleep.
        _jobs = {};
        // Set before the lock is released; otherwise WaitUntilIdle could find the jobs empty while
        // they are being worked on.
        _busy = true;
        lock.unlock();

        const std::int64_t now = NowMs();
        if (jobs.server) {
            sender.SetServer(*jobs.server);
            serverSet = jobs.server->has_value();
        }
        if (jobs.name) {
            sender.SetPlayerName(*jobs.name);
            named = !jobs.name->empty();
        }
        // Whatever made the posts wait may be gone with a new name or server.
        if (jobs.server || jobs.name) (void)queue.Hurry(now);
        for (const auto& [board, file] : jobs.posts) {
            std::string problem;
            const auto bytes = ReadReplay(file, problem);
            if (!bytes) {
                _log.Error("score server: the game's score stays on this device: " + problem);
                continue;
            }
            if (!queue.Add(KeyOf(*bytes), board, *bytes, now)) {
                _log.Error("score server: cannot keep the post: " + queue.LastError());
            }
        }
        // Marked before the untold refusals are listed below, so those just acknowledged can drop
        // out.
        for (const std::int64_t id : jobs.told) (void)queue.MarkTold(id);
        // Comes after the new posts are added, so they can go out in the same round.
        std::vector<ScoreSender::Notice> notices = sender.SendDue(NowMs());
        for (const auto& notice : notices) {
            if (notice.kind == ScoreSender::Notice::Kind::Refused) reported.insert(notice.postId);
        }
        // Refusals of an earlier run the player never saw.
        for (const auto& refusal : queue.UntoldRefusals()) {
            // If post 7 was refused just now, its id is already in the set, the insert fails and
            // no second notice is made.
            if (!reported.insert(refusal.id).second) continue;
            notices.push_back(
                {ScoreSender::Notice::Kind::Refused,
                 "The score server did not take the score of your game: " + refusal.message,
                 refusal.id});
        }
        std::vector<ScoreSender::BoardRead> boards;
        for (const std::string& board : jobs.reads) boards.push_back(sender.ReadBoard(board));
        // Stored before the results are handed over, so a Pump that delivers these boards sees
        // flags at least as recent.
        _waiting = queue.WaitingCount();
        _tried = sender.Tried();
        _reachable = sender.Reachable();
        // Without a server and a name, the thread waits for a job instead of waking over and over
        // for an overdue post.
        const std::optional<std::int64_t> next =
            serverSet && named ? queue.NextTryAt() : std::nullopt;

        lock.lock();
        // Appended, since Pump may not yet have collected the results of an earlier round.
        for (auto& notice : notices) _results.notices.push_back(std::move(notice));
        for (auto& board : boards) _results.boards.push_back(std::move(board));
        _busy = false;
        _wake.notify_all();
        // Tested before sleeping as well, so a job posted while the lock was free is not missed.
        const auto woken = [this] {
            return _stop || !_jobs.posts.empty() || !_jobs.reads.empty() || !_jobs.told.empty() ||
                   _jobs.server || _jobs.name;
        };
        if (next) {
            // A try due at 5000 with the clock at 4200 waits 800 ms; one already overdue waits 0.
            // On timeout the loop runs with no jobs and SendDue takes up the post.
            const auto wait = std::chrono::milliseconds(std::max<std::int64_t>(0, *next - NowMs()));
            _wake.wait_for(lock, wait, woken);
        } else {
            _wake.wait(lock, woken);
        }
    }
}

}  // namespace galewright::platform
