// The menu scene on the widget tree, played headless on the manual clock: its
// pages and their slides, the scenario choice, the quest browsers, the quit
// dialog and the way back from a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/SignalCatalogue.h"
#include "menu/MainMenuController.h"
#include "menu/quests/QuestUI.h"
#include "menu/scenario/ScenarioUI.h"
#include "platform/Log.h"
#include "platform/input/KeyState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRoot.h"
#include "progression/ISkillProgress.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillCatalogue.h"
#include "progression/SkillsManager.h"
#include "scenes/MenuScene.h"
#include "scenes/ScreenHost.h"
#include "services/FeatureLogger.h"
#include "testing/ScreenedApp.h"
#include "testing/TestSupport.h"
#include "ui/settings/SettingsUI.h"

namespace galewright::scenes {
namespace {

using core::GameScenario;
using core::PlayerGameData;
using menu::MainMenuController;
using platform::ui::Button;
using platform::ui::Vec2;

// The rest positions below are whole multiples of this width only while the canvas is no wider
// than the layout. On a wider canvas the controller's PageWidth() follows the canvas, so the
// wide-window test measures against that instead.
constexpr float kWidth = MainMenuController::kWidth;

// The page on screen rests at x 0, pages already passed at minus one width and pages still ahead
// at plus one width. PlayerGameData is static state that outlives a scene, and the menu chooses
// its opening page from it, so a test sets the scenario and the quest before calling OpenMenu().
class MenuSceneTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    // Queues the load, applies it at once instead of waiting for a frame, then updates the root. A
    // second call loads the menu again with the progress saved by then, so fetch pages and buttons
    // afresh after it. The checks are EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    MenuScene& OpenMenu() {
        director.LoadSceneAsync(core::kMenuSceneName);
        EXPECT_TRUE(director.ApplyPendingLoad());
        root.Update();
        auto& menu = dynamic_cast<MenuScene&>(*director.Current());
        EXPECT_NE(menu.Controller(), nullptr);
        return menu;
    }
    // Looks the controller up through the current scene on each call, so it follows a reopened
    // menu. Once another scene has replaced the menu the reference cast throws std::bad_cast.
    MainMenuController& Controller() {
        return *dynamic_cast<MenuScene&>(*director.Current()).Controller();
    }
    // The frame comes while the key is down, so the menu acts on the press before the release
    // arrives. Without the release the next call would not be a new press.
    void PressEscape() {
        keys.OnKey({platform::input::Key::Escape, true, false});
        Frame();
        keys.OnKey({platform::input::Key::Escape, false, false});
    }
    // Records quests as completed, in the save file too, before the menu opens.
    void Complete(GameScenario scenario, std::int32_t upToId) {
        // The bound is a quest id, not a position or a count. Global Warming ids start at 101, so
        // 104 completes 101 to 104, four of its five quests.
        for (const auto& quest : app.Quests().LoadScenario(scenario)) {
            if (quest->id <= upToId) app.PlayerDataManager().CompleteQuest(*quest);
        }
    }
    // Gives null when the scenario has no such id. The shared pointer keeps the quest alive beyond
    // the list it was found in.
    std::shared_ptr<progression::Quest> QuestWithId(GameScenario scenario, std::int32_t id) {
        for (const auto& quest : app.Quests().LoadScenario(scenario)) {
            if (quest->id == id) return quest;
        }
        return nullptr;
    }
    // Reads the position that the slides move, relative to the widget's anchor. Where the real
    // edges on the canvas matter, CanvasRect() is used instead.
    static Vec2 At(const platform::ui::Widget* rect) { return rect->Transform().anchoredPosition; }
    static Button& Of(const menu::quests::QuestButton& button) {
        return dynamic_cast<Button&>(button.Root());
    }
    menu::scenario::ScenarioUI& Scenarios() {
        return dynamic_cast<menu::scenario::ScenarioUI&>(*Controller().ScenarioUI());
    }
};

TEST_F(MenuSceneTest, AtLaunchTheMainPageIsOnScreenAndTheOthersWaitToTheRight) {
    auto& menu = OpenMenu();
    auto& c = Controller();
    EXPECT_EQ(c.CurrentPage, 0);
    EXPECT_EQ(At(c.menuRect), (Vec2{0.0f, 0.0f}));
    // All three share one resting place, so the chosen scenario alone decides which quest page
    // comes in while the other stays put.
    for (const auto* page : {c.scenarioRect, c.realisticQuestRect, c.globalWarmingQuestRect}) {
        EXPECT_EQ(At(page), (Vec2{kWidth, 0.0f}));
    }
    EXPECT_FALSE(c.loadingBar.ActiveSelf());
    EXPECT_FALSE(c.QuitDialogShown());
    EXPECT_FALSE(c.SkillTreeUI()->IsShown());
    EXPECT_FALSE(c.TutorialUI()->IsShown());
    EXPECT_TRUE(device.screenSleepDisabled);
    // Until there is a games service the high scores cannot open.
    EXPECT_FALSE(menu.HighScoresButton->Interactable());
}

TEST_F(MenuSceneTest, InAWindowWiderThanTheLayoutNoPagePeeksInAtTheEdge) {
    OpenMenu();
    root.SetScreenSize({2560.0f, 1080.0f});
    Frame();
    auto& c = Controller();
    const float width = root.CanvasSize().x;
    // Guards the rest of the test: on a canvas no wider than the layout, a page resting one kWidth
    // away would be out of sight anyway and the checks would prove nothing.
    ASSERT_GT(width, kWidth);
    EXPECT_FLOAT_EQ(c.PageWidth(), width);
    for (const auto* page : {c.scenarioRect, c.realisticQuestRect, c.globalWarmingQuestRect}) {
        // The left edge of a waiting page must lie at or beyond the right edge of the canvas. The
        // half unit allows for float rounding.
        EXPECT_GE(page->CanvasRect().x, width - 0.5f);
    }
    c.QuestMode();
    RunFor(0.5);
    EXPECT_EQ(At(c.scenarioRect), (Vec2{0.0f, 0.0f}));
    // The same check on the other side: left edge plus width is the right edge of the main page,
    // which must have passed x 0.
    EXPECT_LE(c.menuRect->CanvasRect().x + c.menuRect->CanvasRect().width, 0.5f);
}

TEST_F(MenuSceneTest, PlayThenAScenarioSlidesItsQuestsInAndBackSlidesThemOut) {
    auto& menu = OpenMenu();
    auto& c = Controller();
    menu.PlayButton->Click();
    EXPECT_EQ(c.CurrentPage, 1);
    // A slide of one page width lasts 0.256 s: not over after 0.2 s, over by 0.3 s.
    RunFor(0.2);
    EXPECT_TRUE(c.Animating());
    EXPECT_GT(At(c.scenarioRect).x, 0.0f);
    RunFor(0.1);
    EXPECT_FALSE(c.Animating());
    EXPECT_EQ(At(c.scenarioRect), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(At(c.menuRect), (Vec2{-kWidth, 0.0f}));

    auto& globalWarming = Scenarios().QuestScenarios[1];
    // The lists are read by index, so this pins entry 1 to the scenario the test is about before
    // its button is used.
    ASSERT_EQ(globalWarming.Scenario, GameScenario::GlobalWarming);
    Button& gwButton = c.ScenarioUI()->Panel().Bind<Button>("GlobalWarmingButton");
    gwButton.Click();
    EXPECT_EQ(PlayerGameData::GameScenario, GameScenario::GlobalWarming);
    EXPECT_EQ(c.CurrentPage, 2);
    Frame();
    // A second tap while the page is leaving chooses again but moves nothing.
    const Vec2 sliding = At(c.globalWarmingQuestRect);
    // Set to the other scenario by hand, so that finding GlobalWarming afterwards proves the
    // second click chose again and is not left over from the first.
    PlayerGameData::GameScenario = GameScenario::Realistic;
    gwButton.Click();
    EXPECT_EQ(PlayerGameData::GameScenario, GameScenario::GlobalWarming);
    EXPECT_EQ(c.CurrentPage, 2);
    // No frame has run since the position was taken, so an exact match shows that the click
    // neither restarted the slide nor made the page jump.
    EXPECT_EQ(At(c.globalWarmingQuestRect), sliding);
    RunFor(0.3);
    EXPECT_EQ(At(c.globalWarmingQuestRect), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(At(c.scenarioRect), (Vec2{-kWidth, 0.0f}));
    EXPECT_EQ(At(c.realisticQuestRect), (Vec2{kWidth, 0.0f}));

    // Back: the quest page leaves to the right, the scenario page returns
    // from the left; again, and the main page is back.
    c.GlobalWarmingQuestUI()->BackButton.Click();
    EXPECT_EQ(c.CurrentPage, 1);
    RunFor(0.3);
    EXPECT_EQ(At(c.globalWarmingQuestRect), (Vec2{kWidth, 0.0f}));
    EXPECT_EQ(At(c.scenarioRect), (Vec2{0.0f, 0.0f}));
    Scenarios().BackButton.Click();
    RunFor(0.3);
    EXPECT_EQ(c.CurrentPage, 0);
    EXPECT_EQ(At(c.menuRect), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(At(c.scenarioRect), (Vec2{kWidth, 0.0f}));
    // Back on the main page stays there.
    c.PreviousPage();
    // Gives a slide that should not have started the time to show itself before the positions are
    // checked.
    RunFor(0.3);
    EXPECT_EQ(c.CurrentPage, 0);
    EXPECT_EQ(At(c.menuRect), (Vec2{0.0f, 0.0f}));
}

TEST_F(MenuSceneTest, FreePlayOpensOnlyOnceEveryQuestOfItsScenarioIsDone) {
    // Leaves exactly one quest of the scenario open, number 105, which is the nearest the player
    // can be to free play without having it.
    Complete(GameScenario::GlobalWarming, 104);
    OpenMenu();
    auto& locked = Scenarios().FreeplayScenarios[1];
    ASSERT_EQ(locked.Scenario, GameScenario::GlobalWarmingFreeplay);
    EXPECT_FALSE(locked.Unlocked());
    EXPECT_TRUE(locked.LockedText.ActiveSelf());
    EXPECT_FALSE(Controller()
                     .ScenarioUI()
                     ->Panel()
                     .Bind<Button>("GlobalWarmingFreeplayButton")
                     .Interactable());
    EXPECT_EQ(Scenarios().Progress[1]->Text(), "4 of 5 quests completed");

    // The last quest done, the next visit of the menu opens free play, which
    // starts at once with no quest.
    app.PlayerDataManager().CompleteQuest(*QuestWithId(GameScenario::GlobalWarming, 105));
    PlayerGameData::CurrentQuest.reset();
    OpenMenu();
    auto& open = Scenarios().FreeplayScenarios[1];
    EXPECT_TRUE(open.Unlocked());
    EXPECT_FALSE(open.LockedText.ActiveSelf());
    // Unlocking goes by scenario: finishing the Global Warming quests leaves the other free play
    // locked.
    EXPECT_TRUE(Scenarios().FreeplayScenarios[0].LockedText.ActiveSelf());
    // Puts a quest in hand on purpose, so the null check after the click shows that starting free
    // play clears it.
    PlayerGameData::CurrentQuest = QuestWithId(GameScenario::GlobalWarming, 105);
    Controller().ScenarioUI()->Panel().Bind<Button>("GlobalWarmingFreeplayButton").Click();
    EXPECT_EQ(PlayerGameData::GameScenario, GameScenario::GlobalWarmingFreeplay);
    EXPECT_EQ(PlayerGameData::CurrentQuest, nullptr);
    EXPECT_TRUE(Controller().loadingBar.ActiveSelf());
    EXPECT_FALSE(Controller().menuUI.IsShown());
    // Zero differs from no value: a load has been asked for, but no frame has run to move it on.
    // Once a load is over the progress is empty.
    EXPECT_EQ(director.LoadProgress(), 0.0f);
}

TEST_F(MenuSceneTest, ComingBackOpensThePageThePlayerLeftFrom) {
    // From a Global Warming quest: its quest page, at the page holding it.
    PlayerGameData::GameScenario = GameScenario::GlobalWarming;
    PlayerGameData::CurrentQuest = QuestWithId(GameScenario::GlobalWarming, 103);
    OpenMenu();
    auto& c = Controller();
    // Page 2 stands for either quest browser; the scenario in PlayerGameData picks which of the
    // two rects is on screen.
    EXPECT_EQ(c.CurrentPage, 2);
    EXPECT_EQ(At(c.globalWarmingQuestRect), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(At(c.menuRect), (Vec2{-kWidth, 0.0f}));
    // The main and scenario pages are placed on the left as if they had been slid through, so
    // going back can bring them in from that side.
    EXPECT_EQ(At(c.scenarioRect), (Vec2{-kWidth, 0.0f}));
    EXPECT_EQ(At(c.realisticQuestRect), (Vec2{kWidth, 0.0f}));

    // From a realistic quest of category 3: the third page of its browser.
    PlayerGameData::GameScenario = GameScenario::Realistic;
    PlayerGameData::CurrentQuest = QuestWithId(GameScenario::Realistic, 12);
    OpenMenu();
    auto* browser = Controller().RealisticQuestUI();
    EXPECT_EQ(At(Controller().realisticQuestRect), (Vec2{0.0f, 0.0f}));
    // PageNumber counts from zero and each category holds five quests: 1 to 5, 6 to 10, then 11 to
    // 15. Quest 12 is therefore on index 2, titled as category 3.
    EXPECT_EQ(browser->PageNumber, 2);
    EXPECT_TRUE(browser->Pages()[2]->IsShown());
    EXPECT_FALSE(browser->Pages()[0]->IsShown());

    // From free play: the scenario page.
    PlayerGameData::GameScenario = GameScenario::RealisticFreeplay;
    PlayerGameData::CurrentQuest.reset();
    OpenMenu();
    EXPECT_EQ(Controller().CurrentPage, 1);
    EXPECT_EQ(At(Controller().scenarioRect), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(At(Controller().menuRect), (Vec2{-kWidth, 0.0f}));
}

TEST_F(MenuSceneTest, TheBackKeyClosesAPanelThenAsksToQuit) {
    auto& menu = OpenMenu();
    auto& c = Controller();
    PressEscape();
    EXPECT_TRUE(c.QuitDialogShown());
    menu.QuitDialogCancelButton->Click();
    EXPECT_FALSE(c.QuitDialogShown());
    // Cancelling only takes the dialog away; the device must not have been told to quit.
    EXPECT_FALSE(device.quitRequested);

    // An open panel closes first; the question comes at the next press.
    menu.HowToPlayButton->Click();
    EXPECT_TRUE(c.TutorialUI()->IsShown());
    PressEscape();
    EXPECT_FALSE(c.TutorialUI()->IsShown());
    EXPECT_FALSE(c.QuitDialogShown());
    PressEscape();
    EXPECT_TRUE(c.QuitDialogShown());
    // Back on the question takes it back.
    PressEscape();
    EXPECT_FALSE(c.QuitDialogShown());

    // The window's close button asks too; asked twice, it lets the game go.
    EXPECT_TRUE(menu.HandleQuitRequest());
    EXPECT_TRUE(c.QuitDialogShown());
    EXPECT_FALSE(menu.HandleQuitRequest());
    menu.QuitDialogQuitButton->Click();
    EXPECT_TRUE(device.quitRequested);
}

TEST_F(MenuSceneTest, TheMainPageOpensUpgradesSettingsAndHowToPlay) {
    // The points are given before the menu opens, so the badge already counts them when it is
    // first read.
    app.PlayerDataManager().IncreaseSkillPoints(2);
    auto& menu = OpenMenu();
    auto& c = Controller();
    auto& badge = c.menuUI.Panel().Bind<platform::ui::Label>("UpgradesAvailableText");
    // The expected number comes from the skills manager and not from a constant, so the test holds
    // whatever the skills cost.
    EXPECT_EQ(badge.Text(), std::to_string(app.SkillsManager().NumberOfUpgradesCanBePurchased()));
    menu.UpgradesButton->Click();
    EXPECT_TRUE(c.SkillTreeUI()->IsShown());
    c.SkillTreeUI()->Panel().Bind<Button>("CloseButton").Click();
    EXPECT_FALSE(c.SkillTreeUI()->IsShown());
    menu.SettingsButton->Click();
    ASSERT_NE(menu.Settings(), nullptr);
    EXPECT_TRUE(menu.Settings()->IsShown());
    // There is no game to leave from the menu.
    EXPECT_FALSE(menu.Settings()->Panel().Bind<Button>("SaveExitButton").ActiveSelf());
    menu.HowToPlayButton->Click();
    EXPECT_TRUE(c.TutorialUI()->IsShown());
}

TEST_F(MenuSceneTest, AGameLoadsBehindTheBarWhileTheMenuKeepsDrawing) {
    director.SetBackgroundLoading(true);
    OpenMenu();
    Of(*Controller().RealisticQuestUI()->Pages()[0]->Buttons()[0]).Click();
    // The files are read on the loader thread; the menu's frames go on, and
    // its bar follows the load up to full before the game replaces it.
    std::vector<float> shown;
    int menuFrames = 0;
    // The limit turns a load that never ends into a failed assertion after the loop instead of a
    // hang. With the sleep below it allows at least 20000 times 200 microseconds, or 4 seconds.
    for (int i = 0; i < 20000 && director.Current()->Name() == core::kMenuSceneName; ++i) {
        // Read before Frame(), because that frame may bring in the game, and Controller() works
        // only while the menu is the current scene.
        shown.push_back(Controller().loadingBar.Value());
        ++menuFrames;
        Frame();
        // The loader thread runs in real time, which the manual clock does not move, so the loop
        // has to yield some real time to it.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(director.Current()->Name(), core::kGameSceneName);
    EXPECT_GT(menuFrames, 2);
    // Sorted allows equal neighbours: the bar may stand still between frames but must not fall
    // back.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // The last value was taken just before the frame that changed the scene, so the player saw a
    // full bar before the game appeared.
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);
    EXPECT_FALSE(director.LoadProgress().has_value());
    EXPECT_EQ(PlayerGameData::CurrentQuest->id, 1);
}

// With no loader thread the files are read on the drawing one: the menu
// first draws its bar (and the quest's name) for a frame, then the read holds
// the next one and the game comes.
TEST_F(MenuSceneTest, WithoutALoaderThreadTheBarIsDrawnOnceBeforeTheFilesAreRead) {
    director.SetBarBeforeLoad(true);
    OpenMenu();
    Of(*Controller().RealisticQuestUI()->Pages()[0]->Buttons()[0]).Click();
    Frame();
    ASSERT_EQ(director.Current()->Name(), core::kMenuSceneName);
    // Being active in the hierarchy requires the parents to be active too, so this is stricter
    // than the bar's own flag.
    EXPECT_TRUE(Controller().loadingBar.ActiveInHierarchy());
    // Still zero after a whole frame, which shows that the reading has not begun; the next frame
    // does all of it.
    EXPECT_EQ(director.LoadProgress(), 0.0f);
    Frame();
    EXPECT_EQ(director.Current()->Name(), core::kGameSceneName);
}

// The quest browsers as the saved progress shapes them.
class QuestBrowserTest : public MenuSceneTest {};

TEST_F(QuestBrowserTest, QuestsOpenOneAfterAnotherAndADoneQuestPaysNothingAgain) {
    OpenMenu();
    const auto& first = Controller().RealisticQuestUI()->Pages()[0]->Buttons();
    ASSERT_EQ(first.size(), 5u);
    // Nothing done: only the first quest of each scenario is open.
    EXPECT_TRUE(first[0]->Unlocked());
    EXPECT_FALSE(first[0]->Locked.ActiveSelf());
    EXPECT_TRUE(Of(*first[0]).Interactable());
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_TRUE(first[i]->Locked.ActiveSelf()) << i;
        EXPECT_FALSE(Of(*first[i]).Interactable()) << i;
    }
    const auto& warm = Controller().GlobalWarmingQuestUI()->Pages()[0]->Buttons();
    ASSERT_EQ(warm.size(), 5u);
    // The two scenarios number their quests apart, from 1 and from 101, so an id alone tells which
    // one a quest belongs to.
    EXPECT_EQ(warm[0]->Quest->id, 101);
    EXPECT_FALSE(warm[0]->Locked.ActiveSelf());
    // A reward of one point reads in the singular.
    ASSERT_EQ(warm[0]->Quest->skillPoints, 1);
    EXPECT_EQ(warm[0]->SPText.Text(), "1 Hurricane Point");
    EXPECT_TRUE(warm[1]->Locked.ActiveSelf());

    // Quests 1 to 3 done: 4 opens at the next visit, 3 shows it is done.
    Complete(GameScenario::Realistic, 3);
    OpenMenu();
    // Taken again from the new menu, since the list read earlier belongs to the menu that was
    // replaced.
    const auto& again = Controller().RealisticQuestUI()->Pages()[0]->Buttons();
    const auto& third = *again[2];
    EXPECT_TRUE(third.Completed.ActiveSelf());
    // A finished quest offers zero points whatever its reward was, and zero reads in the plural;
    // only one is singular.
    EXPECT_EQ(third.SPText.Text(), "0 Hurricane Points");
    EXPECT_TRUE(third.Quest->completed);
    EXPECT_TRUE(std::all_of(third.Quest->goals.begin(), third.Quest->goals.end(),
                            [](const auto& goal) { return goal.completed; }));
    EXPECT_FALSE(again[3]->Locked.ActiveSelf());
    EXPECT_FALSE(again[3]->Completed.ActiveSelf());
    EXPECT_EQ(again[3]->SPText.Text(),
              std::to_string(again[3]->Quest->skillPoints) + " Hurricane Points");
    // Only the quest right after the last finished one opens. Quest 5 waits for quest 4.
    EXPECT_TRUE(again[4]->Locked.ActiveSelf());
}

TEST_F(QuestBrowserTest, AnOpenQuestStartsOnceAndLoadsTheGame) {
    OpenMenu();
    auto& button = *Controller().RealisticQuestUI()->Pages()[0]->Buttons()[0];
    int loads = 0;
    // The handler counts into a local by reference. The counter is declared first, so it outlives
    // the subscription, which stays in place until the test ends.
    const auto subscription = app.Messages().Receive<core::SceneLoadMessage>(
        [&loads](const core::SceneLoadMessage&) { ++loads; });
    Of(button).Click();
    Of(button).Click();
    EXPECT_EQ(loads, 1);
    // Compares pointers, so the game is handed the very quest object the button holds and not a
    // second copy with the same id.
    EXPECT_EQ(PlayerGameData::CurrentQuest, button.Quest);
    EXPECT_EQ(PlayerGameData::GameScenario, GameScenario::Realistic);
    EXPECT_EQ(director.LoadProgress(), 0.0f);
}

TEST_F(QuestBrowserTest, ArrowsShowWhereThereIsAPageToGoTo) {
    OpenMenu();
    auto& realistic = *Controller().RealisticQuestUI();
    ASSERT_EQ(realistic.Pages().size(), 5u);
    EXPECT_FALSE(realistic.LeftButton.ActiveSelf());
    EXPECT_TRUE(realistic.RightButton.ActiveSelf());
    EXPECT_EQ(realistic.Pages()[0]->PageTitle.Text(), "Category 1");
    // Five pages need four steps from index 0 to index 4, the last, where the right arrow
    // disappears.
    for (int i = 0; i < 4; ++i) realistic.RightButton.Click();
    EXPECT_EQ(realistic.PageNumber, 4);
    EXPECT_TRUE(realistic.Pages()[4]->IsShown());
    EXPECT_FALSE(realistic.Pages()[3]->IsShown());
    EXPECT_TRUE(realistic.LeftButton.ActiveSelf());
    EXPECT_FALSE(realistic.RightButton.ActiveSelf());
    // Four pages of five quests come before this one, so its first quest is number 21.
    EXPECT_EQ(realistic.Pages()[4]->Buttons().front()->Quest->id, 21);
    realistic.LeftButton.Click();
    EXPECT_EQ(realistic.PageNumber, 3);
    EXPECT_TRUE(realistic.RightButton.ActiveSelf());

    auto& warm = *Controller().GlobalWarmingQuestUI();
    EXPECT_EQ(warm.ScenarioText.Text(), "Global Warming Scenario Quests");
    // With a single page the first is also the last, so both arrows are hidden.
    ASSERT_EQ(warm.Pages().size(), 1u);
    EXPECT_FALSE(warm.LeftButton.ActiveSelf());
    EXPECT_FALSE(warm.RightButton.ActiveSelf());
    EXPECT_EQ(realistic.ScenarioText.Text(), "Realistic Scenario Quests");
}

// Points in hand, and nothing bought, for a badge to count from.
class PointsOnly final : public progression::ISkillProgress {
  public:
    [[nodiscard]] std::int32_t SkillPoints() const override { return points; }
    [[nodiscard]] std::span<const std::string> PurchasedSkills() const override { return {}; }
    // Cost against points is the only condition here, so a test can work out the expected count
    // from the prices alone.
    [[nodiscard]] bool CanPurchaseSkill(const progression::BaseSkill& skill) const override {
        return skill.cost <= points;
    }
    // Changed directly by the test, which tells nobody. The badge shows the new count only after a
    // signal makes the browser count again.
    std::int32_t points = 0;
};

TEST(QuestBrowserBadgeTest, TheBadgeCountsTheSkillsThePlayerCanAffordOrShowsNothing) {
    platform::SignalBus bus;
    signals::DeclareAllSignals(bus);
    platform::Log log;
    log.SetEchoToStderr(false);
    services::FeatureLogger logger(log, "Test", services::FeatureLoggingLevel::Warning);
    progression::SkillCatalogue catalogue;
    // Each skill is held against the full points on its own, without spending. Two points afford
    // both skills of cost 1 but not the 5, giving 2; five points afford each of the three, giving
    // 3, although together they cost 7.
    for (const int cost : {1, 1, 5}) {
        auto skill = std::make_unique<progression::CapacitySkill>();
        skill->cost = cost;
        // Uses the size before the skill is added, so the names run Skill0, Skill1, Skill2 and
        // stay distinct.
        skill->AssetName = "Skill" + std::to_string(catalogue.capacity.size());
        catalogue.capacity.push_back(std::move(skill));
    }
    PointsOnly progress;
    progress.points = 2;
    progression::SkillsManager skills(logger, bus, progress, std::move(catalogue));
    platform::ui::UiRoot root;
    const platform::Resources resources(testing::AssetsFolder());
    platform::ui::PrefabLoader prefabs{resources};
    menu::quests::QuestUI browser(
        prefabs.Instantiate(menu::quests::QuestUI::kPrefab, root.Screen()));
    // Pages without quests: the badge is the browser's own.
    progression::QuestLibrary library(resources);
    // The browser gets its pages from this callback, which hands over ownership of each one. The
    // lambda captures by reference, so the prefabs, library and log are declared before it is
    // made.
    browser.Init(
        bus, GameScenario::Realistic,
        [&](platform::ui::Widget& parent, GameScenario, std::int32_t, const std::string&) {
            return std::make_unique<menu::quests::QuestPage>(
                prefabs.Instantiate(menu::quests::QuestPage::kPrefab, parent), library, log);
        },
        skills);
    EXPECT_EQ(browser.UpgradesAvailableText.Text(), "2");
    progress.points = 0;
    // Toggling the skill tree is one of two signals that refresh the badge. At zero the text
    // empties and its parent is hidden as well, so no empty badge remains.
    bus.Fire(signals::SkillTreeUIToggleSignal{});
    EXPECT_EQ(browser.UpgradesAvailableText.Text(), "");
    EXPECT_FALSE(browser.UpgradesAvailableText.Parent()->ActiveSelf());
    progress.points = 5;
    // A purchase is the other refreshing signal. It carries no skill here, so the new number has
    // to come from counting again, not from the signal.
    bus.Fire(signals::PurchaseSkillSignal{nullptr});
    EXPECT_EQ(browser.UpgradesAvailableText.Text(), "3");
}

TEST_F(QuestBrowserTest, AQuestListsItsGoalsAsBulletsInOrder) {
    OpenMenu();
    // Quest 8 has three goals.
    const auto& button = *Controller().RealisticQuestUI()->Pages()[1]->Buttons()[2];
    ASSERT_EQ(button.Quest->id, 8);
    ASSERT_EQ(button.Quest->goals.size(), 3u);
    const auto lines = button.GoalList.FindAllOfType<platform::ui::Label>();
    // Stops the test before the loop, which uses one index for both the labels and the goals.
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->Text(), std::string(menu::quests::QuestButton::kGoalPrefix) +
                                        button.Quest->goals[i].name);
    }
    EXPECT_EQ(button.QuestText.Text(), button.Quest->questName);

    // The skills a quest gives are named under its reward; a quest that gives
    // none has no such line.
    for (const auto& page : Controller().RealisticQuestUI()->Pages()) {
        for (const auto& b : page->Buttons()) {
            const std::string& line = b->RewardSkillsText.Text();
            // Compares the two sides for equality, so it catches a missing line as well as a line
            // on a quest that gives no skills.
            EXPECT_EQ(line.empty(), b->Quest->rewardSkills.empty()) << b->Quest->id;
            for (const auto& asset : b->Quest->rewardSkills) {
                // Quests name their reward skills by asset name while the line shows the display
                // name, so the catalogue has to translate. An asset it does not know stops the
                // test before the pointer is used.
                const auto* skill = app.SkillsManager().Catalogue().Find(asset);
                ASSERT_NE(skill, nullptr) << asset;
                EXPECT_NE(line.find(skill->skillName), std::string::npos) << line;
            }
        }
    }
}

}  // namespace
}  // namespace galewright::scenes
