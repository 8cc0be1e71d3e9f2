// The quest panel's rows, the goal-area markers and the two result panels,
// on the real prefabs, in a game scene played headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "core/signals/QuestSignals.h"
#include "core/signals/SignalCatalogue.h"
#include "damage/MapManager.h"
#include "gamequest/CurrentQuest.h"
#include "hurricane/HurricaneManager.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRoot.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillsManager.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"
#include "ui/UiContext.h"
#include "ui/gamequest/GoalRow.h"
#include "ui/gamequest/QuestResultPanels.h"
#include "ui/gamequest/QuestScreens.h"
#include "ui/gamequest/StormEnd.h"

namespace galewright::ui::gamequest {
namespace {

using progression::Goal;
using progression::GoalType;

// Joins a headless game, which supplies the app, the scenes, the clock and the log, with a screen
// root of its own. The panels under test are built on this root, and their routines advance only
// when Frames is called.
class QuestScreensTest : public ::testing::Test, public galewright::testing::HeadlessGame {
  protected:
    QuestScreensTest() {
        quest = std::make_shared<progression::Quest>();
        quest->id = 3;
        quest->questName = "Windward Passage";
        quest->skillPoints = 15;
        quest->maxstrength = 5;
        // The current quest is shared state outside the fixture, so it is set in the constructor,
        // before a test calls StartGame, and each test puts a fresh quest there.
        core::PlayerGameData::CurrentQuest = quest;
    }
    // Plays n frames by hand. The clock moves first, because the routines are ticked with the time
    // step it has just produced.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance();
            root.Update();
            routines.Tick(clock.DeltaTime());
        }
    }

    std::shared_ptr<progression::Quest> quest;
    platform::RoutineRunner routines;
    platform::ui::UiRoot root;
    platform::ui::OrthographicCamera camera;
    platform::Resources resources{galewright::testing::AssetsFolder()};
    platform::ui::PrefabLoader prefabs{resources};
    // Built from the members above it, so it has to stay declared after them; the prefab loader
    // depends on the resources in the same way.
    UiContext ui{routines, clock, root, camera};
};

TEST_F(QuestScreensTest, RowsShowProgressThenTheResultAndPlaceGoalsKeepTheirName) {
    auto& scene = StartGame();
    GoalRowFactory rows(prefabs, root.Screen(), app.Signals(), scene.GameStatManager(),
                        scene.CurrentQuest(), NumberFormat());
    Goal areas;
    areas.name = "Hit 4 areas at category 3";
    areas.type = GoalType::HitAreasWithCategory;
    areas.value = 3;
    areas.value2 = 4;
    // Two areas hit out of the four in value2. The row takes its count from the size of this list,
    // while value holds the category, which gives 2/4 at Category 3.
    areas.areasHit = {{1, "A"}, {2, "B"}};
    Goal landfall;
    landfall.name = "Pass over Louisiana";
    landfall.type = GoalType::HitArea;
    landfall.textValue = "Louisiana";
    Goal structure;
    structure.name = "Damage";
    structure.type = GoalType::TotalStructure;
    structure.value = 1000000;

    for (Goal* goal : {&areas, &landfall, &structure}) {
        auto& row = rows.CreateGoalRow();
        row.SetText(goal->name);
        // The row gets the goal's address and reads it again at each refresh, so the goals are
        // locals that last until the end of the test.
        row.SetQuestGoal(goal);
    }
    scene.GameStatManager().StructureDamage.Store(1234567);
    rows.Refresh();
    const auto& shown = rows.Rows();
    EXPECT_EQ(shown[0].Text.Text(), "2/4 Areas hit with Category 3");
    EXPECT_EQ(shown[1].Name.Text(), "Pass over Louisiana");
    // A landfall goal has no count to show, so its name stays and the progress text is empty until
    // the goal is reached.
    EXPECT_EQ(shown[1].Text.Text(), "");
    // Progress is not capped at the target: 1,234,567 of 1,000,000 is shown as it stands.
    EXPECT_EQ(shown[2].Text.Text(), "1,234,567/1,000,000 Damage");

    for (Goal* goal : {&areas, &landfall}) {
        // The flag is set before the signal goes out, so a row that reacts to the signal finds the
        // goal already completed.
        goal->completed = true;
        app.Signals().Fire(signals::GoalCompleteSignal{goal});
    }
    areas.areasHit.clear();  // a reached goal's row no longer follows its counters
    rows.Refresh();
    // A row still following its goal would read 0/4 after the list was emptied.
    EXPECT_EQ(shown[0].Text.Text(), "4 Areas hit with Category 3");
    EXPECT_EQ(shown[1].Text.Text(), "Made landfall on Louisiana");
}

// A goal without a progress line whose name is too long for one line: the
// name wraps and the row grows to hold it.
TEST_F(QuestScreensTest, ALongGoalNameWrapsAndItsRowGrows) {
    auto& scene = StartGame();
    GoalRowFactory rows(prefabs, root.Screen(), app.Signals(), scene.GameStatManager(),
                        scene.CurrentQuest(), NumberFormat());
    Goal near;
    near.name = "Pass over Cuba";
    near.type = GoalType::HitArea;
    Goal far;
    far.name = "Pass over the islands of Saint Vincent and the Grenadines";
    far.type = GoalType::HitArea;
    for (Goal* goal : {&near, &far}) {
        auto& row = rows.CreateGoalRow();
        row.SetText(goal->name);
        row.SetQuestGoal(goal);
    }
    // Heights are measured after the refresh, once both rows have their texts.
    rows.Refresh();
    const auto& shown = rows.Rows();
    // A height of at least two font sizes means the name takes two lines. The next check asks that
    // the row itself is taller too, by more than one line of type, so the wrapped name does not
    // run into the row below.
    EXPECT_GE(shown[1].Name.Size().y, 2.0f * shown[1].Name.FontSize());
    EXPECT_GT(shown[1].Height(), shown[0].Height() + shown[1].Name.FontSize());
}

TEST_F(QuestScreensTest, CompletingPaysTheFirstTimeOnlyAndShowsWhatItPaid) {
    auto& scene = StartGame();
    auto& progress = app.PlayerDataManager();
    // Compared against a starting balance, so the test does not depend on how many points a new
    // player has.
    const auto points = progress.SkillPoints();
    QuestCompleted first(prefabs.Instantiate(QuestCompleted::kPrefab, root.Dialogs()));
    // Init is the step that pays. It completes the quest in the player's progress and then shows
    // the amount paid, 15 here.
    first.Init(app.Signals(), scene.GameManager(), progress, quest.get(), ui);
    EXPECT_EQ(first.SkillPointsEarnedText.Text(), "15");
    EXPECT_EQ(first.QuestTest.Text(), "Quest Windward Passage Completed!");
    EXPECT_EQ(progress.SkillPoints(), points + 15);

    QuestCompleted again(prefabs.Instantiate(QuestCompleted::kPrefab, root.Dialogs()));
    // A second panel for the same quest finds it already completed, so it shows 0 and the balance
    // stays where it was.
    again.Init(app.Signals(), scene.GameManager(), progress, quest.get(), ui);
    EXPECT_EQ(again.SkillPointsEarnedText.Text(), "0");
    EXPECT_EQ(progress.SkillPoints(), points + 15);

    int summaries = 0;
    auto s = app.Signals().Subscribe<signals::SummaryToggleSignal>([&] { ++summaries; });
    again.SummaryButton.Click();
    EXPECT_EQ(summaries, 1);
    again.ContinueButton.Click();
    EXPECT_FALSE(again.ContinueButton.Interactable());
    // The button only asks for the menu scene; the director changes scenes when the pending load
    // is applied. The game scene is not used after this line.
    EXPECT_TRUE(director.ApplyPendingLoad());  // back to the menu
    EXPECT_EQ(director.Current()->Name(), core::kMenuSceneName);
}

TEST_F(QuestScreensTest, RetryWorksOnceAndTheFailedPanelFadesIn) {
    auto& scene = StartGame();
    QuestFailed failed(prefabs.Instantiate(QuestFailed::kPrefab, root.Dialogs()));
    failed.Init(app.Signals(), scene.GameManager(), quest.get(), "Hurricane has died.", ui);
    EXPECT_EQ(failed.QuestTest.Text(), "Quest Windward Passage Failed.  Hurricane has died.");
    // One frame in, the panel is still mostly transparent; forty more are enough for the fade to
    // end at exactly 1, not just near it.
    Frames(1);
    EXPECT_LT(failed.Root().GroupAlpha(), 0.5f);
    Frames(40);
    EXPECT_FLOAT_EQ(failed.Root().GroupAlpha(), 1.0f);

    int resets = 0;
    auto s = app.Signals().Subscribe<signals::GameResetSignal>([&] { ++resets; });
    failed.ResetButton.Click();
    // The first click disables the button and closes the panel, so the second must not reset the
    // game again.
    failed.ResetButton.Click();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(failed.ResetButton.Interactable());
    EXPECT_TRUE(failed.Closed());
}

TEST(StormEndTest, TheCauseIsWhereTheStormStopped) {
    struct Case {
        bool overLand;
        bool overWarmWater;
        StormEnd::Cause cause;
        const char* reason;
    };
    // All four combinations. Land decides first, whatever the water is like, and the water counts
    // only for a storm at sea.
    const Case cases[] = {
        {true, true, StormEnd::Cause::OverLand, "Your storm died over land."},
        {true, false, StormEnd::Cause::OverLand, "Your storm died over land."},
        {false, false, StormEnd::Cause::ColdWater, "Your storm died over cold water."},
        {false, true, StormEnd::Cause::TooWeak, "Your storm was too weak to grow."},
    };
    for (const Case& c : cases) {
        const StormEnd::Cause cause = StormEnd::CauseOf(c.overLand, c.overWarmWater);
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(StormEnd::Reason(cause), c.reason);
    }
}

// The advice names the first skill that helps which the storm lacks and the
// player can get, and how: the quest that gives it, or its price.
TEST_F(QuestScreensTest, AdviceNamesTheSkillThatHelpsAndHowToGetIt) {
    struct Case {
        StormEnd::Cause cause;
        std::int32_t questsDone;  // the realistic quests 1 to this one
        std::int32_t points;
        std::int32_t playing;
        const char* skill;
        const char* how;
    };
    // The first two rows differ only in the quest being played: quest 1 gives the skill, so its
    // player is told to complete this quest, and a player in quest 2 is sent to quest 1 by name.
    // With quest 1 done that skill is owned and the advice moves on to the next. The last two
    // differ only in points: with 0 the price is named, with 3 the skill can be bought.
    const Case cases[] = {
        {StormEnd::Cause::ColdWater, 0, 0, 1, "Warm Water Feeding", "completing this quest"},
        {StormEnd::Cause::ColdWater, 0, 0, 2, "Warm Water Feeding",
         "the Bahama Banks quest gives it"},
        {StormEnd::Cause::TooWeak, 1, 0, 2, "Deep Warm Water", "the Yucatan Channel quest"},
        {StormEnd::Cause::OverLand, 1, 0, 2, "Deep Warm Water", "the Yucatan Channel quest"},
        {StormEnd::Cause::OverLand, 5, 0, 6, "Landfall Endurance",
         "costs 3 points in the skill tree"},
        {StormEnd::Cause::OverLand, 5, 3, 6, "Landfall Endurance",
         "buy it in the skill tree for 3 points"},
    };
    const auto quests = app.Quests().LoadScenario(core::GameScenario::Realistic);
    for (const Case& c : cases) {
        // A save folder for each case, so quests completed in one do not count in the next.
        galewright::testing::TempDir fresh;
        scenes::AppServices run(
            galewright::testing::HeadlessPlatform(log, clock, device, fresh.Path()));
        auto& progress = run.PlayerDataManager();
        for (const auto& done : quests) {
            if (done->id <= c.questsDone) progress.CompleteQuest(*done);
        }
        // Completing quests pays points as well, so the difference is added to land on exactly the
        // number the case asks for. With 40 in hand and 3 wanted, it adds -37.
        progress.IncreaseSkillPoints(c.points - progress.SkillPoints());
        const auto playing = std::find_if(quests.begin(), quests.end(),
                                          [&](const auto& q) { return q->id == c.playing; });
        // Stops here if the quest is not in the library, since the iterator is dereferenced right
        // below.
        ASSERT_NE(playing, quests.end());
        const std::string advice =
            StormEnd::Advice(c.cause, progress, run.SkillsManager().Catalogue(), playing->get());
        SCOPED_TRACE(advice);
        EXPECT_NE(advice.find(c.skill), std::string::npos);
        EXPECT_NE(advice.find(c.how), std::string::npos);
    }
}

// The quest tracker on the panel's own rows and markers: reaching a goal
// ticks its box and takes its marker off the map, the open goal keeps both,
// and a retry clears the boxes and marks the goal areas again.
TEST_F(QuestScreensTest, AReachedGoalTicksItsBoxAndTakesItsMarkerOffTheMap) {
    // What value means depends on the type: a category of 3, flood damage of 100, and nothing for
    // a landfall goal, which goes by its place name.
    const auto goal = [](const char* name, GoalType type, std::int32_t value,
                         const char* place = "") {
        Goal g;
        g.name = name;
        g.type = type;
        g.value = value;
        g.textValue = place;
        return g;
    };
    auto& scene = StartGame();
    // The goals come after the scene's own start, and a tracker of its own on
    // a bus of its own tracks them, so that only it and these screens hear
    // the game's start and the retry.
    quest->goals = {goal("Pass over Florida", GoalType::HitArea, 0, "Florida"),
                    goal("Category 3", GoalType::HurricaneCategory, 3),
                    goal("Flood Texas", GoalType::FloodArea, 100, "Texas")};
    platform::SignalBus bus;
    signals::DeclareAllSignals(bus);
    // The tracker and the rows need each other. The rows take the tracker when they are made, and
    // the tracker is handed the rows and markers afterwards through Init, so this order cannot be
    // turned round.
    galewright::gamequest::CurrentQuest tracker(nullptr);
    GoalRowFactory rows(prefabs, root.Screen(), bus, scene.GameStatManager(), tracker,
                        NumberFormat());
    AreaMarkerFactory markers(prefabs, root.Screen(), ui);
    tracker.Init({bus, log, scene.HurricaneManager(), scene.GameStatManager(), scene.MapManager(),
                  rows, markers, scene.Played()});
    bus.Fire(signals::GameReadySignal{});
    // Skips destroyed markers because they stay among the children until the root is updated, and
    // this test does not update it.
    const auto markersOnTheMap = [this] {
        int n = 0;
        for (const auto& child : root.Screen().Children()) {
            n += child->Name() == "AreaIndicator" && !child->Destroyed() ? 1 : 0;
        }
        return n;
    };
    const auto& shown = rows.Rows();
    ASSERT_EQ(shown.size(), 3u);
    // Three goals but two markers: the category goal has no place on the map.
    EXPECT_EQ(markersOnTheMap(), 2);
    for (const GoalRow& row : shown) {
        EXPECT_FALSE(row.CheckBox.IsOn());
        EXPECT_FALSE(row.CheckBox.interactable);  // only reaching a goal ticks it
    }

    rows.Refresh();
    auto& storm = scene.HurricaneManager();
    storm.CurrentArea = scene.MapManager().FindArea("Florida");
    storm.category = 3;
    // Florida and category 3 hold at the same time, so one tick reaches two goals. Texas has no
    // flood damage yet and stays open.
    tracker.Tick();
    EXPECT_TRUE(shown[0].CheckBox.IsOn());
    EXPECT_TRUE(shown[1].CheckBox.IsOn());
    EXPECT_FALSE(shown[2].CheckBox.IsOn());
    EXPECT_EQ(shown[0].Text.Text(), "Made landfall on Florida");
    EXPECT_EQ(shown[2].Text.Text(), "0/100 Flood Damage in Texas");
    // Only the Florida marker goes. The category goal never had one, and the Texas marker stays
    // with its open goal.
    EXPECT_EQ(markers.Shown(), 1u);
    EXPECT_EQ(markersOnTheMap(), 1);

    bus.Fire(signals::GameResetSignal{});
    for (const GoalRow& row : shown) EXPECT_FALSE(row.CheckBox.IsOn());
    EXPECT_EQ(markersOnTheMap(), 2);
    // The storm belongs to the scene, which outlives this test body, so the area set by hand is
    // taken off it again.
    storm.CurrentArea = nullptr;
}

}  // namespace
}  // namespace galewright::ui::gamequest
