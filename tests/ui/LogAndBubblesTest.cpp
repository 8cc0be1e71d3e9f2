/*
 * Checks the two ways a damage report reaches the player: a line in the fading event log and a
 * bubble rising over the map. Reports are fired on the signal bus; the logger turns them into text
 * directly, while bubbles go through the damage manager and a spawner into a pool. Both show a
 * figure only from 2 upwards, yet a report with smaller damage still takes a line or a bubble,
 * with empty text. The log has seven fixed lines through which texts move down, and the pool hands
 * finished bubbles out again, so several tests look for state left over from earlier use.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/signals/GameSignals.h"
#include "damage/AreaDamage.h"
#include "damage/DamageManager.h"
#include "platform/ui/Label.h"
#include "ui/UiFixture.h"
#include "ui/log/FadingLogger.h"
#include "ui/scores/ScoreBubblePool.h"
#include "ui/scores/ScoreBubbleSpawner.h"

namespace galewright::ui {
namespace {

using platform::ui::Vec2;

class EventLogTest : public ::testing::Test, protected testing::ScreenWorld {
  protected:
    // The layout must be in the tree before Initialize, which takes the log's lines from under the
    // root.
    EventLogTest() : logger(bus) {
        prefabs.Instantiate("Prefabs/UI/EventLog", root.Screen());
        logger.Initialize(root.Root(), routines);
    }

    // The lines' texts, newest first.
    [[nodiscard]] std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& line : logger.Lines()) out.push_back(line->GetText());
        return out;
    }

    log::FadingLogger logger;
};

TEST_F(EventLogTest, TheLayoutGivesSevenEmptyTransparentLinesInOrder) {
    ASSERT_EQ(logger.Lines().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        // Order is the line's fixed place from the top, 0 for the newest.
        EXPECT_EQ(logger.Lines()[i]->Order, static_cast<std::int32_t>(i));
        EXPECT_EQ(logger.Lines()[i]->GetText(), "");
        EXPECT_FLOAT_EQ(logger.Lines()[i]->GetAlpha(), 0.0f);
    }
}

// The eighth entry pushes "entry 1" off the end; the log never grows past its lines.
TEST_F(EventLogTest, EightEntriesKeepTheLastSevenNewestFirst) {
    for (int i = 1; i <= 8; ++i) logger.LogText("entry " + std::to_string(i));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"entry 8", "entry 7", "entry 6", "entry 5",
                                                 "entry 4", "entry 3", "entry 2"}));
}

TEST_F(EventLogTest, LinesFadeAndKeepTheirOpacityWhenPushedDown) {
    logger.LogText("first");
    RunFor(2.0);
    // Over 60 frames this comes to about 0.605. The loss is a share of what is left, so a line
    // fades ever more slowly.
    const float faded = logger.Lines()[0]->GetAlpha();
    // 0.25 of what is left per second at 30 frames a second.
    EXPECT_NEAR(faded, std::pow(1.0f - 0.25f / 30.0f, 60.0f), 1e-4f);
    // Text and opacity move down together. If the opacity stayed with the line, "first" would
    // light up again whenever something new was logged.
    logger.LogText("second");
    EXPECT_FLOAT_EQ(logger.Lines()[0]->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(logger.Lines()[1]->GetAlpha(), faded);
    EXPECT_EQ(logger.Lines()[1]->GetText(), "first");
    // The label shows the line's opacity.
    auto& text =
        dynamic_cast<platform::ui::Label&>(*root.Root().FindByName("Line1")->FindByName("Text"));
    EXPECT_FLOAT_EQ(text.Alpha(), faded);
}

TEST_F(EventLogTest, AnEmptyOrFadedLineLeavesNoBoxAndAPlateFitsItsText) {
    // These widgets are fixed places, not entries: after the two calls below, Line0 holds the
    // short Haiti text and Line1 the long one.
    const platform::ui::Widget& newest = *root.Root().FindByName("Line0");
    const platform::ui::Widget& older = *root.Root().FindByName("Line1");
    // Read before anything is logged, as the plates take the width of their text from then on. It
    // is the most a plate may take.
    const float laidOut = root.Root().FindByName("EventLog")->Size().x;
    logger.LogText(
        "Dominican Republic <color=#F2B544>+1,234,567 Damage</color> "
        "<color=#6FB8F2>+48,000 Flood</color> <color=#F27B6B>+3 Deaths</color>");
    logger.LogText("Haiti <color=#F2B544>+4 Damage</color>");
    EXPECT_GT(newest.Alpha(), 0.5f);
    EXPECT_LT(newest.Size().x, older.Size().x);
    EXPECT_LE(older.Size().x, laidOut);

    // A report with nothing of 2 or more pushes an empty line: no plate shows.
    logger.LogText("");
    EXPECT_FLOAT_EQ(newest.Alpha(), 0.0f);
    // By the time a line's text is hard to read its plate is all but gone.
    while (logger.Lines()[1]->GetAlpha() > 0.3f) Frame();
    // The plate has to fade faster than its text: the text is at about 0.3 here. The loop above
    // ends only because lines fade frame by frame.
    EXPECT_LT(older.Alpha(), 0.1f);
}

// A damage report of an area, as the accounting sends it.
std::unique_ptr<damage::AreaDamage> Report(const char* name, std::int64_t structure,
                                           std::int64_t flood, std::int64_t killed) {
    // All reports share one id and one map point, (2, 1), which the bubble test relies on. The
    // signal carries a plain pointer, so a caller keeps the returned record alive while it fires.
    auto record = std::make_unique<damage::AreaDamage>(1, platform::Vector2{2.0f, 1.0f}, name);
    record->StructureDamage = structure;
    record->FloodDamage = flood;
    record->PopulationKilled = killed;
    return record;
}

TEST_F(EventLogTest, DamageReportsPushTheirLineAndReportsWithoutDamageDoNot) {
    logger.LogText("older");
    const auto cuba = Report("Cuba", 5000, 0, 12);
    const auto ones = Report("Haiti", 1, 1, 1);
    const auto none = Report("Jamaica", 0, 0, 0);
    const auto haiti = Report("Haiti", 4, 1047, 0);
    const std::string cubaLine =
        "Cuba <color=#F2B544>+5,000 Damage</color> <color=#F27B6B>+12 Deaths</color>";
    // A figure of 0 leaves out its whole part, so Cuba shows no flood and the Haiti report below
    // no deaths.
    bus.Fire(signals::AreaDamageSignal{cuba.get()});
    EXPECT_EQ(Texts()[0], cubaLine);
    bus.Fire(signals::AreaDamageSignal{haiti.get()});
    EXPECT_EQ(Texts()[0],
              "Haiti <color=#F2B544>+4 Damage</color> <color=#6FB8F2>+1,047 Flood</color>");
    // Damage, but none of at least 2: an empty line still pushes the others down.
    bus.Fire(signals::AreaDamageSignal{ones.get()});
    bus.Fire(signals::AreaDamageSignal{none.get()});
    bus.Fire(signals::AreaDamageSignal{nullptr});
    EXPECT_EQ(Texts()[0], "");
    // Cuba has been pushed down twice, by Haiti and by the empty line. Had the report without
    // damage or the null one pushed a line too, it would be lower.
    EXPECT_EQ(Texts()[2], cubaLine);
    EXPECT_EQ(Texts()[3], "older");
    // The empty line is at full opacity like any new one; it is the plate that stays hidden for
    // it.
    EXPECT_FLOAT_EQ(logger.Lines()[0]->GetAlpha(), 1.0f);
}

class ScoreBubbleTest : public ::testing::Test, protected testing::ScreenWorld {
  protected:
    // The pool is given the container before it has been stretched over the screen; that is done
    // in the body, ahead of the first spawn.
    ScoreBubbleTest()
        : container(root.Screen().Emplace<platform::ui::Widget>("ScoreBubbleContainer")),
          pool(prefabs, container, ui) {
        auto& t = container.Transform();
        t.anchorMin = {0.0f, 0.0f};
        t.anchorMax = {1.0f, 1.0f};
        t.sizeDelta = {0.0f, 0.0f};
    }
    // Must stay declared before pool, whose constructor is given it.
    platform::ui::Widget& container;
    scores::ScoreBubblePool pool;
};

TEST_F(ScoreBubbleTest, TheTextShowsEachFigureAboveOneInItsColour) {
    struct Case {
        scores::ScoreFigures figures;
        const char* text;
    };
    // Figures are in the order structure, flood, killed. Line breaks stand only between parts that
    // are shown, so a lone flood figure has none.
    const Case cases[] = {
        {{5000, 0, 12}, "<color=#F2B544>+5,000 Damage</color>\n<color=#F27B6B>+12 Deaths</color>"},
        {{1, 1, 1}, ""},
        {{0, 2, 0}, "<color=#6FB8F2>+2 Flood</color>"},
        {{1234567, 48000, 3},
         "<color=#F2B544>+1,234,567 Damage</color>\n<color=#6FB8F2>+48,000 Flood</color>\n"
         "<color=#F27B6B>+3 Deaths</color>"},
    };
    for (const auto& c : cases) {
        auto& bubble = pool.Spawn({0.0f, 0.0f}, c.figures);
        EXPECT_EQ(bubble.Text().Text(), c.text);
        EXPECT_EQ(bubble.Root().Name(), "ScoreBubble");
        // A bubble without text hides its plate, as an empty box would otherwise float over the
        // map. It still counts as active below.
        EXPECT_EQ(bubble.Root().Find("Plate")->ActiveSelf(), std::string(c.text) != "");
    }
    EXPECT_EQ(pool.ActiveCount(), 4u);
}

TEST_F(ScoreBubbleTest, ABubbleRisesOverItsMapPointFadesAndReturnsToThePool) {
    const Vec2 world{1.0f, -2.0f};
    auto base = [&] {
        return root.ScreenToCanvas(camera.WorldToScreen(world));
    };
    auto& bubble = pool.Spawn(world, {100, 0, 0});
    EXPECT_EQ(bubble.Root().Frame().origin, base());
    RunFor(1.0);
    // Half way through its 2 s the bubble has risen 10 of its 20 units and is still opaque; the
    // fade takes the second half.
    EXPECT_NEAR(bubble.Root().Frame().origin.y - base().y, 10.0f, 0.01f);
    EXPECT_FLOAT_EQ(bubble.Text().Alpha(), 1.0f);
    camera.SetPosition({4.0f, 4.0f});
    RunFor(0.5);
    // Only x is compared after the pan, since y also holds the rise.
    EXPECT_NEAR(bubble.Root().Frame().origin.x, base().x, 0.01f);
    EXPECT_NEAR(bubble.Text().Alpha(), 0.5f, 0.05f);
    EXPECT_NEAR(bubble.Root().Find("Plate")->Alpha(), bubble.Text().Alpha() * 0.82f, 0.01f);
    RunFor(0.6);
    // 2.1 s have passed, so the bubble is back in the pool. It is hidden and not destroyed, which
    // is why the reference can still be read.
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_FALSE(bubble.Root().ActiveSelf());
}

TEST_F(ScoreBubbleTest, AReusedBubbleStartsOpaqueAgain) {
    auto& first = pool.Spawn({0.0f, 0.0f}, {10, 0, 0});
    RunFor(2.2);
    ASSERT_EQ(pool.ActiveCount(), 0u);
    auto& again = pool.Spawn({3.0f, 0.0f}, {0, 0, 20});
    // The pool hands back the same object and doesn't grow. The opacity and text below must
    // therefore be set anew, or the bubble would start out faded with its old figures.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(pool.Size(), 1u);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(again.Text().Alpha(), 1.0f);
    EXPECT_EQ(again.Text().Text(), "<color=#F27B6B>+20 Deaths</color>");
}

TEST_F(ScoreBubbleTest, DamageReportsBecomeBubblesOverTheirArea) {
    scores::ScoreBubbleSpawner spawner(pool);
    damage::DamageManager damageManager(bus, spawner);
    // Comes before the reports are fired, so that the manager is ready for them.
    damageManager.Initialize();
    const auto cuba = Report("Cuba", 5000, 0, 12);
    const auto ones = Report("Haiti", 1, 1, 1);
    const auto none = Report("Jamaica", 0, 0, 0);
    bus.Fire(signals::AreaDamageSignal{cuba.get()});
    bus.Fire(signals::AreaDamageSignal{ones.get()});
    bus.Fire(signals::AreaDamageSignal{none.get()});
    ASSERT_EQ(pool.ActiveCount(), 2u);

    std::vector<std::string> texts;
    for (const auto& child : container.Children()) {
        // Bubbles back in the pool stay in the container as inactive children, so they are passed
        // over. The empty text expected below belongs to the report of ones.
        if (!child->ActiveSelf()) continue;
        texts.push_back(dynamic_cast<platform::ui::Label&>(*child->FindByName("Text")).Text());
        EXPECT_EQ(child->Frame().origin, root.ScreenToCanvas(camera.WorldToScreen({2.0f, 1.0f})));
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "<color=#F2B544>+5,000 Damage</color>\n<color=#F27B6B>+12 Deaths</color>", ""}));
}

TEST_F(ScoreBubbleTest, BubblesOfOneMomentTakeRoomsOfTheirOwnOffTheStormAndOnTheScreen) {
    // The storm over the areas, marked as its panel marks it.
    const Vec2 stormAt = root.ScreenToCanvas(camera.WorldToScreen({0.0f, 0.0f}));
    auto& storm = root.Screen().Emplace<platform::ui::Widget>("Storm");
    // The tag is what tells the pool to keep bubbles off this widget. It is laid out by
    // root.Update() before the first spawn, so its rectangle is up to date when places are chosen.
    storm.SetTag(scores::ScoreBubblePool::kKeepClearTag);
    storm.Transform().anchorMin = storm.Transform().anchorMax = {0.0f, 0.0f};
    storm.Transform().sizeDelta = {180.0f, 180.0f};
    storm.SetCanvasPosition(stormAt);
    root.Update();

    // Six reports at once from neighbouring areas under the storm, one of
    // them near the screen's edge.
    const Vec2 points[] = {{0.0f, 0.0f},  {0.1f, 0.05f}, {-0.1f, 0.0f},
                           {0.0f, -0.1f}, {0.2f, 0.1f},  {-8.8f, 4.9f}};
    std::vector<scores::ScoreBubble*> bubbles;
    // The addresses are kept across later spawns, so the pool must not move its bubbles when it
    // grows.
    for (const Vec2 p : points) bubbles.push_back(&pool.Spawn(p, {1200, 340, 7}));
    Frame();

    // Takes a copy of the rectangle and extends it upwards by the full rise, so the checks cover a
    // bubble's whole path and not just its start.
    const auto rising = [](platform::ui::Rect r) {
        r.height += 20.0f;
        return r;
    };
    const Vec2 canvas = root.CanvasSize();
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const platform::ui::Rect body = rising(bubbles[i]->Body().CanvasRect());
        EXPECT_EQ(
            body.Intersect(storm.CanvasRect()).width * body.Intersect(storm.CanvasRect()).height,
            0.0f)
            << i;
        EXPECT_TRUE(body.x >= 0.0f && body.y >= 0.0f && body.Max().x <= canvas.x &&
                    body.Max().y <= canvas.y)
            << i;
        // Comparing only with earlier bubbles checks each pair once, 15 pairs for six bubbles, and
        // never a bubble with itself.
        for (std::size_t j = 0; j < i; ++j) {
            const platform::ui::Rect overlap =
                body.Intersect(rising(bubbles[j]->Body().CanvasRect()));
            EXPECT_EQ(overlap.width * overlap.height, 0.0f) << i << " on " << j;
        }
    }
}

}  // namespace
}  // namespace galewright::ui
