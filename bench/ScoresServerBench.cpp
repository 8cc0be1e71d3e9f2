// The score server under load on loopback: C clients at once, each making a
// fixed number of requests, against a server on an SQLite store that holds
// 2,000 players' scores. Reads are the boards' top, page and around; verified
// submissions post a real free-play replay that the server plays again in its
// verifier processes. Each iteration is one bounded round; the figures are the
// round's throughput and the requests' median and 99th-percentile latency.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/Resources.h"
#include "replay/DataVersion.h"
#include "scores/PlayerToken.h"
#include "scores/ReplayVerifier.h"
#include "scores/ScoresServer.h"
#include "scores/SqliteScoreStore.h"
#include "scores/VerifierPool.h"
#include "scores/VerifierProcess.h"

namespace scores = galewright::scores;

namespace {

// The seeded names run from Player 0 to Player 1999, and the read requests take their offsets and
// names modulo this count, so a request never asks for a player outside the seed.
constexpr int kPlayers = 2000;
constexpr int kVerifiers = 4;

// One server for every benchmark of the run, on a store filled once.
class LoadedServer {
  public:
    // The initialisers run in the order the fields are declared, and later ones use earlier ones.
    // The comma expression creates the folder before the store opens its file there. The verifier
    // program is looked up beside the running benchmark's own executable, and the random suffix
    // keeps separate runs out of each other's folder.
    LoadedServer()
        : _folder(std::filesystem::temp_directory_path() /
                  fmt::format("galewright-scores-bench-{:08x}", std::random_device()())),
          _resources(galewright::platform::Resources::Locate()),
          _dataVersion(galewright::replay::DataVersion::Of(_resources)),
          _store((std::filesystem::create_directories(_folder), _folder / "scores.sqlite")),
          _verifier(
              std::filesystem::read_symlink("/proc/self/exe").parent_path() / "galewright-scores",
              _dataVersion, _folder / "scratch", 60.0),
          _pool(kVerifiers, 256, [this](const std::string& r) { return _verifier.Verify(r); }),
          _checker(_resources, _dataVersion, _folder / "scratch", 60.0),
          _server(_store, _pool, _checker, Options(_dataVersion)) {
        // The multiplier shares no factor with 100000, so all the scores differ, and they do not
        // rise with insertion order: player 12 gets 95028 and player 13 gets 2947.
        for (int i = 0; i < kPlayers; ++i) {
            const std::string name = fmt::format("Player {}", i);
            const auto player =
                _store.AddPlayer(name, scores::PlayerToken::Hash(name), 1700000000 + i);
            _store.AddScore({"realistic_freeplay", player->id, "seed", fmt::format("s{}", i),
                             (i * 7919) % 100000, 1700000000 + i, "", 18000});
        }
        // The root is made canonical first, so that the parent is taken from the real directory
        // and not from a symbolic link to it.
        std::ifstream in(std::filesystem::canonical(_resources.Root()).parent_path() / "tests" /
                             "golden" / "free-play.gwr",
                         std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        _replay = bytes.str();
        // Port 0 lets the system pick a free port. It is stored before the server thread starts,
        // because Client() needs it to connect.
        _port = _server.Bind("127.0.0.1", 0).Value();
        // Run occupies its own thread until Stop is called. The constructor then yields until the
        // server reports that it is running, so no client is handed out earlier.
        _thread = std::thread([this] { _server.Run(); });
        while (!_server.Running()) std::this_thread::yield();
    }
    // The thread must be joined before the fields it uses are destroyed. The folder goes while the
    // store is still alive, and the error code overload keeps a failed removal from throwing out
    // of the destructor.
    ~LoadedServer() {
        _server.Stop();
        _thread.join();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    // The server thread and the pool's callback both hold this object's address, so it must stay
    // in place.
    LoadedServer(const LoadedServer&) = delete;
    LoadedServer& operator=(const LoadedServer&) = delete;

    [[nodiscard]] std::unique_ptr<httplib::Client> Client() const {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", _port);
        client->set_read_timeout(120, 0);
        // A client keeps its connection, as the game's does between requests.
        client->set_keep_alive(true);
        // Without this, small writes could be held back for an acknowledgement, and that delay
        // would show up as request latency.
        client->set_tcp_nodelay(true);
        return client;
    }
    [[nodiscard]] const std::string& Replay() const { return _replay; }

  private:
    static scores::ScoresServer::Options Options(const std::string& dataVersion) {
        scores::ScoresServer::Options options;
        options.dataVersion = dataVersion;
        // Every client comes from the one loopback address, and 32 of them send 6,400 reads a
        // round, so the bursts are set far above what the rounds use.
        options.limits.addressBurst = 1e9;
        options.limits.tokenBurst = 1e9;
        // As many threads as the largest read round has clients.
        options.limits.httpThreads = 32;
        return options;
    }

    // Declaration order matters here: destruction runs in reverse, so the server goes before the
    // pool, and the pool before the verifier its callback calls.
    std::filesystem::path _folder;
    galewright::platform::Resources _resources;
    std::string _dataVersion;
    scores::SqliteScoreStore _store;
    scores::VerifierProcess _verifier;
    scores::VerifierPool _pool;
    scores::ReplayVerifier _checker;
    scores::ScoresServer _server;
    std::string _replay;
    int _port = 0;
    std::thread _thread;
};

// Initialisation of a local static is thread-safe, so client threads calling this at once share
// one instance.
LoadedServer& Server() {
    static LoadedServer server;
    return server;
}

using Request = std::function<bool(httplib::Client&, int client, int n)>;

// Runs one round: `clients` threads, `each` requests apiece; sets the round's
// time and the counters.
void Round(benchmark::State& state, int clients, int each, const Request& request) {
    // Latencies are pooled over all iterations, so the percentiles describe the whole run and not
    // a single round.
    std::vector<double> latencies;
    std::int64_t failed = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Each thread appends only to its own inner vector, and the outer one is not resized while
        // they run, so no lock is needed. Only the failure count is shared, hence atomic.
        std::vector<std::vector<double>> taken(static_cast<std::size_t>(clients));
        std::atomic<std::int64_t> failures = 0;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(clients));
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                const auto client = Server().Client();
                for (int n = 0; n < each; ++n) {
                    const auto sent = std::chrono::steady_clock::now();
                    // A client sends its next request only after this one is answered. A failed
                    // request still adds its latency.
                    if (!request(*client, c, n)) ++failures;
                    taken[static_cast<std::size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  sent)
                            .count());
                }
            });
        }
        // The threads refer to locals of this iteration, so all must finish before the results are
        // read.
        for (auto& thread : threads) thread.join();
        const double round =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(round);
        seconds += round;
        failed += failures;
        for (const auto& mine : taken) latencies.insert(latencies.end(), mine.begin(), mine.end());
    }
    std::sort(latencies.begin(), latencies.end());
    // Picks the element at share times size, rounded down and clamped to the last. With 8
    // latencies, 0.50 gives index 4 and 0.99 gives index 7, the slowest.
    const auto at = [&](double share) {
        return latencies.empty()
                   ? 0.0
                   : latencies[std::min(
                         latencies.size() - 1,
                         static_cast<std::size_t>(share * static_cast<double>(latencies.size())))];
    };
    state.counters["requests_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["failed"] = static_cast<double>(failed);
    if (failed > 0) state.SkipWithError("some requests failed");
}

void BM_ScoresServerReads(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    Round(state, clients, 200, [](httplib::Client& client, int c, int n) {
        std::string path;
        switch (n % 3) {
            case 0:
                path = "/v1/boards/realistic_freeplay/top?count=10";
                break;
            case 1:
                // Client 31 at request 199 reaches 5594, which wraps to offset 1594.
                path = fmt::format("/v1/boards/realistic_freeplay/page?offset={}&count=25",
                                   (c * 97 + n * 13) % kPlayers);
                break;
            default:
                path = fmt::format("/v1/boards/realistic_freeplay/around/Player%20{}?radius=5",
                                   (c * 31 + n * 7) % kPlayers);
        }
        const auto answer = client.Get(path);
        return answer && answer->status == 200;
    });
}
BENCHMARK(BM_ScoresServerReads)
    ->ArgName("clients")
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ScoresServerVerifiedSubmissions(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    // Each client is a player of its own, registered once per run.
    static std::vector<std::string> tokens;
    // The tokens outlive each call, so the sizes 1, 4 and 16 register 1, 3 and 12 new players.
    while (tokens.size() < static_cast<std::size_t>(clients)) {
        const auto answer = Server().Client()->Post(
            "/v1/players", fmt::format(R"({{"name":"Bench {}"}})", tokens.size()),
            "application/json");
        if (!answer || answer->status != 201) {
            state.SkipWithError("cannot register the bench's players");
            return;
        }
        tokens.push_back(nlohmann::json::parse(answer->body)["token"]);
    }
    // Shared by all threads and rounds, so every post of the same replay carries a new key and is
    // not taken for a repeat.
    static std::atomic<int> key = 0;
    Round(state, clients, 4, [](httplib::Client& client, int c, int) {
        const httplib::Headers headers = {
            {"Authorization", "Bearer " + tokens[static_cast<std::size_t>(c)]},
            {"Idempotency-Key", fmt::format("bench-{}", key++)}};
        const auto answer =
            client.Post("/v1/scores", headers, Server().Replay(), "application/octet-stream");
        return answer && answer->status == 201;
    });
}
// The largest size has four times as many clients as there are verifiers, so it also measures
// queueing.
BENCHMARK(BM_ScoresServerVerifiedSubmissions)
    ->ArgName("clients")
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
