// The game's story on the report and the quest result panels: graphs and a
// track map built from a real game's series, and from an empty one, each
// drawn wholly inside its frame.
#include <gtest/gtest.h>

#include <string>

#include "damage/GameStatManager.h"
#include "damage/StormSeries.h"
#include "platform/ui/Label.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/GameScene.h"
#include "testing/StoriedGame.h"
#include "testing/TestSupport.h"
#include "ui/gamequest/QuestResultPanels.h"
#include "ui/panels/TextExtent.h"
#include "ui/summary/StoryStyle.h"
#include "ui/summary/StoryTrackMap.h"
#include "ui/summary/StoryViews.h"
#include "ui/summary/SummaryUI.h"

namespace galewright::ui::summary {
namespace {

using platform::ui::Label;
using platform::ui::Polyline;
using platform::ui::Rect;
using platform::ui::Widget;

// Half a canvas unit of leeway on each side, so float rounding in the layout does not fail a
// widget that sits exactly on its frame's edge.
constexpr float kSlack = 0.5f;

// The slack widens the outer rectangle on all four sides: with an outer right edge at 100, an
// inner one ending at 100.4 passes and one ending at 100.6 fails.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Every widget built under the frame lies inside it, and so does every point
// of its lines and every one-line text; what a clipping widget holds is cut
// to it, so only the clipping widget itself is held to the frame.
void ExpectInside(const Widget& widget, const Rect& frame, int& checked) {
    for (const auto& child : widget.Children()) {
        // Hidden or destroyed children are passed over with everything beneath them, and do not
        // add to the count.
        if (!child->ActiveSelf() || child->Destroyed()) continue;
        const Rect r = child->CanvasRect();
        EXPECT_TRUE(Within(r, frame)) << child->PathName() << " at " << r.x << "," << r.y << " "
                                      << r.width << "x" << r.height;
        ++checked;
        // A line's points are checked on their own, because they can run beyond the rectangle of
        // the widget that owns them.
        if (const auto* line = dynamic_cast<const Polyline*>(child.get())) {
            const auto placed = line->Placed();
            for (const auto p : line->points) {
                // Points are stored in the line's own coordinates, so they go through its placed
                // frame before being compared with the canvas rectangle. Unlike the widget
                // rectangles, they get no kSlack.
                const auto c = placed.frame.Apply(p);
                EXPECT_TRUE(frame.Contains(c))
                    << line->PathName() << " point " << c.x << "," << c.y;
            }
        }
        // A label's rectangle says nothing of how wide its text comes out, so the text is measured
        // against it, with one unit to spare. Wrapping labels are left out because their text
        // breaks into further lines.
        if (const auto* label = dynamic_cast<const Label*>(child.get()); label && !label->wrap) {
            EXPECT_LE(TextExtent::Width(*label), r.width + 1.0f)
                << label->PathName() << " '" << label->Text() << "'";
        }
        // The same frame and counter go down the tree, so grandchildren are held to the outer
        // frame and not merely to their parent, and the caller gets one total.
        if (!child->ClipsChildren()) ExpectInside(*child, frame, checked);
    }
}

// Looks up every known frame name, checks those the panel has, then compares how many were found
// with the number expected. A panel may lack some frames, so a missing one shows up only in that
// final count.
void ExpectFramesHoldTheirStory(const StoryViews& story, std::size_t frames) {
    std::size_t found = 0;
    for (const char* name : StoryViews::kFrames) {
        const Widget* frame = story.Frame(name);
        if (frame == nullptr) continue;
        ++found;
        int checked = 0;
        ExpectInside(*frame, frame->CanvasRect(), checked);
        // Without this a frame with nothing built in it would pass, as there would be no child to
        // fail. At least six visible widgets must have been checked.
        EXPECT_GT(checked, 5) << name;
    }
    EXPECT_EQ(found, frames);
}

// Gives null both when no widget has the name and when the one found is not a T. Asking for a
// plain Widget therefore tests only that the name exists.
template <typename T>
const T* Named(const Widget& under, const std::string& name) {
    return dynamic_cast<const T*>(under.FindByName(name));
}

// Adds a widget tree and a prefab loader to the played game, so that panels can be built without
// the game's own screens.
class StoryTest : public ::testing::Test, public galewright::testing::StoriedGame {
  protected:
    // Builds a report panel under the dialog layer. The story is handed over after Init and before
    // Generate, so it is in place when the report is generated; a null series is allowed and
    // stands for a game with no story.
    std::unique_ptr<SummaryUI> Summary(const damage::StormSeries* series) {
        auto panel =
            std::make_unique<SummaryUI>(prefabs.Instantiate(SummaryUI::kPrefab, root.Dialogs()));
        panel->Init(app.Signals(), Game().MapManager(), Game().GameManager(),
                    core::GameScenario::RealisticFreeplay, true, NumberFormat());
        panel->SetStory(series, Game().WorldMap().EarthTexturePath());
        panel->Generate();
        return panel;
    }

    platform::ui::UiRoot root;
    platform::Resources resources{galewright::testing::AssetsFolder()};
    // Built from resources, so it must stay declared after it: members are constructed in order of
    // declaration.
    platform::ui::PrefabLoader prefabs{resources};
};

TEST_F(StoryTest, TheReportTellsTheGameFromItsSeriesInsideEveryFrame) {
    scenes::GameScene& scene = Play(4510);
    const damage::StormSeries& series = scene.StormSeries();
    // The count depends on both the length given to Play and how often the series samples, so a
    // change to either may call for a new number here.
    ASSERT_EQ(series.Samples().size(), 151u);
    ASSERT_FALSE(series.Landfalls().empty());
    const auto& stats = scene.GameStatManager();
    // Deaths are needed further down, where the graph's figure and the hardest hit cities are
    // compared with the game.
    ASSERT_GT(stats.PopulationKilled.Load(), 0);
    // The series' end is the game as it is now.
    EXPECT_EQ(series.Samples().back().deaths, stats.PopulationKilled.Load());
    EXPECT_EQ(series.Samples().back().strength, scene.HurricaneManager().strength.Load());

    auto panel = Summary(&series);
    ExpectFramesHoldTheirStory(panel->Story(), 5);
    const Widget& strength = *panel->Story().Frame("StrengthGraph");
    const auto* line = Named<Polyline>(strength, "Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->points.size(), series.Samples().size());
    EXPECT_NE(Named<Widget>(strength, "Band2"), nullptr);  // the category bands are shaded
    const Widget& deaths = *panel->Story().Frame("DeathsGraph");
    const auto* figure = Named<Label>(deaths, "Figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Text(), NumberFormat().Grouped(stats.PopulationKilled.Load()));
    // The totals start at nought at the start of the game.
    const auto* deathsLine = Named<Polyline>(deaths, "Line");
    ASSERT_NE(deathsLine, nullptr);
    // The height is in the line's own coordinates, where a total of nought lies exactly on the
    // base line.
    EXPECT_EQ(deathsLine->points.front().y, 0.0f);

    const Widget& map = *panel->Story().Frame("TrackMap");
    EXPECT_NE(Named<Polyline>(map, "Track0"), nullptr);
    EXPECT_NE(Named<Widget>(map, "Landfall0"), nullptr);
    const auto cities = StoryViews::HardestHit(scene.MapManager(), StoryViews::kCitiesNamed);
    ASSERT_FALSE(cities.empty());
    const auto* named = Named<Label>(map, "CityName0");
    ASSERT_NE(named, nullptr);
    // Finding the name at position 0 is a starts-with test, so the label may carry more text after
    // the city's name. It also ties the first label to the first city in HardestHit's order.
    EXPECT_EQ(named->Text().rfind(cities.front().name, 0), 0u) << named->Text();
}

TEST_F(StoryTest, AGameThatEndedAtOnceSaysSoInEveryFrame) {
    // The game is started but not played on, so its series exists with too little in it to draw.
    StartGame();
    auto panel = Summary(&Game().StormSeries());
    ExpectFramesHoldTheirStory(panel->Story(), 5);
    EXPECT_NE(Named<Label>(*panel->Story().Frame("TrackMap"), "NoTrack"), nullptr);
    EXPECT_NE(Named<Label>(*panel->Story().Frame("FloodGraph"), "NoStory"), nullptr);
    // The notice must replace the curve, not lie over it.
    EXPECT_EQ(Named<Polyline>(*panel->Story().Frame("FloodGraph"), "Line"), nullptr);
    // Without a series at all it is the same.
    auto bare = Summary(nullptr);
    ExpectFramesHoldTheirStory(bare->Story(), 5);
}

TEST_F(StoryTest, TheQuestPanelsShowTheTrackAndTheirGraphsInsideTheirFrames) {
    scenes::GameScene& scene = Play(900);
    gamequest::QuestCompleted completed(
        prefabs.Instantiate(gamequest::QuestCompleted::kPrefab, root.Dialogs()));
    completed.ShowStory(&scene.StormSeries(), scene.MapManager(),
                        scene.WorldMap().EarthTexturePath(), NumberFormat());
    ExpectFramesHoldTheirStory(completed.Story(), 3);
    // The failed panel gets no series at all, yet must still fill the same three frames.
    gamequest::QuestFailed failed(
        prefabs.Instantiate(gamequest::QuestFailed::kPrefab, root.Dialogs()));
    failed.ShowStory(nullptr, scene.MapManager(), scene.WorldMap().EarthTexturePath(),
                     NumberFormat());
    ExpectFramesHoldTheirStory(failed.Story(), 3);
}

TEST(StoryStyleTest, NumbersAndTimesReadAtAGlance) {
    EXPECT_EQ(StoryStyle::Compact(0), "0");
    EXPECT_EQ(StoryStyle::Compact(950), "950");
    EXPECT_EQ(StoryStyle::Compact(2.5), "2.5");
    EXPECT_EQ(StoryStyle::Compact(12500), "12.5k");
    EXPECT_EQ(StoryStyle::Compact(3000000), "3M");
    EXPECT_EQ(StoryStyle::Compact(450e6), "450M");
    // 1.25 lies halfway between two one-decimal values, and the expected text fixes it at the
    // lower one.
    EXPECT_EQ(StoryStyle::Compact(1.25e9), "1.2B");
    EXPECT_EQ(StoryStyle::Clock(125), "2:05");
    EXPECT_EQ(StoryStyle::Clock(0), "0:00");
    // 96 over 4 steps is 24, taken up to 25; below, 4297 over 4 is about 1074, taken up to 2000.
    // Rounding up keeps the number of steps within what was asked.
    EXPECT_DOUBLE_EQ(StoryStyle::NiceStep(96, 4), 25.0);
    EXPECT_DOUBLE_EQ(StoryStyle::NiceStep(4297, 4), 2000.0);
    EXPECT_DOUBLE_EQ(StoryStyle::NiceTimeStep(150, 5), 30.0);
    EXPECT_EQ(StoryStyle::ShortName("Tropical Storm"), "TS");
    EXPECT_EQ(StoryStyle::ShortName("Category 4"), "Cat 4");
    // A strength falls in the band of its whole part, so 3.7 gives 3, and one past the end is held
    // to the last of the 12 bands, index 11.
    EXPECT_EQ(StoryStyle::BandOf(3.7f, 12), 3u);
    EXPECT_EQ(StoryStyle::BandOf(40.0f, 12), 11u);
}

TEST(StoryTrackMapTest, TheViewFitsTheTrackWithAMarginInsideTheWorld) {
    const std::vector<platform::Vector2> track{{-80, 20}, {-70, 30}};
    const Rect view = StoryTrackMap::View(track, 2.0f);
    // The track spans 10 by 10, so a view twice as wide as high has to be widened beyond the
    // track's own shape.
    EXPECT_FLOAT_EQ(view.width / view.height, 2.0f);
    EXPECT_GE(view.width, StoryTrackMap::kLeastSpan);
    for (const auto p : track) {
        EXPECT_GT(p.x, view.x);
        EXPECT_LT(p.x, view.x + view.width);
        EXPECT_GT(p.y, view.y);
        EXPECT_LT(p.y, view.y + view.height);
    }
    // At the world's edge the view moves in rather than show past it.
    const Rect edge = StoryTrackMap::View({{-199, 0}}, 2.0f);
    EXPECT_GE(edge.x, -200.0f);
}

TEST(StoryTrackMapTest, LandfallsThatReadAlikeAreNamedOnce) {
    platform::ui::UiRoot root;
    Widget& frame = root.Screen().Emplace<Widget>("Frame");
    // The frame comes from no prefab, so it is given a size here before the map is laid out in it.
    frame.Transform().sizeDelta = {500, 280};
    std::vector<damage::StormSample> samples(3);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i].tick = static_cast<std::int64_t>(i) * damage::StormSeries::kTicksPerSecond;
        samples[i].position = {-45.0f + static_cast<float>(i), 17.0f};
    }
    // The centre crosses the coast, back out and in again within the second,
    // then comes ashore somewhere else.
    const std::vector<damage::StormLandfall> landfalls{
        {.tick = 1830, .position = {-44.5f, 17.0f}, .place = "Georgia", .country = "USA"},
        {.tick = 1835, .position = {-44.4f, 17.0f}, .place = "Georgia", .country = "USA"},
        {.tick = 2400, .position = {-43.2f, 17.0f}, .place = "Carolina", .country = "USA"}};
    TrackSpec spec;
    // The spec holds pointers to these local vectors, so they must live at least until Build has
    // read them.
    spec.samples = &samples;
    spec.landfalls = &landfalls;
    spec.bandNames = {"TD", "TS"};
    StoryTrackMap::Build(frame, spec, NumberFormat());
    root.Update();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < landfalls.size(); ++i) {
        // Labels are numbered by landfall, so a dropped one leaves a gap; each index is tried
        // rather than stopping at the first one absent.
        if (const auto* label = Named<Label>(frame, "LandfallName" + std::to_string(i))) {
            names.push_back(label->Text());
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"USA 1:01", "USA 1:20"}));
}

}  // namespace
}  // namespace galewright::ui::summary
