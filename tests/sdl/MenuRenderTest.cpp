// The menu's pages drawn by the software renderer at 1280×720, as a player
// sees them; each frame is also saved as a PNG in the test data folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PixelProbe.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "menu/MainMenuController.h"
#include "menu/quests/QuestUI.h"
#include "platform/input/KeyState.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRoot.h"
#include "progression/PlayerDataManager.h"
#include "progression/QuestLibrary.h"
#include "scenes/MenuScene.h"
#include "scenes/ScreenHost.h"
#include "testing/ScreenedApp.h"
#include "testing/TestSupport.h"
#include "view/ProceduralArt.h"

namespace galewright::platform::sdl {
namespace {

using core::GameScenario;
using menu::MainMenuController;

using testing::Pixel;

// Every check works on finished pixels: SetUp builds the drawing chain, OpenMenu brings up the
// menu scene, Draw paints the widget tree into the surface, and CountIn counts colours inside a
// widget's rectangle on that surface. The surface holds just the latest frame, so a count tells
// about the last Draw, and a change to the menu shows in it only after another Draw.
class MenuRenderTest : public ::testing::Test, public galewright::testing::ScreenedApp {
  protected:
    void SetUp() override {
        // The assertions inside OpenCanvas return from that helper alone, so this wrapper is what
        // ends SetUp before the lines below use a null renderer.
        ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer));
        textures = std::make_unique<TextureCache>(renderer.get(), log, resources);
        view::ProceduralArt::AddInterfaceSprites(renderer.get(), *textures);
        fonts = std::make_unique<FontCache>(log, resources);
        ui = std::make_unique<UiRenderer>(renderer.get(), *fonts, *textures);
    }

    // LoadSceneAsync only asks for the scene; ApplyPendingLoad has to follow before Current() can
    // be the menu. The cast to a reference throws if another scene is there.
    MainMenuController& OpenMenu() {
        director.LoadSceneAsync(core::kMenuSceneName);
        EXPECT_TRUE(director.ApplyPendingLoad());
        return *dynamic_cast<scenes::MenuScene&>(*director.Current()).Controller();
    }
    // Update comes first so that the rectangles match the present state of the widgets. The clear
    // colour is far from each colour counted below, so bare background adds nothing to a count.
    void Draw(const std::string& pngName) {
        root.Update();
        SDL_SetRenderDrawColor(renderer.get(), 8, 22, 44, 255);
        SDL_RenderClear(renderer.get());
        ui->Draw(root);
        // SDL may hold drawing commands back in a batch. CountIn reads the surface's memory
        // directly, so they must be carried out before it looks.
        SDL_RenderFlush(renderer.get());
        testing::SaveForALook(renderer.get(), pngName);
    }
    // Pixels of a widget's rectangle near a colour.
    [[nodiscard]] int CountIn(const ui::Widget& widget, Pixel colour) const {
        // Counts whatever was drawn within the rectangle, by this widget or another one over it.
        // The far edges are left out, and the probe turns y over, since canvas y runs upwards and
        // surface rows run down.
        const ui::Rect r = widget.CanvasRect();
        return testing::PixelProbe(*surface).Count(static_cast<int>(r.x), static_cast<int>(r.y),
                                                   static_cast<int>(r.x + r.width),
                                                   static_cast<int>(r.y + r.height), colour);
    }

    // With the probe's tolerance of 40 a channel may differ by at most 39: blue from 212 up passes
    // for white, while amber takes blue from 29 to 107, so no pixel counts as both.
    static constexpr Pixel kWhite{244, 247, 251};
    static constexpr Pixel kAmber{242, 181, 68};

    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<UiRenderer> ui;
};

TEST_F(MenuRenderTest, EveryPageOfTheMenuIsDrawnWithItsTextAndPictures) {
    // Done before the menu opens, so that its pages are built on a player with quests 1 and 2
    // behind them; the badge and the card markers checked below rest on this.
    for (const auto& quest : app.Quests().LoadScenario(GameScenario::Realistic)) {
        if (quest->id <= 2) app.PlayerDataManager().CompleteQuest(*quest);
    }
    auto& menu = OpenMenu();
    RunFor(1.0);
    Draw("menu-main.png");
    const auto& page = menu.menuUI.Panel();
    // The title and the button labels are drawn, and the storm turns beside them.
    EXPECT_GT(CountIn(page.Bind<ui::Widget>("Title"), kWhite), 2000);
    EXPECT_GT(CountIn(page.Bind<ui::Widget>("PlayButton"), kWhite), 150);
    EXPECT_GT(CountIn(page.Bind<ui::Widget>("Storm"), Pixel{220, 226, 232}), 10000);
    // With the points of two quests in hand the upgrades badge shows a number.
    EXPECT_GT(CountIn(page.Bind<ui::Widget>("Badge"), kAmber), 200);

    menu.QuestMode();
    RunFor(0.5);
    Draw("menu-scenarios.png");
    const auto& scenarios = menu.ScenarioUI()->Panel();
    EXPECT_GT(CountIn(scenarios.Bind<ui::Widget>("RealisticButton"), kWhite), 400);
    // Free play is locked and says so.
    EXPECT_GT(CountIn(scenarios.Bind<ui::Widget>("RealisticLockedText"), kAmber), 100);

    scenarios.Bind<ui::Button>("RealisticButton").Click();
    RunFor(0.5);
    Draw("menu-quests-realistic.png");
    const auto& buttons = menu.RealisticQuestUI()->Pages()[0]->Buttons();
    // Stops the test here on a wrong count, because the lines below index up to buttons[4].
    ASSERT_EQ(buttons.size(), 5u);
    // Done, done, open, locked, locked: the markers show on the cards.
    EXPECT_GT(CountIn(buttons[0]->Completed, Pixel{95, 211, 140}), 2000);
    // The same colour that must fill over 2000 pixels on the first card must be wholly absent
    // here, which shows that the marker follows the quest's state.
    EXPECT_EQ(CountIn(buttons[2]->Completed, Pixel{95, 211, 140}), 0);
    EXPECT_GT(CountIn(buttons[2]->GoalList, Pixel{215, 228, 238}), 100);
    EXPECT_GT(CountIn(buttons[4]->Locked, Pixel{156, 201, 216}), 300);

    menu.RealisticQuestUI()->ShowPage(4);
    Draw("menu-quests-realistic-5.png");
    // Back from the quests to the scenario page, whose panel holds the button clicked next.
    menu.PreviousPage();
    RunFor(0.5);
    scenarios.Bind<ui::Button>("GlobalWarmingButton").Click();
    RunFor(0.5);
    Draw("menu-quests-global-warming.png");
    EXPECT_GT(CountIn(menu.GlobalWarmingQuestUI()->ScenarioText, kWhite), 1000);

    menu.ShowQuitDialog();
    Draw("menu-quit.png");
    menu.CancelQuit();

    // A game on its way: the pages make room for the loading bar.
    dynamic_cast<ui::Button&>(menu.GlobalWarmingQuestUI()->Pages()[0]->Buttons()[0]->Root())
        .Click();
    // The value is set by hand and drawn with no RunFor after the click, so the length of the teal
    // fill doesn't depend on how far a load has come.
    menu.loadingBar.SetValueWithoutNotify(0.6f);
    Draw("menu-loading.png");
    EXPECT_GT(CountIn(menu.loadingBar, Pixel{43, 196, 184}), 3000);
    const ui::Widget* dialog = menu.quitDialog.FindByName("Panel");
    ASSERT_NE(dialog, nullptr);
    EXPECT_GT(CountIn(*dialog, kWhite), 500);
}

}  // namespace
}  // namespace galewright::platform::sdl
