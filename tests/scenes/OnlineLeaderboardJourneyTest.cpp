// The online leaderboards as a player meets them, played on the widget tree
// against a small score server on this machine: the settings' Score server
// row turns them on, a free-play report sends the finished game's recording,
// the leaderboard screen shows the server's board, and with the server gone
// it says so and shows the scores kept on this device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <thread>

#include "core/PlayerGameData.h"
#include "core/signals/GameSignals.h"
#include "core/signals/SettingsSignals.h"
#include "hurricane/HurricaneManager.h"
#include "platform/OnlineGamesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "replay/ReplayReader.h"
#include "scenes/MenuScene.h"
#include "testing/FakeScoreServer.h"
#include "testing/ScreenedApp.h"
#include "ui/social/LeaderboardUI.h"

namespace galewright::scenes {
namespace {

using platform::ui::Button;
using platform::ui::Label;
using platform::ui::TextField;
using platform::ui::Widget;

constexpr auto kPatience = std::chrono::seconds(30);

class OnlineLeaderboardJourneyTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    OnlineLeaderboardJourneyTest()
        : ScreenedApp(testing::HeadlessGameOptions{.gamesService = true}) {}
    ~OnlineLeaderboardJourneyTest() override { core::PlayerGameData::ResetForNewRun(); }

    MenuScene& OpenMenu() {
        director.LoadSceneAsync(core::kMenuSceneName);
        EXPECT_TRUE(director.ApplyPendingLoad());
        Frame();
        return dynamic_cast<MenuScene&>(*director.Current());
    }
    [[nodiscard]] Widget* Shown(std::string_view name) const {
        Widget* found = root.Root().FindByName(name);
        return found && found->ActiveInHierarchy() && !found->Destroyed() ? found : nullptr;
    }
    void Type(const std::string& text) {
        root.OnText({text});
        root.OnKey({platform::input::Key::Enter, true, false});
        Frame();
    }
    platform::OnlineGamesService& Online() {
        return dynamic_cast<platform::OnlineGamesService&>(app.GamesService());
    }
    // Lets the service's thread finish and hands its results to the game.
    void Settle() {
        ASSERT_TRUE(Online().WaitUntilIdle(kPatience));
        Frame();
    }
    // Names the player at the first start's question.
    void Name(const std::string& name) {
        ASSERT_NE(Shown("PlayerNameDialog"), nullptr);
        Type(name);
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_TRUE(app.SocialManager().IsLoggedIn());
    }
    // Plays a free-play game a little and reports its score.
    void ReportAGame() {
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        StartGame();
        RunFor(2.0);
        app.Signals().Fire(signals::SummaryToggleSignal{});
        Frame();
        auto& report = dynamic_cast<Button&>(*Shown("FreeplayReportScoreButton"));
        ASSERT_TRUE(report.Interactable());
        report.Click();
    }
    void TypeServer(const std::string& address) {
        app.Signals().Fire(signals::ToggleSettingsSignal{});
        Frame();
        auto& field = dynamic_cast<TextField&>(*Shown("ScoreServerField"));
        field.SetText(address);
        app.Signals().Fire(signals::ToggleSettingsSignal{});  // closing keeps it
        Frame();
    }

    testing::FakeScoreServer server;
};

TEST_F(OnlineLeaderboardJourneyTest, TheSettingsRowKeepsAnAddressAndRefusesOneThatIsNotSafe) {
    OpenMenu();
    Name("Ana");
    app.Signals().Fire(signals::ToggleSettingsSignal{});
    Frame();
    auto& field = dynamic_cast<TextField&>(*Shown("ScoreServerField"));
    EXPECT_EQ(field.Text(), "");
    field.SetText("http://scores.example.org");
    field.Submitted().Invoke(field.Text());
    EXPECT_NE(dynamic_cast<Label&>(*Shown("ScoreServerStatus")).Text().find("https://"),
              std::string::npos);
    EXPECT_EQ(app.Preferences().GetString(platform::OnlineGamesService::kServerSetting, "none"),
              "none");
    field.SetText(server.Address());
    app.Signals().Fire(signals::ToggleSettingsSignal{});
    EXPECT_EQ(app.Preferences().GetString(platform::OnlineGamesService::kServerSetting, ""),
              server.Address());
}

TEST_F(OnlineLeaderboardJourneyTest, AReportedGameReachesTheServerAndTheScreenShowsItsBoard) {
    server.AddScore({"realistic_freeplay", "Cy", 90'000, 1});
    server.AcceptAnyReplay("realistic_freeplay", 1'234);
    MenuScene& menu = OpenMenu();
    Name("Ana");
    TypeServer(server.Address());
    ReportAGame();
    Settle();
    Settle();  // the board the screen asked for on opening

    // The finished game's recording went, once, and the server kept it.
    const std::vector<std::string> bodies = server.Bodies();
    ASSERT_EQ(bodies.size(), 1U);
    auto sent = replay::ReplayReader::Read(bodies[0]);
    ASSERT_TRUE(sent) << sent.Error();
    EXPECT_NE(sent.Value().EndTotals(), nullptr) << "the recording was sent before its end";
    EXPECT_EQ(server.Registered(), std::vector<std::string>{"Ana"});

    const ui::social::LeaderboardUI& screen = *app.LeaderboardScreen();
    ASSERT_TRUE(screen.IsShown());
    const auto rows = screen.TopRows();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].name, "Cy");
    EXPECT_EQ(rows[1].name, "Ana");
    EXPECT_EQ(rows[1].score, "1,234");
    EXPECT_TRUE(rows[1].players);
    EXPECT_EQ(screen.StatusLine(), "Online leaderboard");
    (void)menu;
}

TEST_F(OnlineLeaderboardJourneyTest, ABestBelowTheTopTenIsShownAmongTheRowsAroundIt) {
    for (int i = 0; i < 14; ++i) {
        server.AddScore({"realistic_freeplay", "P" + std::to_string(i), 90'000 - 1'000 * i, i});
    }
    server.AcceptAnyReplay("realistic_freeplay", 10);
    OpenMenu();
    Name("Ana");
    TypeServer(server.Address());
    ReportAGame();
    Settle();
    Settle();
    const ui::social::LeaderboardUI& screen = *app.LeaderboardScreen();
    const auto rows = screen.TopRows();
    // Seven of the best, then the two above her and her, last of fifteen.
    ASSERT_EQ(rows.size(), 10U);
    EXPECT_EQ(rows[0].rank, "1");
    EXPECT_EQ(rows[6].rank, "7");
    EXPECT_EQ(rows[7].rank, "13");
    EXPECT_EQ(rows[9].name, "Ana");
    EXPECT_EQ(rows[9].rank, "15");
    EXPECT_TRUE(rows[9].players);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_FALSE(rows[i].players) << i;
    EXPECT_FALSE(screen.OwnRow()) << "her best is already listed";
}

TEST_F(OnlineLeaderboardJourneyTest, WithTheServerGoneTheScreenSaysSoAndCountsTheWaitingScore) {
    const std::string gone = [] {
        return testing::FakeScoreServer().Address();
    }();
    OpenMenu();
    Name("Ana");
    TypeServer(gone);
    ReportAGame();
    Settle();
    Settle();
    const ui::social::LeaderboardUI& screen = *app.LeaderboardScreen();
    ASSERT_TRUE(screen.IsShown());
    EXPECT_EQ(screen.StatusLine(),
              "Offline \u2014 showing scores kept on this device \u00b7 1 score waiting to be "
              "sent");
    const auto rows = screen.TopRows();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].name, "Ana");
}

// The score server built beside the tests, on a free port of 127.0.0.1 over
// an SQLite file of its own, for as long as it lives.
class RealScoreServer {
  public:
    explicit RealScoreServer(const std::filesystem::path& folder) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(bound);
        (void)::bind(fd, reinterpret_cast<sockaddr*>(&bound), size);
        (void)::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
        _port = ntohs(bound.sin_port);
        ::close(fd);
        const std::string program =
            (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "galewright-scores")
                .string();
        const std::string listen = "127.0.0.1:" + std::to_string(_port);
        const std::string db = "sqlite:" + (folder / "scores.sqlite").string();
        const std::string log = (folder / "server.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> args{program, "--listen", listen, "--db", db};
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RealScoreServer() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }
    RealScoreServer(const RealScoreServer&) = delete;
    RealScoreServer& operator=(const RealScoreServer&) = delete;

    [[nodiscard]] std::string Address() const {
        return "http://127.0.0.1:" + std::to_string(_port);
    }
    // True once the server answers its health check.
    [[nodiscard]] bool Ready() const {
        if (_pid <= 0) return false;
        httplib::Client client(Address());
        client.set_connection_timeout(1);
        for (int i = 0; i < 300; ++i) {
            if (auto answer = client.Get("/v1/health"); answer && answer->status == 200) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    int _port = 0;
    pid_t _pid = -1;
};

// The whole way with the real server: a free-play game played until its
// storm dies, its score reported, the recording verified by the server and
// the score it computed on the online board the game shows.
TEST_F(OnlineLeaderboardJourneyTest, AFinishedGamesScoreReachesTheRealServerAndItsBoard) {
#ifdef __SANITIZE_THREAD__
    // The server plays the game again in a process of its own, which under
    // ThreadSanitizer takes longer than the game waits for an answer; the
    // other builds run it.
    GTEST_SKIP() << "the real server's verification is too slow under ThreadSanitizer";
#endif
    testing::TempDir serverFolder;
    RealScoreServer real(serverFolder.Path());
    ASSERT_TRUE(real.Ready()) << "galewright-scores did not start";
    OpenMenu();
    Name("Ana");
    TypeServer(real.Address());
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    GameScene& game = StartGame();
    // Left to itself the storm runs ashore and dies within a few game minutes.
    for (int i = 0; i < 20 * 60 * 30 && Shown("FreeplayReportScoreButton") == nullptr; ++i) {
        Frame();
    }
    ASSERT_TRUE(game.HurricaneManager().Dead());
    auto& report = dynamic_cast<Button&>(*Shown("FreeplayReportScoreButton"));
    ASSERT_TRUE(report.Interactable());
    report.Click();
    Settle();
    Settle();
    EXPECT_EQ(Online().Source().waiting, 0) << "the server did not take the game";
    const ui::social::LeaderboardUI& screen = *app.LeaderboardScreen();
    ASSERT_TRUE(screen.IsShown());
    EXPECT_EQ(screen.StatusLine(), "Online leaderboard");
    const auto rows = screen.TopRows();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].name, "Ana");
    EXPECT_EQ(rows[0].rank, "1");
    EXPECT_FALSE(rows[0].score.empty());
    EXPECT_TRUE(rows[0].players);
}

}  // namespace
}  // namespace galewright::scenes
