// The game's story reaches the panels that end a game in the window: the
// failed quest's panel and the free-play report draw the scene's own series.
#include <gtest/gtest.h>

#include <string_view>

#include "core/PlayerGameData.h"
#include "damage/StormSeries.h"
#include "hurricane/HurricaneManager.h"
#include "platform/ui/Polyline.h"
#include "scenes/GameScene.h"
#include "testing/ScreenedApp.h"

namespace galewright::scenes {
namespace {

using platform::ui::Polyline;
using platform::ui::Widget;

class StoryScreensTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    // Starts the game and sends the storm to the cold South Atlantic, where
    // it dies; plays until the panel shows.
    GameScene& PlayUntil(std::string_view panel) {
        StartGame();
        Frame();
        Game().HurricaneManager().position.Store({-20.0f, -30.0f});
        for (int i = 0; i < 400 && !Shown(panel); ++i) Frame();
        EXPECT_TRUE(Shown(panel)) << panel;
        return Game();
    }
    [[nodiscard]] bool Shown(std::string_view name) const {
        const Widget* widget = root.Root().FindByName(name);
        return widget != nullptr && widget->ActiveInHierarchy();
    }
    // The line of a graph in a frame of a panel, or null.
    [[nodiscard]] const Polyline* Line(std::string_view panel, std::string_view frame,
                                       std::string_view line) const {
        const Widget* p = root.Root().FindByName(panel);
        const Widget* f = p ? p->FindByName(frame) : nullptr;
        return f ? dynamic_cast<const Polyline*>(f->FindByName(line)) : nullptr;
    }
};

TEST_F(StoryScreensTest, TheFailedQuestsPanelDrawsTheGamesStory) {
    GameScene& game = PlayUntil("QuestFailed");
    const auto& samples = game.StormSeries().Samples();
    ASSERT_FALSE(samples.empty());
    const Polyline* wind = Line("QuestFailed", "StrengthGraph", "Line");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->points.size(), samples.size());
    EXPECT_NE(Line("QuestFailed", "TrackMap", "Track0"), nullptr);
}

TEST_F(StoryScreensTest, TheFreePlayReportDrawsTheGamesStory) {
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    GameScene& game = PlayUntil("SummaryUI");
    const auto& samples = game.StormSeries().Samples();
    ASSERT_FALSE(samples.empty());
    const Polyline* deaths = Line("SummaryUI", "DeathsGraph", "Line");
    ASSERT_NE(deaths, nullptr);
    EXPECT_EQ(deaths->points.size(), samples.size() + 1);  // from nought at the start
    EXPECT_NE(Line("SummaryUI", "StructureGraph", "Line"), nullptr);
    EXPECT_NE(Line("SummaryUI", "TrackMap", "Track0"), nullptr);
}

}  // namespace
}  // namespace galewright::scenes
