// Every screen of the menu and of a game laid out in windows of other shapes
// (4:3, 21:9, a phone held upright) and at the smallest and largest interface
// scale: each widget that draws lies inside the window, and no two widgets a
// player can press overlap. Each screen is drawn and saved for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "PixelProbe.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "hurricane/HurricaneManager.h"
#include "menu/MainMenuController.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/LabelLayout.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabInstance.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "testing/ScreenedApp.h"
#include "ui/panels/BaseUI.h"
#include "ui/settings/SettingsUI.h"
#include "view/ProceduralArt.h"

namespace galewright::platform::sdl {
namespace {

using ui::Rect;
using ui::Vec2;
using ui::Widget;

struct Window {
    const char* name;
    int width;
    int height;
    float interfaceScale;
};

// What a screen shows that a player could miss or mis-hit.
struct LayoutCheck {
    std::vector<std::string> problems;

    // Looks at the live widgets under a screen's root; map icons, which sit
    // on their places of the world, are left out by their container.
    void Screen(const ui::UiRoot& root, const Widget& top) {
        const Vec2 canvas = root.CanvasSize();
        std::vector<std::pair<const Widget*, Rect>> pressable;
        Walk(top, top.Placed(), Rect{-1e9f, -1e9f, 2e9f, 2e9f}, canvas, pressable);
        for (std::size_t i = 0; i < pressable.size(); ++i) {
            for (std::size_t j = i + 1; j < pressable.size(); ++j) {
                const Rect overlap = pressable[i].second.Intersect(pressable[j].second);
                if (overlap.width > 1.0f && overlap.height > 1.0f &&
                    !Nested(*pressable[i].first, *pressable[j].first)) {
                    problems.push_back(pressable[i].first->PathName() + " overlaps " +
                                       pressable[j].first->PathName());
                }
            }
        }
    }

  private:
    static bool Nested(const Widget& a, const Widget& b) {
        for (const Widget* w = b.Parent(); w; w = w->Parent()) {
            if (w == &a) return true;
        }
        for (const Widget* w = a.Parent(); w; w = w->Parent()) {
            if (w == &b) return true;
        }
        return false;
    }

    void Walk(const Widget& widget, const ui::Placement& placed, Rect clip, Vec2 canvas,
              std::vector<std::pair<const Widget*, Rect>>& pressable) {
        for (const auto& child : widget.Children()) {
            if (!child->ActiveSelf() || child->Destroyed() || child->GroupAlpha() == 0.0f) continue;
            if (child->Name().find("IconContainer") != std::string::npos ||
                child->Name() == "ScoreBubbleContainer") {
                continue;
            }
            const ui::Placement childPlaced = child->PlacedIn(placed);
            const Rect rect = childPlaced.Canvas();
            const Rect seen = rect.Intersect(clip);
            const bool draws = child->TypeName() != Widget::kTypeName;
            if (draws && seen.width > 0.5f && seen.height > 0.5f) {
                constexpr float kSlack = 1.0f;
                if (seen.x < -kSlack || seen.y < -kSlack ||
                    seen.x + seen.width > canvas.x + kSlack ||
                    seen.y + seen.height > canvas.y + kSlack) {
                    problems.push_back(
                        fmt::format("{} lies outside the window ({:.0f},{:.0f} "
                                    "{:.0f}x{:.0f} in {:.0f}x{:.0f})",
                                    child->PathName(), seen.x, seen.y, seen.width, seen.height,
                                    canvas.x, canvas.y));
                }
                if (child->HandlesPointer() && child->GroupInteractable()) {
                    pressable.emplace_back(child.get(), seen);
                }
            }
            Walk(*child, childPlaced, child->ClipsChildren() ? seen : clip, canvas, pressable);
        }
    }
};

class ScreenLayoutRenderTest : public ::testing::TestWithParam<Window>,
                               public galewright::testing::ScreenedApp {
  protected:
    void SetUp() override {
        const Window& window = GetParam();
        ASSERT_NO_FATAL_FAILURE(
            testing::OpenCanvas(surface, renderer, window.width, window.height));
        textures = std::make_unique<TextureCache>(renderer.get(), log, resources);
        view::ProceduralArt::AddInterfaceSprites(renderer.get(), *textures);
        fonts = std::make_unique<FontCache>(log, resources);
        drawer = std::make_unique<UiRenderer>(renderer.get(), *fonts, *textures);
        root.SetScreenSize({static_cast<float>(window.width), static_cast<float>(window.height)});
        root.SetInterfaceScale(window.interfaceScale);
    }

    // Lays out, draws and saves the screen, and checks the widgets under its roots.
    void Look(const std::string& screen, std::initializer_list<const Widget*> tops) {
        root.Update();
        SDL_SetRenderDrawColor(renderer.get(), 8, 22, 44, 255);
        SDL_RenderClear(renderer.get());
        drawer->Draw(root);
        SDL_RenderFlush(renderer.get());
        testing::SaveForALook(renderer.get(),
                              fmt::format("layout-{}-{}.png", GetParam().name, screen));
        LayoutCheck check;
        for (const Widget* top : tops) {
            ASSERT_NE(top, nullptr) << screen;
            check.Screen(root, *top);
        }
        for (const std::string& problem : check.problems)
            ADD_FAILURE() << screen << ": " << problem;
    }

    // Every line of a label's text, laid out as the renderer lays it out,
    // lies inside the label's box: nothing runs over what is below it.
    void ExpectTextFits(const std::string& screen, const Widget* widget) {
        const auto* label = dynamic_cast<const ui::Label*>(widget);
        ASSERT_NE(label, nullptr) << screen;
        const ui::Placement placed = label->Placed();
        const float scale = root.Scale() * placed.frame.scale;
        const float width = placed.local.width * scale;
        const float height = placed.local.height * scale;
        const auto pieces = LabelLayout::Layout(*label, scale, width, height, *fonts);
        ASSERT_FALSE(pieces.empty()) << screen;
        for (const PlacedPiece& piece : pieces) {
            EXPECT_TRUE(piece.x >= -1.0f && piece.x + piece.width <= width + 1.0f &&
                        piece.y >= -1.0f && piece.y + piece.height <= height + 1.0f)
                << screen << ": \"" << piece.text << "\" at " << piece.x << "," << piece.y << " "
                << piece.width << "x" << piece.height << " is outside " << width << "x" << height;
        }
    }

    // In a window taller than wide every text of a menu page shows at least
    // a thirty-sixth of the window's width high: 20 pixels on a 720-pixel
    // phone, 11 CSS pixels on the narrowest phones a browser reports.
    void ExpectLegible(const std::string& screen, const Widget& top) {
        if (!root.Portrait()) return;
        const float least = root.ScreenSize().x / 36.0f;
        top.Visit([&](Widget& widget) {
            const auto* label = dynamic_cast<const ui::Label*>(&widget);
            if (!label || label->Text().empty() || !label->ActiveInHierarchy() ||
                label->InheritedGroupAlpha() == 0.0f) {
                return;
            }
            const float pixels = label->FontSize() * root.Scale() * label->Placed().frame.scale;
            EXPECT_GE(pixels, least) << screen << ": " << label->PathName() << " \""
                                     << label->Text() << "\" is drawn " << pixels << " pixels high";
        });
    }

    platform::Log log;
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<FontCache> fonts;
    std::unique_ptr<UiRenderer> drawer;
};

TEST_P(ScreenLayoutRenderTest, EveryMenuScreenFitsTheWindowWithoutOverlaps) {
    director.LoadSceneAsync(core::kMenuSceneName);
    ASSERT_TRUE(director.ApplyPendingLoad());
    auto& scene = dynamic_cast<scenes::MenuScene&>(*director.Current());
    auto& menu = *scene.Controller();
    RunFor(0.5);
    Look("main", {menu.menuRect});
    ExpectLegible("main", *menu.menuRect);
    // Upright, the main page's buttons run across the window; turned on its
    // side, the window shows the page as it is laid out for a wide screen.
    const auto playWidth = [&] {
        root.Update();
        // The signed-out high scores line stays smaller than the other
        // buttons' whichever way the window turned.
        const auto size = [](const Widget& button) {
            return dynamic_cast<const ui::Label&>(*button.Child(0)).FontSize();
        };
        EXPECT_LT(size(*scene.HighScoresButton), size(*scene.PlayButton));
        return scene.PlayButton->CanvasRect().width * root.Scale() / root.ScreenSize().x;
    };
    const Window& window = GetParam();
    const bool upright = window.height > window.width;
    EXPECT_EQ(playWidth() > 0.7f, upright);
    root.SetScreenSize({static_cast<float>(window.height), static_cast<float>(window.width)});
    EXPECT_EQ(playWidth() > 0.7f, !upright);
    root.SetScreenSize({static_cast<float>(window.width), static_cast<float>(window.height)});
    EXPECT_EQ(playWidth() > 0.7f, upright);

    menu.ShowQuitDialog();
    Look("quit", {&menu.quitDialog});
    ExpectLegible("quit", menu.quitDialog);
    menu.CancelQuit();

    scene.UpgradesButton->Click();
    Look("upgrades", {&menu.SkillTreeUI()->Panel().Root()});
    menu.SkillTreeUI()->Hide();
    scene.SettingsButton->Click();
    Look("settings", {&scene.Settings()->Panel().Root()});
    scene.Settings()->Hide();
    scene.HowToPlayButton->Click();
    Look("how-to-play", {&menu.TutorialUI()->Panel().Root()});
    menu.TutorialUI()->Hide();

    menu.QuestMode();
    RunFor(1.0);
    Look("scenarios", {menu.scenarioRect});
    ExpectLegible("scenarios", *menu.scenarioRect);
    dynamic_cast<ui::Button&>(*menu.ScenarioUI()->Panel().Root().FindByName("RealisticButton"))
        .Click();
    RunFor(1.0);
    Look("quests", {menu.realisticQuestRect});
    ExpectLegible("quests", *menu.realisticQuestRect);
}

TEST_P(ScreenLayoutRenderTest, TheHudAndEveryPanelOfAGameFitTheWindowWithoutOverlaps) {
    // The steering buttons of the window share the bottom corners with the HUD.
    auto turnButtons = prefabs.Instantiate("Prefabs/UI/TurnButtons", root.Screen());
    auto& game = StartGame();
    RunFor(0.5);
    Look("hud", {&root.Screen()});

    const auto toolbar = [this](const char* name) {
        dynamic_cast<ui::Button&>(*root.Root().FindByName("GameUI")->FindByName(name)).Click();
        Frame();
    };
    toolbar("SkillTreeButton");
    Look("skill-tree", {root.Dialogs().FindByName("SkillTreeUI")});
    dynamic_cast<ui::Button&>(*root.Dialogs().FindByName("SkillTreeUI")->FindByName("CloseButton"))
        .Click();
    toolbar("SettingsButton");
    Look("game-settings", {root.Dialogs().FindByName("SettingsUI")});
    dynamic_cast<ui::Button&>(*root.Dialogs().FindByName("SettingsUI")->FindByName("OkButton"))
        .Click();
    app.Signals().Fire(signals::SummaryToggleSignal{});
    Frame();
    Look("summary", {root.Dialogs().FindByName("SummaryUI")});
    app.Signals().Fire(signals::SummaryToggleSignal{});
    Frame();
    EXPECT_TRUE(game.HandleQuitRequest());
    Frame();
    Look("leave", {root.Dialogs().FindByName("LeaveGameDialog")});
    ExpectTextFits("leave", root.Dialogs().FindByName("LeaveGameDialog")->FindByName("Message"));
    dynamic_cast<ui::Button&>(
        *root.Dialogs().FindByName("LeaveGameDialog")->FindByName("StayButton"))
        .Click();

    // The storm dies in the cold South Atlantic: the quest's failed panel.
    game.HurricaneManager().position.Store({-20.0f, -30.0f});
    for (int i = 0; i < 200 && game.GameManager().Playing(); ++i) Frame();
    RunFor(2.0);
    Look("quest-failed", {root.Dialogs().FindByName("QuestFailed")});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenLayoutRenderTest,
    ::testing::Values(Window{"4x3", 1024, 768, 1.0f}, Window{"21x9", 2560, 1080, 1.0f},
                      Window{"portrait", 720, 1280, 1.0f}, Window{"16x9-75", 1280, 720, 0.75f},
                      Window{"16x9-150", 1280, 720, 1.5f}, Window{"4x3-150", 1024, 768, 1.5f},
                      Window{"portrait-150", 720, 1280, 1.5f},
                      Window{"portrait-1080", 1080, 1920, 1.0f},
                      // A phone's size in CSS pixels, as a browser gives it.
                      Window{"phone", 390, 844, 1.0f}),
    [](const ::testing::TestParamInfo<Window>& window) {
        std::string name = window.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

}  // namespace
}  // namespace galewright::platform::sdl
