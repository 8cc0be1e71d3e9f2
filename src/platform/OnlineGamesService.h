#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/IGamesService.h"
#include "platform/LocalGamesService.h"
#include "platform/ScoreSender.h"
#include "platform/ScoreServerClient.h"
#include "platform/Subscription.h"

namespace galewright::platform {

class DataFolder;
class Log;
class Preferences;
class RoutineRunner;

// The game service with online leaderboards: everything the local service
// does (the profile, every score kept on this device), and, while a score
// server is set in the settings, each free-play score sent there with the
// game's replay, which the server plays again to compute the score itself.
//
// Posting works offline first: a post is kept in the games store before
// anything goes over the network and is sent by the service's own thread
// when the server can be reached, tried again later on a network failure or
// a busy server, and never sent twice (its idempotency key is the replay's
// hash, so the same game is the same post). The main thread never waits for
// the network: the thread's results reach it through a routine run once per
// frame, and the leaderboard screen reads what was last fetched.
class OnlineGamesService final : public IGamesService,
                                 public IPlayerProfile,
                                 public ILeaderboardReader,
                                 public IScoreServerSetting {
  public:
    // Hands over the finished game's recording (the game is ended and its
    // file complete); none when the game was not recorded.
    using ReplaySource = std::function<std::optional<std::filesystem::path>()>;
    // Milliseconds since 1970: when a post is kept and tried again.
    using Now = std::function<std::int64_t()>;

    // Setting: the score server's address; empty or missing keeps the
    // boards on this device.
    static constexpr std::string_view kServerSetting = "ScoreServer";
    // The title of the notices about the online boards.
    static constexpr const char* kNoticeTitle = "Online Leaderboards";
    // The largest replay sent; a longer file is no game of this version.
    static constexpr std::uintmax_t kMaxReplayBytes = 16U << 20U;

    struct Options {
        // The password of the encrypted file holding the registrations
        // (the save's password).
        std::string secretsPassword;
        // The key derivation's cost for that file; 0 for the save's.
        std::uint32_t secretsIterations = 0;
        ScoreServerClient::Timeouts timeouts = {};
        // The system clock when unset.
        Now now;
        // Seeds the retries' jitter.
        std::uint64_t seed = 0;
    };

    // A service over the local one; `frames` runs the hand-over to the main
    // thread. Every reference must outlive it.
    OnlineGamesService(LocalGamesService& local, const DataFolder& folder, Preferences& settings,
                       Log& log, RoutineRunner& frames, LocalGamesService::Notify notify,
                       Options options);
    // Stops the thread (a request under way is abandoned; its post is tried
    // again at the next start).
    ~OnlineGamesService() override;
    OnlineGamesService(const OnlineGamesService&) = delete;
    OnlineGamesService& operator=(const OnlineGamesService&) = delete;

    void Activate() override;
    [[nodiscard]] bool IsActive() const override { return _local.IsActive(); }
    void SignIn(Completion done) override;
    [[nodiscard]] bool IsAuthenticated() const override { return _local.IsAuthenticated(); }
    [[nodiscard]] std::string UserId() const override { return _local.UserId(); }
    // Keeps the score on this device and, while a server is set, keeps the
    // game's post for it; `done` hears whether the score was kept here.
    void PostScore(std::string_view leaderboardId, std::int64_t score, Completion done) override;
    void ShowLeaderboards() override { _local.ShowLeaderboards(); }
    [[nodiscard]] std::string ServiceName() const override;

    [[nodiscard]] std::string PlayerName() override { return _local.PlayerName(); }
    // Renames the profile; the new name is registered at the next post.
    Result<void> SetPlayerName(std::string_view name) override;

    [[nodiscard]] std::vector<LeaderboardEntry> Top(std::string_view leaderboardId,
                                                    int count) override;
    [[nodiscard]] std::optional<LeaderboardEntry> BestOf(std::string_view leaderboardId) override;
    [[nodiscard]] std::vector<LeaderboardEntry> Around(std::string_view leaderboardId) override;
    [[nodiscard]] LeaderboardSource Source() const override;
    void Fetch(std::string_view leaderboardId) override;
    void OnBoardsChanged(std::function<void()> changed) override { _changed = std::move(changed); }

    [[nodiscard]] std::string ServerAddress() const override;
    Result<void> SetServerAddress(std::string_view typed) override;

    // Sets where a post's replay comes from.
    void SetReplaySource(ReplaySource source) { _replaySource = std::move(source); }
    // Hands the thread's results to the game; the frame routine calls it.
    void Pump();
    // Waits until the thread has done all it can do now (tests).
    [[nodiscard]] bool WaitUntilIdle(std::chrono::milliseconds limit);

  private:
    struct Jobs {
        std::vector<std::pair<std::string, std::filesystem::path>> posts;
        std::vector<std::string> reads;
        std::vector<std::int64_t> told;
        std::optional<std::optional<ScoreServerAddress>> server;
        std::optional<std::string> name;
    };
    struct Results {
        std::vector<ScoreSender::Notice> notices;
        std::vector<ScoreSender::BoardRead> boards;
    };

    [[nodiscard]] bool Online() const { return _server.has_value(); }
    void Start();
    void Run();
    // Adds work for the thread and wakes it.
    void Post(const std::function<void(Jobs&)>& add);
    std::int64_t NowMs() const;

    LocalGamesService& _local;
    std::filesystem::path _storeFile;
    std::filesystem::path _secretsFile;
    Preferences& _settings;
    Log& _log;
    LocalGamesService::Notify _notify;
    Options _options;
    ReplaySource _replaySource;
    std::function<void()> _changed;
    // The server set now (main thread's view).
    std::optional<ScoreServerAddress> _server;
    std::map<std::string, ScoreSender::BoardRead, std::less<>> _boards;
    Subscription _pump;

    // Shared with the thread.
    std::mutex _mutex;
    std::condition_variable _wake;
    Jobs _jobs;
    Results _results;
    bool _stop = false;
    // The thread's sender while it runs, so that stopping ends its request.
    ScoreSender* _sender = nullptr;
    bool _busy = false;
    std::atomic<int> _waiting{0};
    std::atomic<bool> _tried{false};
    std::atomic<bool> _reachable{false};
    std::thread _thread;
};

}  // namespace galewright::platform
