/*
 * Runs the online leaderboard service against a fake score server and checks what is sent, what is
 * kept on this device and what the player is told. Game wires the service over the local one, on a
 * data folder and settings that outlive a restart of both. A test sets the server's address,
 * writes a recording with Played, reports it with Post and calls Settle, after which the results
 * can be checked. Posting answers at once from this device, while sending is finished in Settle.
 */
#include "platform/OnlineGamesService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Routines.h"
#include "platform/ScoreServerSecrets.h"
#include "testing/FakeScoreServer.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

using galewright::testing::FakeScoreServer;
using galewright::testing::TempDir;

constexpr const char* kBoard = "realistic_freeplay";
// Bounds the wait in Settle, so a thread that gets stuck fails the test instead of hanging it.
constexpr auto kPatience = std::chrono::seconds(20);

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game as a player runs it: the data folder, the local service and the
// online one over it, started again by Restart as a new run would be.
struct Game {
    explicit Game(const std::filesystem::path& root)
        : folder(root), settings(root / "preferences.json", log) {
        log.SetEchoToStderr(false);
        log.SetTraceEnabled(true);
        // The lock is needed because lines can also come from the online service's thread.
        log.AddListener([this](LogSeverity, std::string_view line) {
            const std::lock_guard lock(logMutex);
            logged += std::string(line) + "\n";
        });
        if (auto opened = log.OpenFile(root / "galewright.log"); !opened) ADD_FAILURE();
        Start();
    }
    // The services go first, while the log, the settings and the frames they were given by
    // reference still exist.
    ~Game() { Stop(); }

    void Start() {
        local = std::make_unique<LocalGamesService>(folder, settings, log,
                                                    [](const std::string&, const std::string&) {});
        OnlineGamesService::Options options;
        // The token test opens the secrets file with this same password and iteration count, so
        // the two places must change together.
        options.secretsPassword = "abcdefghij0123456789";
        options.secretsIterations = 1000;
        options.timeouts = {2, 5, 5};
        online = std::make_unique<OnlineGamesService>(
            *local, folder, settings, log, frames,
            [this](const std::string&, const std::string& message) { notices.push_back(message); },
            options);
        // Asked for the recording that belongs to a score; before Played has run there is none.
        // Because it reads the member replay, a later Played changes the answer without setting
        // the source again.
        online->SetReplaySource([this]() -> std::optional<std::filesystem::path> {
            if (replay.empty()) return std::nullopt;
            return replay;
        });
        online->Activate();
        EXPECT_TRUE(online->SetPlayerName("Ann"));
        bool signedIn = false;
        // The callback writes to a local variable, so the answer has to come before SignIn
        // returns; the check after it relies on that.
        online->SignIn([&](bool ok) { signedIn = ok; });
        EXPECT_TRUE(signedIn);
    }
    void Stop() {
        // The online service holds a reference to the local one, so it has to be destroyed first.
        online.reset();
        local.reset();
    }
    void Restart() {
        Stop();
        Start();
    }
    // Lets the thread finish what it can and hands its results over.
    void Settle() {
        // The order matters: the thread must be idle before the tick, since the tick is what hands
        // its results to this side.
        EXPECT_TRUE(online->WaitUntilIdle(kPatience));
        frames.Tick(1.0f / 30.0f);
    }
    // A finished game's recording with this score.
    void Played(std::int64_t score, const std::string& name = "game.gwr") {
        replay = folder.Root() / name;
        std::ofstream(replay, std::ios::binary)
            << nlohmann::json{{"board", kBoard}, {"score", score}}.dump();
    }
    // Empty means the callback had not run when PostScore returned. Comparing with optional(true)
    // therefore checks both that the answer came at once and that the score was kept.
    std::optional<bool> Post(std::int64_t score) {
        std::optional<bool> kept;
        online->PostScore(kBoard, score, [&](bool ok) { kept = ok; });
        return kept;
    }

    // Members are destroyed from the bottom up, so the log outlives the settings that use it, and
    // the text its listener appends to outlives them too.
    Log log;
    std::mutex logMutex;
    std::string logged;
    DataFolder folder;
    Preferences settings;
    RoutineRunner frames;
    std::unique_ptr<LocalGamesService> local;
    std::unique_ptr<OnlineGamesService> online;
    std::filesystem::path replay;
    std::vector<std::string> notices;
};

TEST(OnlineGamesServiceTest, WithoutAServerEverythingStaysOnThisDevice) {
    TempDir dir;
    // Running but not set as the game's server, so its count of posts shows that nothing is sent
    // without an address.
    FakeScoreServer server;
    Game game(dir.Path());
    game.Played(900);
    EXPECT_EQ(game.Post(900), std::optional<bool>(true));
    game.Settle();
    EXPECT_EQ(server.ScorePosts(), 0);
    EXPECT_EQ(game.online->Source().state, LeaderboardSource::State::Local);
    EXPECT_EQ(game.online->Source().waiting, 0);
    ASSERT_EQ(game.online->Top(kBoard, 10).size(), 1U);
    EXPECT_EQ(game.online->ServiceName(), "the local leaderboards");
}

TEST(OnlineGamesServiceTest, AScoreIsKeptHereAndSentOnceAndTheTokenStaysSecret) {
    TempDir dir;
    // Declared before the game and so destroyed after it, when the services have already let go of
    // their connection.
    FakeScoreServer server;
    Game game(dir.Path());
    ASSERT_TRUE(game.online->SetServerAddress(server.Address()));
    game.Played(900);
    EXPECT_EQ(game.Post(900), std::optional<bool>(true));
    game.Settle();
    EXPECT_EQ(server.KeptGames(), 1U);
    EXPECT_EQ(game.online->Source().waiting, 0);
    EXPECT_EQ(game.local->Top(kBoard, 10).size(), 1U) << "the score is kept on this device too";
    // The same game reported again is the same post.
    EXPECT_EQ(game.Post(900), std::optional<bool>(true));
    game.Settle();
    EXPECT_EQ(server.ScorePosts(), 1);

    // Ends the services before their files are read, so the searches below see what they left
    // behind.
    game.Stop();
    ASSERT_EQ(server.Tokens().size(), 1U);
    const std::string token = server.Tokens()[0];
    EXPECT_EQ(ReadAll(dir.Path() / "preferences.json").find(token), std::string::npos);
    EXPECT_EQ(ReadAll(dir.Path() / "galewright.log").find(token), std::string::npos);
    EXPECT_EQ(game.logged.find(token), std::string::npos);
    const std::string secrets = ReadAll(dir.Path() / ScoreServerSecrets::kFileName);
    EXPECT_FALSE(secrets.empty());
    EXPECT_EQ(secrets.find(token), std::string::npos) << "the token is kept in the clear";
    EXPECT_EQ(secrets.find("secret-token"), std::string::npos);
    // Shows that the token can be recovered, not merely that it is absent from the text: a second
    // reader with the same password finds it under the server's origin.
    ScoreServerSecrets reread(dir.Path() / ScoreServerSecrets::kFileName, "abcdefghij0123456789",
                              1000);
    const auto kept = reread.Find(ScoreServerAddress::Parse(server.Address()).Value().Origin());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->token, token);
}

TEST(OnlineGamesServiceTest, AScoreKeptWhileTheServerIsDownArrivesAfterARestart) {
    TempDir dir;
    auto server = std::make_unique<FakeScoreServer>();
    const std::string address = server->Address();
    server.reset();  // nothing listens there now
    Game game(dir.Path());
    ASSERT_TRUE(game.online->SetServerAddress(address));
    game.Played(900);
    EXPECT_EQ(game.Post(900), std::optional<bool>(true));
    // The failed attempt leaves the score waiting and the source offline, though Post had already
    // answered true from this device.
    game.Settle();
    EXPECT_EQ(game.online->Source().waiting, 1);
    EXPECT_EQ(game.online->Source().state, LeaderboardSource::State::Offline);

    game.Stop();
    // Declared after the game and so destroyed before it, which is why this test has to stop the
    // services itself at the end.
    FakeScoreServer back;
    // The new server may listen at another address. The setting is changed while the services are
    // stopped, so Start picks it up and the waiting score goes to the new address.
    game.settings.SetString(OnlineGamesService::kServerSetting, back.Address());
    game.Start();
    game.Settle();
    EXPECT_EQ(back.KeptGames(), 1U);
    EXPECT_EQ(back.ScorePosts(), 1);
    EXPECT_EQ(game.online->Source().waiting, 0);
    game.Stop();  // before the server, which would wait out the kept-alive connection
}

TEST(OnlineGamesServiceTest, ARefusalIsShownOnceWithTheServersReason) {
    TempDir dir;
    FakeScoreServer server;
    // Planned before the score is posted, so that the first post meets the refusal.
    server.PlanAnswer({422, "not-ended", "The game in the replay did not end.", -1});
    Game game(dir.Path());
    ASSERT_TRUE(game.online->SetServerAddress(server.Address()));
    game.Played(900);
    (void)game.Post(900);
    game.Settle();
    ASSERT_EQ(game.notices.size(), 1U);
    EXPECT_NE(game.notices[0].find("The game in the replay did not end."), std::string::npos);
    game.Settle();  // the player has seen it: that is noted
    // The new services start from what was stored. An unchanged count of notices and of posts
    // shows that the refusal was remembered and the score was not sent again.
    game.Restart();
    game.Settle();
    EXPECT_EQ(game.notices.size(), 1U) << "told again after a restart";
    EXPECT_EQ(server.ScorePosts(), 1);
}

TEST(OnlineGamesServiceTest, TheBoardsComeFromTheServerAndFromThisDeviceWhenOffline) {
    TempDir dir;
    FakeScoreServer server;
    server.AddScore({kBoard, "Cy", 5000, 1});
    Game game(dir.Path());
    game.Played(700);
    (void)game.Post(700);  // kept here only: no server yet
    ASSERT_TRUE(game.online->SetServerAddress(server.Address()));
    int changes = 0;
    game.online->OnBoardsChanged([&] { ++changes; });
    game.online->Fetch(kBoard);
    game.Settle();
    EXPECT_GE(changes, 1);
    EXPECT_EQ(game.online->Source().state, LeaderboardSource::State::Online);
    const auto top = game.online->Top(kBoard, 10);
    // One entry means that the server's board replaces the local one and is not merged with it:
    // Ann's 700 is absent.
    ASSERT_EQ(top.size(), 1U);
    EXPECT_EQ(top[0].name, "Cy");

    // The server is destroyed as the lambda returns, which leaves an address that was real a
    // moment ago but has nothing behind it.
    const std::string closed = [] {
        auto gone = std::make_unique<FakeScoreServer>();
        return gone->Address();
    }();
    ASSERT_TRUE(game.online->SetServerAddress(closed));
    game.online->Fetch(kBoard);
    game.Settle();
    EXPECT_EQ(game.online->Source().state, LeaderboardSource::State::Offline);
    const auto offline = game.online->Top(kBoard, 10);
    ASSERT_EQ(offline.size(), 1U);
    EXPECT_EQ(offline[0].name, "Ann") << "offline, the boards kept here are shown";
    EXPECT_FALSE(game.online->SetServerAddress("http://scores.example.org"));
    EXPECT_EQ(game.online->ServerAddress(), closed) << "a refused address replaced the setting";
}

}  // namespace
}  // namespace galewright::platform
