// A database restarted under load: the server answers 503 meanwhile, never
// crashes or hangs, reconnects by itself, and a client that retries its
// submissions with their keys gets each stored exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "ServerHarness.h"
#include "TestReplays.h"
#include "scores/PostgresScoreStore.h"
#include "testing/TestSupport.h"

namespace galewright::scores {
namespace {

using testing::ServerHarness;

// A cluster of this test's own: the one the suite shares must not restart
// under the other tests.
class OwnCluster {
  public:
    OwnCluster() : _state(_dir.Path() / "postgres.state") { _started = Run("start"); }
    ~OwnCluster() { Run("stop"); }
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    [[nodiscard]] bool Started() const { return _started; }
    bool Restart() { return Run("restart"); }
    [[nodiscard]] std::string Connection() const {
        std::ifstream in(_state);
        std::string folder;
        int port = 0;
        in >> folder >> port;
        return "postgresql://galewright@127.0.0.1:" + std::to_string(port) + "/postgres";
    }

  private:
    bool Run(const char* action) {
        const auto script =
            std::filesystem::canonical(galewright::testing::AssetsFolder()).parent_path() /
            "scripts" / "test-postgres.sh";
        const std::string command = script.string() + " " + action + " " + _state.string();
        return std::system(command.c_str()) == 0;
    }

    galewright::testing::TempDir _dir;
    std::filesystem::path _state;
    bool _started = false;
};

TEST(PostgresRestartTest, TheServerRecoversAndRetriedSubmissionsArriveOnce) {
    OwnCluster cluster;
    ASSERT_TRUE(cluster.Started());
    PostgresScoreStore store(cluster.Connection(), 4);
    ServerLimits limits;
    limits.addressBurst = 1e6;
    limits.tokenBurst = 1e6;
    limits.busyRetrySeconds = 1;
    std::atomic<std::int64_t> nextScore = 100;
    ServerHarness server(store, limits, 2, 64, [&](const std::string&) {
        Verdict verdict;
        verdict.board = "realistic_freeplay";
        verdict.score = nextScore++;
        return verdict;
    });
    const std::string token = server.Register("Ana");
    const std::string replay = testing::TestReplays::Golden("free-play");

    std::atomic<bool> stop = false;
    std::atomic<int> answered = 0;
    std::atomic<int> unavailable = 0;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    readers.reserve(3);
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            const auto client = server.Client();
            while (!stop) {
                const auto answer = client->Get("/v1/boards/realistic_freeplay/top?count=10");
                if (answer && answer->status == 200) {
                    ++answered;
                } else if (answer && answer->status == 503) {
                    ++unavailable;
                } else {
                    ++wrong;
                }
            }
        });
    }
    // The client's queue: each score retried with its own key until stored,
    // scores queued until the restart is over.
    constexpr int kAtLeast = 12;
    std::atomic<bool> restartOver = false;
    std::atomic<int> queued = 0;
    std::atomic<int> stored = 0;
    std::thread poster([&] {
        for (int i = 0; i < kAtLeast || !restartOver; ++i) {
            ++queued;
            for (int attempt = 0; attempt < 600; ++attempt) {
                const auto answer = server.Submit(token, "queued-" + std::to_string(i), replay);
                if (answer && (answer->status == 201 || answer->status == 200)) {
                    ++stored;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    });
    for (int i = 0; answered < 50 && i < 30000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool restarted = cluster.Restart();
    restartOver = true;
    poster.join();
    stop = true;
    for (auto& reader : readers) reader.join();
    ASSERT_TRUE(restarted);
    // Reads go through again after the restart.
    const auto after = server.Client()->Get("/v1/boards/realistic_freeplay/top");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(stored.load(), queued.load());
    EXPECT_EQ(store.SubmissionCount(), queued.load());
    const BoardPage top = store.Page("realistic_freeplay", 0, 10);
    ASSERT_EQ(top.entries.size(), 1U);
    EXPECT_EQ(top.entries[0].name, "Ana");
    // The restart happened under load: it cost some requests a 503 (and
    // nothing worse).
    EXPECT_GT(unavailable.load(), 0);
}

}  // namespace
}  // namespace galewright::scores
