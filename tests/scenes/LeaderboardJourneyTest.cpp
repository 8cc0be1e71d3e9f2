// A new player's way to the leaderboards, played on the widget tree: the
// first start asks for a name, the main page's High Scores opens the screen,
// a free-play report's score goes on the board and the screen shows it
// ranked, and a second start signs the same player in without asking.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/PlayerGameData.h"
#include "core/signals/GameSignals.h"
#include "core/signals/SettingsSignals.h"
#include "menu/MainMenuController.h"
#include "platform/GamesDatabase.h"
#include "platform/LocalGamesService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "replay/ReplayReader.h"
#include "scenes/MenuScene.h"
#include "services/LeaderboardButton.h"
#include "testing/ScreenedApp.h"
#include "ui/social/LeaderboardUI.h"

namespace galewright::scenes {
namespace {

using platform::ui::Button;
using platform::ui::Widget;

// Drives the real menu, game and leaderboard screens through the harness.
class LeaderboardJourneyTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    // With the games service on, a start without a known player asks for a name and High Scores
    // can become usable.
    LeaderboardJourneyTest() : ScreenedApp(testing::HeadlessGameOptions{.gamesService = true}) {}

    // The load is only queued until ApplyPendingLoad carries it out. The cast to a reference
    // throws if another scene came up, so callers get a menu or a failed test.
    MenuScene& OpenMenu() {
        director.LoadSceneAsync(core::kMenuSceneName);
        EXPECT_TRUE(director.ApplyPendingLoad());
        Frame();
        return dynamic_cast<MenuScene&>(*director.Current());
    }
    // Gives null for a widget that is missing, hidden by itself or by a parent, or destroyed but
    // still in the tree, so a null result means the player cannot see it.
    [[nodiscard]] Widget* Shown(std::string_view name) const {
        Widget* found = root.Root().FindByName(name);
        return found && found->ActiveInHierarchy() && !found->Destroyed() ? found : nullptr;
    }
    // The text goes to whichever field holds the caret, and Enter then submits it. The frame at
    // the end lets the dialog answer.
    void Type(const std::string& text) {
        root.OnText({text});
        root.OnKey({platform::input::Key::Enter, true, false});
        Frame();
    }
};

TEST_F(LeaderboardJourneyTest, ANewPlayerNamesThemselfReportsAScoreAndSeesItRanked) {
    MenuScene& menu = OpenMenu();
    // Asked for a name, with the caret in the field, before anything else.
    ASSERT_NE(Shown("PlayerNameDialog"), nullptr);
    ASSERT_NE(root.FocusedField(), nullptr);
    EXPECT_FALSE(app.SocialManager().IsLoggedIn());
    EXPECT_FALSE(menu.HighScoresButton->Interactable());

    Type("   ");  // not a name: said so, and asked again
    ASSERT_NE(Shown("PlayerNameDialog"), nullptr);
    EXPECT_EQ(dynamic_cast<platform::ui::Label&>(*Shown("ErrorText")).Text(),
              "A name needs at least one letter.");
    // Emptied first, so the blanks of the refused try do not mix with the name typed next.
    dynamic_cast<platform::ui::TextField&>(*Shown("NameField")).SetText("");
    Type("Zoë Storm");
    // The sign-in and the closing of the dialog are given a few frames to come through.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Shown("PlayerNameDialog"), nullptr);
    EXPECT_TRUE(app.SocialManager().IsLoggedIn());
    EXPECT_TRUE(app.SocialManager().TriedToLogin());
    EXPECT_TRUE(menu.HighScoresButton->Interactable());
    EXPECT_EQ(app.PlayerProfile()->PlayerName(), "Zoë Storm");

    // High Scores opens the screen, empty so far; the back key closes it.
    menu.HighScoresButton->Click();
    // This reference is used again after the game scene has replaced the menu, so the screen has
    // to belong to the application and not to the menu scene.
    ui::social::LeaderboardUI& board = *app.LeaderboardScreen();
    ASSERT_TRUE(board.IsShown());
    EXPECT_TRUE(board.TopRows().empty());
    EXPECT_EQ(dynamic_cast<platform::ui::Label&>(*Shown("EmptyText")).Text(),
              ui::social::LeaderboardUI::kEmptyText);
    // One press must be used up by the board: it closes, and the menu beneath must not take the
    // same key as a wish to quit.
    keys.OnKey({platform::input::Key::Escape, true, false});
    Frame();
    EXPECT_FALSE(board.IsShown());
    EXPECT_FALSE(menu.Controller()->QuitDialogShown());

    // A free-play game's report posts its score, and the board opens on it.
    core::PlayerGameData::GameScenario = core::GameScenario::GlobalWarmingFreeplay;
    // The scenario has to be set before the start, because it decides which board the score goes
    // to.
    StartGame();
    Frame();
    app.Signals().Fire(signals::SummaryToggleSignal{});
    Frame();
    auto& report = dynamic_cast<Button&>(*Shown("FreeplayReportScoreButton"));
    ASSERT_TRUE(report.Interactable());
    report.Click();
    EXPECT_FALSE(report.Interactable());  // once only
    ASSERT_TRUE(board.IsShown());
    EXPECT_EQ(board.SelectedTab(), 1u);  // the Global Warming board
    ASSERT_EQ(board.TopRows().size(), 1u);
    EXPECT_EQ(board.TopRows()[0].rank, "1");
    EXPECT_EQ(board.TopRows()[0].name, "Zoë Storm");
    EXPECT_TRUE(board.TopRows()[0].players);
    // The other free-play board must stay empty: a score is posted to its own scenario's board
    // alone.
    board.SelectTab(0);
    EXPECT_TRUE(board.TopRows().empty());
}

TEST_F(LeaderboardJourneyTest, AGameStartedFirstWaitsWhileTheNameIsAskedAndItsScoreCanBePosted) {
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    GameScene& game = StartGame();
    Frame();
    ASSERT_NE(Shown("PlayerNameDialog"), nullptr);
    // Several frames, to show that the game stays held for as long as the question is open and not
    // just on the first frame.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(game.GameManager().Playing());  // held under the question
    Type("Ana");
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(game.GameManager().Playing());
    app.Signals().Fire(signals::SummaryToggleSignal{});
    EXPECT_TRUE(dynamic_cast<Button&>(*Shown("FreeplayReportScoreButton")).Interactable());
}

// Watching a recording on a fresh data folder asks for no name, so the
// recording plays at once.
TEST(LeaderboardReplayTest, AReplayedGameAsksForNoName) {
    // The assets path is resolved to its real place first, so that its parent is the folder that
    // also holds the tests.
    auto recording = replay::ReplayReader::ReadFile(
        std::filesystem::canonical(testing::AssetsFolder()).parent_path() / "tests" / "golden" /
        "quest-completed.gwr");
    ASSERT_TRUE(recording) << recording.Error();
    testing::ScreenTree tree;
    testing::TempDir data;
    platform::Log log;
    testing::LogCapture quiet(log);
    platform::ManualClock clock;
    platform::NullDevice device;
    // The platform is put together by hand because the recording has to be in it before
    // AppServices takes it over. The games service is on, as otherwise no name would be asked for
    // anyway.
    auto platform = testing::HeadlessPlatform(log, clock, device, data.Path(),
                                              {.screens = &tree.host, .gamesService = true});
    platform.random = platform::Random::Restore(recording.Value().header.random);
    platform.recordGames = false;
    // Only a pointer is handed over, so the recording must outlive the application; it is declared
    // earlier and therefore destroyed later.
    platform.replay = &recording.Value();
    AppServices app(std::move(platform));
    core::PlayerGameData::GameScenario =
        *core::ParseGameScenario(recording.Value().header.scenario);
    SceneDirector director(app);
    director.LoadSceneAsync(core::kGameSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    for (int i = 0; i < 10; ++i) {
        clock.Advance();
        director.Frame();
        tree.root.Update();
    }
    EXPECT_EQ(tree.root.Root().FindByName("PlayerNameDialog"), nullptr);
    // Not even an attempt to sign in is made, unlike at an ordinary start.
    EXPECT_FALSE(app.SocialManager().TriedToLogin());
    // The chosen scenario is static state and would otherwise carry over into later tests in the
    // same process.
    core::PlayerGameData::ResetForNewRun();
}

TEST_F(LeaderboardJourneyTest, ALaterStartSignsTheSamePlayerInWithoutAsking) {
    {
        // An earlier start is played by a service of its own on the same data folder and
        // preferences. It is gone at the end of the block, before the menu opens.
        platform::LocalGamesService games(app.DataFolder(), app.Preferences(), log,
                                          [](const std::string&, const std::string&) {});
        games.Activate();
        ASSERT_TRUE(games.SetPlayerName("Rosa"));
    }
    OpenMenu();
    Frame();
    EXPECT_EQ(Shown("PlayerNameDialog"), nullptr);
    EXPECT_TRUE(app.SocialManager().IsLoggedIn());
    // The name shows in the settings, and a new one typed there is kept.
    app.Signals().Fire(signals::ToggleSettingsSignal{});
    Frame();
    auto& field = dynamic_cast<platform::ui::TextField&>(*Shown("PlayerNameField"));
    EXPECT_EQ(field.Text(), "Rosa");
    field.SetText("Rosa Maria");
    // The second toggle closes the panel, and closing is what keeps the new name: no Enter was
    // typed in the field.
    app.Signals().Fire(signals::ToggleSettingsSignal{});
    EXPECT_EQ(app.PlayerProfile()->PlayerName(), "Rosa Maria");
}

TEST_F(LeaderboardJourneyTest, APlayerBelowTheTopTenSeesTheirOwnBestAndRankBeneathIt) {
    const std::string board =
        app.SocialManager().LeaderboardFor(core::GameScenario::RealisticFreeplay);
    {
        platform::GamesDatabase store(
            app.DataFolder().File(platform::LocalGamesService::kFileName));
        ASSERT_NE(store.Open().status, platform::GamesDatabase::OpenStatus::Failed);
        const auto rosa = store.PlayerNamed("Rosa");
        // Making Rosa the profile's player signs her in at the start, so no dialog covers the
        // menu.
        ASSERT_TRUE(rosa && store.SetProfilePlayer(*rosa));
        // Two scores for one player: the board must show her best, 50, and not the later 40.
        ASSERT_TRUE(store.AddScore(board, *rosa, 50, 1'800'000'000));
        ASSERT_TRUE(store.AddScore(board, *rosa, 40, 1'800'000'000));
        // Eleven others ahead of her, two of them level on 1,000.
        for (int i = 0; i < 11; ++i) {
            const auto other = store.PlayerNamed("P" + std::to_string(i));
            ASSERT_TRUE(other);
            // Players 0 and 1 both get 1,000, and players 2 to 10 get 1,200 to 2,000. The top ten
            // is thus those nine and one of the level pair.
            ASSERT_TRUE(store.AddScore(board, *other, i == 1 ? 1000 : 1000 + 100 * i, 0));
        }
    }
    MenuScene& menu = OpenMenu();
    ASSERT_TRUE(app.SocialManager().IsLoggedIn());
    menu.HighScoresButton->Click();
    const ui::social::LeaderboardUI& screen = *app.LeaderboardScreen();
    const auto rows = screen.TopRows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].rank, "1");
    EXPECT_EQ(rows[0].score, "2,000");
    EXPECT_EQ(rows[9].rank, "10");
    EXPECT_EQ(rows[9].date, "1 Jan 1970");
    for (const auto& row : rows) EXPECT_FALSE(row.players);
    const auto own = screen.OwnRow();
    ASSERT_TRUE(own.has_value());
    // Eleven players are ahead of her, so she is twelfth; the two level scores count as two
    // players, not as one place.
    EXPECT_EQ(own->rank, "12");
    EXPECT_EQ(own->name, "Rosa");
    EXPECT_EQ(own->score, "50");
    // Her scores were stored at 1,800,000,000 seconds after the start of 1970, which falls on this
    // day; the others were stored at 0, hence 1 Jan 1970 above.
    EXPECT_EQ(own->date, "15 Jan 2027");
}

}  // namespace
}  // namespace galewright::scenes
