// A whole game scene with its screens, played headless on the widget tree:
// the quest panel, the result panels and the save file they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/HurricaneManager.h"
#include "menu/MainMenuController.h"
#include "menu/quests/QuestUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/SkillsManager.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/ScreenHost.h"
#include "testing/HeadlessGame.h"
#include "testing/ScreenedApp.h"
#include "testing/TestSupport.h"

namespace galewright::scenes {
namespace {

class GameScreensTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    platform::ui::Widget* Find(std::string_view name) const { return root.Root().FindByName(name); }
};

TEST_F(GameScreensTest, TheFirstQuestIsShownPlayedAndItsCompletionSaved) {
    auto& game = StartGame();
    ASSERT_NE(core::PlayerGameData::CurrentQuest, nullptr);
    const auto& quest = *core::PlayerGameData::CurrentQuest;
    auto* header = dynamic_cast<platform::ui::Label*>(Find("QuestName"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Text(), "Current Quest - " + quest.questName);
    ASSERT_NE(Find("GoalRow"), nullptr);
    ASSERT_NE(Find("HurricaneHud"), nullptr);
    EXPECT_NE(Find("SettingsUI"), nullptr);
    EXPECT_NE(Find("SummaryUI"), nullptr);

    // The first quest's storm heads north out to sea; held left for a
    // while, it turns round onto the Bahamas.
    game.TurnLeft().PointerDown();
    for (int i = 0; i < 2400 && game.GameManager().Playing(); ++i) {
        if (i == 230) game.TurnLeft().PointerUp();
        Frame();
    }
    EXPECT_TRUE(quest.completed);
    ASSERT_NE(Find("QuestCompleted"), nullptr);
    EXPECT_TRUE(app.PlayerDataManager().QuestCompleted(quest.id));
    EXPECT_EQ(app.PlayerDataManager().SkillPoints(), quest.skillPoints);
    // The skills the first quest gives are named on its panel.
    auto* learned = dynamic_cast<platform::ui::Label*>(Find("SkillsLearnedText"));
    ASSERT_NE(learned, nullptr);
    EXPECT_EQ(learned->Text().empty(), quest.rewardSkills.empty());
    for (const auto& asset : quest.rewardSkills) {
        const auto* skill = app.SkillsManager().Catalogue().Find(asset);
        ASSERT_NE(skill, nullptr);
        EXPECT_NE(learned->Text().find(skill->skillName), std::string::npos) << learned->Text();
    }

    // Continue leads back to the menu, and the screens leave with the scene.
    auto* proceed =
        dynamic_cast<platform::ui::Button*>(Find("QuestCompleted")->FindByName("ContinueButton"));
    ASSERT_NE(proceed, nullptr);
    proceed->Click();
    ASSERT_TRUE(director.ApplyPendingLoad());
    root.Update();
    EXPECT_EQ(Find("GameScreens"), nullptr);
    EXPECT_EQ(Find("HurricaneHud"), nullptr);

    // The menu opens on the quest's page: the quest is done and the next is
    // open; a tap on it starts it.
    auto* menu = dynamic_cast<MenuScene*>(director.Current());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->Controller(), nullptr);
    EXPECT_EQ(menu->Controller()->CurrentPage, 2);
    const auto& buttons = menu->Controller()->RealisticQuestUI()->Pages().at(0)->Buttons();
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_TRUE(buttons[0]->Completed.ActiveSelf());
    EXPECT_FALSE(buttons[1]->Locked.ActiveSelf());
    dynamic_cast<platform::ui::Button&>(buttons[1]->Root()).Click();
    ASSERT_TRUE(director.ApplyPendingLoad());
    root.Update();
    EXPECT_EQ(director.Current()->Name(), core::kGameSceneName);
    EXPECT_EQ(Find("MainUI"), nullptr);
    EXPECT_NE(Find("GameScreens"), nullptr);
    EXPECT_EQ(core::PlayerGameData::CurrentQuest->id, 2);
}

TEST_F(GameScreensTest, TheToolbarOpensTheSkillTreeAndItsCloseButtonShutsIt) {
    StartGame();
    platform::ui::Widget* tree = Find("SkillTreeUI");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Parent(), &root.Dialogs());
    EXPECT_FALSE(tree->ActiveSelf());
    auto* skills = dynamic_cast<platform::ui::Button*>(Find("SkillTreeButton"));
    ASSERT_NE(skills, nullptr);
    skills->Click();
    EXPECT_TRUE(tree->ActiveSelf());
    auto* close = dynamic_cast<platform::ui::Button*>(tree->FindByName("CloseButton"));
    ASSERT_NE(close, nullptr);
    close->Click();
    EXPECT_FALSE(tree->ActiveSelf());
}

// Read at once or on the loader thread, a broken file brings the player back
// to the menu with the file named.
class GameScreensBrokenDataTest : public ::testing::TestWithParam<bool> {};

TEST_P(GameScreensBrokenDataTest, ABrokenSceneLayoutOpensTheMenuAndTellsThePlayer) {
    // The game's assets, with a scene layout that lacks everything.
    testing::TempDir assets;
    for (const auto& entry : std::filesystem::directory_iterator(testing::AssetsFolder())) {
        if (entry.path().filename() == "Scenes") continue;
        std::filesystem::create_symlink(entry.path(), assets.Path() / entry.path().filename());
    }
    std::filesystem::create_directories(assets.Path() / "Scenes");
    std::ofstream(assets.Path() / "Scenes" / "main.json") << "{}";

    platform::ui::UiRoot root;
    platform::ui::OrthographicCamera camera;
    platform::Resources resources(assets.Path());
    platform::ui::PrefabLoader prefabs(resources);
    ScreenHost host{root, prefabs, camera, nullptr};
    testing::HeadlessGame game(
        {.assets = assets.Path(), .screens = &host, .backgroundLoading = GetParam()});
    auto& director = game.director;
    director.LoadSceneAsync(core::kGameSceneName);
    if (GetParam()) {
        // The loader's failure arrives with a later frame.
        while (director.LoadProgress()) director.Frame();
    } else {
        EXPECT_FALSE(director.ApplyPendingLoad());
    }
    ASSERT_NE(director.Current(), nullptr);
    EXPECT_EQ(director.Current()->Name(), core::kMenuSceneName);
    EXPECT_NE(root.Root().FindByName("MainUI"), nullptr);
    auto* message = dynamic_cast<platform::ui::Label*>(root.Root().FindByName("MessageText"));
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->Text().find("Scenes/main.json"), std::string::npos) << message->Text();
}

INSTANTIATE_TEST_SUITE_P(BothLoaders, GameScreensBrokenDataTest, ::testing::Bool());

TEST_F(GameScreensTest, ADeadStormShowsTheFailurePanelAndARetryPlaysAgain) {
    auto& game = StartGame();
    Frame();
    game.HurricaneManager().position.Store({-20.0f, -30.0f});  // the cold South Atlantic
    for (int i = 0; i < 200 && game.GameManager().Playing(); ++i) Frame();
    ASSERT_FALSE(game.GameManager().Playing());
    auto* failed = Find("QuestFailed");
    ASSERT_NE(failed, nullptr);
    auto* retry = dynamic_cast<platform::ui::Button*>(failed->FindByName("ResetButton"));
    ASSERT_NE(retry, nullptr);
    retry->Click();
    root.Update();
    EXPECT_EQ(Find("QuestFailed"), nullptr);
    EXPECT_TRUE(game.GameManager().Playing());
    EXPECT_FALSE(game.HurricaneManager().Dead());
}

}  // namespace
}  // namespace galewright::scenes
