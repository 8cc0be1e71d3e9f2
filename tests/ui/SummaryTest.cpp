// The end-of-game report over the real map of a headless game scene, with
// damage written into the areas' and cities' counters by hand.
#include <gtest/gtest.h>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "core/signals/SocialSignals.h"
#include "damage/AreaDamage.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/GameScene.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"
#include "ui/summary/SummaryUI.h"

namespace galewright::ui::summary {
namespace {

// Starts a headless game, builds a summary panel against that game's signal bus, map and game
// manager, then drives it by firing signals and clicking its buttons. Counters stored in the map's
// areas and cities are read when the toggle signal opens the panel, so a test must store its
// numbers before firing it. The same signal closes an open panel. Sign-in state and scenario go in
// through Init and decide which buttons are offered, while a score signal on the bus shows what
// was posted.
class SummaryTest : public ::testing::Test, public galewright::testing::HeadlessGame {
  protected:
    SummaryTest() {
        // The scenario is static state, so it has to be set before StartGame for the scene to
        // start under it.
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        scene = &StartGame();
    }

    // Hides the panel after Init, so the first toggle signal a test fires opens it. The caller
    // owns the panel.
    std::unique_ptr<SummaryUI> Panel(
        bool signedIn, core::GameScenario scenario = core::GameScenario::RealisticFreeplay) {
        auto panel =
            std::make_unique<SummaryUI>(prefabs.Instantiate(SummaryUI::kPrefab, root.Dialogs()));
        panel->Init(app.Signals(), scene->MapManager(), scene->GameManager(), scenario, signedIn,
                    NumberFormat());
        panel->Hide();
        return panel;
    }
    // Dereferences the lookup unchecked, so the name must be that of an area on the map.
    damage::PlayerArea& Area(const char* name) { return *scene->MapManager().FindArea(name); }

    scenes::GameScene* scene = nullptr;
    platform::ui::UiRoot root;
    // Declared before the prefab loader, which is constructed from it.
    platform::Resources resources{galewright::testing::AssetsFolder()};
    platform::ui::PrefabLoader prefabs{resources};
};

TEST_F(SummaryTest, AnUndamagedMapGivesZerosAndNoWorstCityLines) {
    auto panel = Panel(true);
    app.Signals().Fire(signals::SummaryToggleSignal{});
    EXPECT_TRUE(panel->IsShown());
    for (std::size_t i = 0; i < SummaryUI::kRows; ++i) {
        // The trailing space is part of the row's text.
        EXPECT_EQ(panel->StatValues[i]->Text(), "0 ");
    }
    EXPECT_EQ(panel->StatTitles[5]->Text(), " Total population exposed");
    EXPECT_EQ(panel->ScoreText.Text(), "0");
    EXPECT_EQ(panel->SummaryText.Text(), "");
}

TEST_F(SummaryTest, ScoreRowsAndTheWorstCities) {
    auto& florida = Area("Florida");
    // Rows 0, 3 and 4 reflect these area totals, not the cities' own counters: 12,000 + 345 gives
    // 12,345 even though the cities below hold only about 1,400.
    florida.AreaDamageTotal().FloodDamage.Store(12000);
    florida.AreaDamageTotal().StructureDamage.Store(345);
    florida.AreaDamageTotal().FloodKilled.Store(10);
    florida.AreaDamageTotal().StructureKilled.Store(5);
    // Two cities with equal damage: the first met is named. A third is only
    // grazed: exposed, but below one unit of damage.
    auto* first = florida.Cities()[0];
    auto* second = florida.Cities()[1];
    auto* grazed = florida.Cities()[2];
    first->StructuralDamage.Store(700.0f);
    // The tie is between different kinds of damage, 700 structural against 700 flood, so both
    // kinds have to count toward a city's figure.
    second->TotalFloodDamage.Store(700.0f);
    grazed->StructuralDamage.Store(0.4f);
    grazed->TotalFloodDamage.Store(0.4f);
    // Deaths go to the second city only, so the two worst-city lines must name different cities.
    second->PopulationKilled.Store(9.5f);

    auto panel = Panel(true);
    app.Signals().Fire(signals::SummaryToggleSignal{});
    EXPECT_EQ(panel->StatValues[0]->Text(), "12,345 ");
    EXPECT_EQ(panel->StatValues[3]->Text(), "5 ");
    EXPECT_EQ(panel->StatValues[4]->Text(), "10 ");
    // The grazed city's 0.4 + 0.4 = 0.8 damage is enough to add its whole population to the
    // exposed row.
    EXPECT_EQ(
        panel->StatValues[5]->Text(),
        NumberFormat().Grouped(first->Population() + second->Population() + grazed->Population()) +
            " ");
    // 12,345 / 100 + 15 deaths = 138.45, displayed and posted as 138.
    EXPECT_NEAR(panel->Score(), 138.45f, 1e-3f);
    EXPECT_EQ(panel->ScoreText.Text(), "138");
    // The 9.5 deaths are reported as 9, not rounded up.
    EXPECT_EQ(panel->SummaryText.Text(),
              "Most damaged city " + first->Name() +
                  ", United States of America with 700 damage\nMost deaths in city " +
                  second->Name() + ", United States of America with 9 deaths");

    std::vector<std::int64_t> posted;
    auto s = app.Signals().Subscribe<signals::SocialNewScoreSignal>(
        [&](const signals::SocialNewScoreSignal& score) { posted.push_back(score.Score); });
    EXPECT_TRUE(panel->FreeplayModeButtons.ActiveSelf());
    EXPECT_FALSE(panel->QuestModeButtons.ActiveSelf());
    panel->FreeplayReportScoreButton.Click();
    // The second click must not post again.
    panel->FreeplayReportScoreButton.Click();
    EXPECT_EQ(posted, (std::vector<std::int64_t>{138}));
}

TEST_F(SummaryTest, EachOpeningRegeneratesAndAClosedPanelStaysClosed) {
    auto panel = Panel(true);
    app.Signals().Fire(signals::SummaryToggleSignal{});
    EXPECT_EQ(panel->StatValues[2]->Text(), "0 ");
    panel->CloseButton.Click();
    EXPECT_FALSE(panel->IsShown());
    // Stored while the panel is closed, so the new figure can only appear if the next opening
    // recomputes the rows.
    Area("Texas").AreaDamageTotal().FloodDamage.Store(2500);
    app.Signals().Fire(signals::SummaryToggleSignal{});
    EXPECT_EQ(panel->StatValues[2]->Text(), "2,500 ");
    app.Signals().Fire(signals::SummaryToggleSignal{});  // closes without recomputing
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(SummaryTest, SignedOutThePostButtonSaysSoAndQuestGamesOnlyClose) {
    auto freePlay = Panel(false);
    EXPECT_FALSE(freePlay->FreeplayReportScoreButton.Interactable());
    EXPECT_EQ(
        freePlay->FreeplayReportScoreButton.FindAllOfType<platform::ui::Label>().front()->Text(),
        "Not Signed In");
    // No toggle is fired for either panel: the button groups are already chosen once Init has run,
    // even while the panel is hidden.
    auto quest = Panel(true, core::GameScenario::Realistic);
    EXPECT_TRUE(quest->QuestModeButtons.ActiveSelf());
    EXPECT_FALSE(quest->FreeplayModeButtons.ActiveSelf());
}

TEST_F(SummaryTest, SigningInDuringTheGameLetsItsScoreBePostedOnce) {
    auto panel = Panel(false);
    std::vector<std::int64_t> posted;
    auto s = app.Signals().Subscribe<signals::SocialNewScoreSignal>(
        [&](const signals::SocialNewScoreSignal& score) { posted.push_back(score.Score); });
    auto& button = panel->FreeplayReportScoreButton;
    // Bound before the sign-in, so the later check reads the new text from the same label.
    const auto& label = *button.FindAllOfType<platform::ui::Label>().front();
    app.Signals().Fire(signals::SocialLoggedInSignal{});
    EXPECT_TRUE(button.Interactable());
    EXPECT_EQ(label.Text(), "Report Score");
    // Opening computes the score before it is posted. Nothing is damaged here, so this also shows
    // that a score of zero can be posted.
    app.Signals().Fire(signals::SummaryToggleSignal{});
    button.Click();
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_FALSE(button.Interactable());
    app.Signals().Fire(signals::SocialLoggedInSignal{});  // a later sign-in changes nothing
    EXPECT_FALSE(button.Interactable());
}

}  // namespace
}  // namespace galewright::ui::summary
