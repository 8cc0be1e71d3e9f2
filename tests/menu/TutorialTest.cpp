// The how-to-play panel on its real prefab, driven frame by frame on the
// manual clock as the menu drives it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/signals/SettingsSignals.h"
#include "menu/tutorial/TutorialButton.h"
#include "menu/tutorial/TutorialUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PrefabError.h"
#include "ui/UiFixture.h"

namespace galewright::menu::tutorial {
namespace {

using platform::ui::Vec2;
using platform::ui::Widget;

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Where a widget's pivot is on the canvas.
Vec2 CanvasPoint(const Widget& widget) {
    // The movement checks compare these canvas points, while the upgrade checks compare
    // anchoredPosition values directly.
    return widget.Frame().origin;
}

// The panel is bound to the world's own prefabs, screen and bus. Base classes are built before
// members and destroyed after them, so all three exist before the panel and outlive it.
class TutorialTest : public ::testing::Test, protected ui::testing::ScreenWorld {
  protected:
    TutorialTest() : panel(TutorialUI::Create(prefabs, root.Screen(), bus)) {}

    // Rendered frames of the given length, as the menu scene runs them.
    void Frames(int count, double seconds = platform::ManualClock::kFrameSeconds) {
        // The order matters: the clock moves first, so that DeltaTime() already holds this frame's
        // length when the panel is given it.
        for (int i = 0; i < count; ++i) {
            clock.Advance(seconds);
            root.Update();
            panel->Frame(clock.DeltaTime());
        }
    }
    void Show() {
        // The signal toggles, so firing it at a panel already shown would hide it. This assertion
        // only leaves Show() itself, not the calling test.
        ASSERT_FALSE(panel->IsShown());
        bus.Fire(signals::ToggleTutorialSignal{});
    }

    std::unique_ptr<TutorialUI> panel;
};

// Frame lengths whose float sums reach the whole seconds without falling a
// rounding step short (at 1/30 s the budget lands a hair above zero after
// 300 frames and the switch comes one frame later).
struct FrameLength {
    // The two numbers must multiply to ten seconds: 0.5 x 20 and 0.016 x 625. The count must also
    // divide by five, because the bar test takes a fifth of it as its two seconds.
    double seconds;
    int framesPerTenSeconds;
    const char* name;
};

class TutorialTimingTest : public TutorialTest,
                           public ::testing::WithParamInterface<FrameLength> {};

INSTANTIATE_TEST_SUITE_P(FrameLengths, TutorialTimingTest,
                         ::testing::Values(FrameLength{0.5, 20, "HalfSecondFrames"},
                                           FrameLength{0.016, 625, "SixteenMillisecondFrames"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(TutorialTimingTest, SteeringSwitchesSidesAfterExactlyTenSeconds) {
    const auto [seconds, framesPerTen, name] = GetParam();
    const auto dt = static_cast<float>(seconds);
    MovementController& movement = panel->Movement();
    // However the prefab leaves the finger, the set-up puts it on the left button.
    movement.Finger.Transform().anchoredPosition = {0.0f, 0.0f};
    Show();
    // The second round proves that the switch itself resets the state, and not only the set-up on
    // the first shown frame.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const bool left = round == 0;
        // Stops one frame short of the switch: with half-second frames, 19 frames make 9.5
        // seconds.
        Frames(framesPerTen - 1, seconds);
        EXPECT_EQ(movement.TurnLeft(), left);
        EXPECT_EQ(movement.TurnRight(), !left);
        EXPECT_LT(Distance(CanvasPoint(movement.Finger),
                           CanvasPoint(left ? movement.LeftTurn : movement.RightTurn)),
                  0.01f);
        // The ring drains over the ten seconds; the band leans to the side shown.
        const float fill = 1.0f - 0.1f * dt * static_cast<float>(framesPerTen - 2);
        // The fill trails the budget by one frame, hence the "- 2" above: after 19 half-second
        // frames the ring shows 1 - 0.1 x 0.5 x 18 = 0.1, although 0.05 is left.
        EXPECT_NEAR(movement.LeftTurn.FillAmount(), fill, 1e-4f);
        EXPECT_NEAR(movement.RightTurn.FillAmount(), fill, 1e-4f);
        // Two degrees a second: 19 half-second frames give 19 degrees. The second round expects
        // -19, so the lean is counted afresh from the switch and does not carry on from the first
        // side.
        const float lean = 2.0f * dt * static_cast<float>(framesPerTen - 1);
        EXPECT_NEAR(movement.Band.Transform().rotation, left ? lean : -lean, 1e-2f);

        Frames(1, seconds);
        EXPECT_EQ(movement.TurnLeft(), !left);
        EXPECT_EQ(movement.TurnRight(), left);
        // The budget is refilled in the same frame that uses it up, so the next side gets its full
        // ten seconds as well.
        EXPECT_FLOAT_EQ(movement.Turning(), 1.0f);
        EXPECT_FLOAT_EQ(movement.BandAngle(), 90.0f);
        EXPECT_LT(Distance(CanvasPoint(movement.Finger),
                           CanvasPoint(left ? movement.RightTurn : movement.LeftTurn)),
                  0.01f);
    }
}

TEST_P(TutorialTimingTest, BothBarsEmptyTheMomentThePreparedBarIsFullEveryTwoSeconds) {
    const auto [seconds, framesPerTen, name] = GetParam();
    const int framesPerTwo = framesPerTen / 5;
    const auto dt = static_cast<float>(seconds);
    PrepareEvacuateTutorial& bars = panel->PrepareEvacuate();
    Show();
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        // With half-second frames this is three of the four frames, so the prepared bar stands at
        // 0.75 and the evacuated bar, at half its pace, at 0.375.
        Frames(framesPerTwo - 1, seconds);
        EXPECT_LT(bars.Prepared.FillAmount(), 1.0f);
        EXPECT_NEAR(bars.Prepared.FillAmount(), 1.0f - 0.5f * dt, 1e-4f);
        EXPECT_NEAR(bars.Evacuated.FillAmount(), bars.Prepared.FillAmount() / 2.0f, 1e-4f);
        Frames(1, seconds);
        // Exactly zero: nothing is carried into the next cycle, and a completely full bar is never
        // seen after a frame.
        EXPECT_EQ(bars.Prepared.FillAmount(), 0.0f);
        EXPECT_EQ(bars.Evacuated.FillAmount(), 0.0f);
    }
}

TEST_F(TutorialTest, TheUpgradeFingerEasesInMovesOnWithinAFractionAndLoops) {
    UpgradeTutorial& upgrade = panel->Upgrade();
    // Listed in the order of currentPointIndex, which is used below as the index into this list.
    const std::vector<Vec2> targets = {
        upgrade.UpgradeButtonPoint.Transform().anchoredPosition,
        upgrade.SelectUpgradePoint.Transform().anchoredPosition,
        upgrade.PurchaseUpgradeButtonPoint.Transform().anchoredPosition};
    // A reference, so it follows the widget as it moves; the position before a frame has to be
    // copied out of it.
    const Vec2& finger = upgrade.Finger.Transform().anchoredPosition;
    const float dt = static_cast<float>(platform::ManualClock::kFrameSeconds);
    // However the prefab leaves the pictures, the loop starts on the game screen.
    upgrade.ScenarioScreen.SetActive(false);
    upgrade.UpgradeScreen.SetActive(true);
    Show();
    // The first shown frame runs the set-up, which puts back the pictures swapped above and
    // selects the first point.
    Frames(1);
    ASSERT_EQ(upgrade.currentPointIndex, 0);
    EXPECT_TRUE(upgrade.ScenarioScreen.ActiveSelf());
    EXPECT_FALSE(upgrade.UpgradeScreen.ActiveSelf());

    for (const int next : {1, 2, 0}) {
        SCOPED_TRACE(next);
        const int previous = upgrade.currentPointIndex;
        const Vec2 target = targets[static_cast<std::size_t>(previous)];
        ASSERT_EQ(upgrade.currentPoint, target);
        // Infinity lets the first step pass the comparison, since there is no earlier step to
        // measure it by.
        float lastStep = INFINITY;
        int frames = 0;
        // The limit ends the loop if the finger never arrives. At 1/30 s a frame, a finger 100
        // units away needs about 225 frames to come within 0.05.
        for (; upgrade.currentPointIndex == previous && frames < 2000; ++frames) {
            const Vec2 before = finger;
            const float remaining = Distance(before, target);
            Frames(1);
            // The frame that moves on is left out of the step checks below, because the target has
            // changed by then.
            if (upgrade.currentPointIndex != previous) {
                // It moves on only once the finger was that close before the frame.
                EXPECT_LT(remaining, 0.05f);
                break;
            }
            // The other half of the threshold: a frame that starts within 0.05 must move on, so
            // one that did not must have started at least that far away.
            ASSERT_GE(remaining, 0.05f);
            // A fixed share of what is left each frame: ever smaller steps.
            EXPECT_NEAR(Distance(finger, target), remaining * (1.0f - dt), 1e-3f);
            const float step = Distance(finger, before);
            EXPECT_LT(step, lastStep);
            lastStep = step;
        }
        ASSERT_EQ(upgrade.currentPointIndex, next) << "after " << frames << " frames";
        EXPECT_EQ(upgrade.currentPoint, targets[static_cast<std::size_t>(next)]);
        // The game screen leads to the skill tree; the tree shows the rest.
        EXPECT_EQ(upgrade.ScenarioScreen.ActiveSelf(), next == 0);
        EXPECT_EQ(upgrade.UpgradeScreen.ActiveSelf(), next != 0);
    }
}

TEST_F(TutorialTest, ALongFrameCarriesTheUpgradeFingerOntoItsTargetAndNoFurther) {
    UpgradeTutorial& upgrade = panel->Upgrade();
    Show();
    // A three-second frame would ask for three times the remaining way, so the share has to be
    // capped at the whole of it.
    Frames(1, 3.0);
    EXPECT_EQ(upgrade.Finger.Transform().anchoredPosition,
              upgrade.UpgradeButtonPoint.Transform().anchoredPosition);
    // Arrival is judged by the distance before the move, so the landing frame keeps its index and
    // the next one, starting at distance zero, moves on.
    EXPECT_EQ(upgrade.currentPointIndex, 0);
    Frames(1);
    EXPECT_EQ(upgrade.currentPointIndex, 1);
}

TEST_F(TutorialTest, TheUpgradeTargetsAreReadOnceOnTheFirstShownFrame) {
    UpgradeTutorial& upgrade = panel->Upgrade();
    // A reference into the widget, so assigning to it moves the point; the const copies keep the
    // values of their moment.
    Vec2& select = upgrade.SelectUpgradePoint.Transform().anchoredPosition;
    const Vec2 authored = select;
    // Moved while the panel is still hidden: the set-up has not run yet.
    Frames(3);
    select = authored + Vec2{10.0f, -10.0f};
    Show();
    Frames(1);
    const Vec2 read = select;
    // Put back after the set-up has read it. If the targets were read again later, currentPoint
    // would show this authored position and not the moved one.
    select = authored;
    // The long frame lands the finger on the first point, and the short one after it selects the
    // second.
    Frames(1, 3.0);
    Frames(1);
    ASSERT_EQ(upgrade.currentPointIndex, 1);
    EXPECT_EQ(upgrade.currentPoint, read);
}

TEST_F(TutorialTest, TheToggleSignalTheTutorialButtonAndTheCloseButtonShowAndHideThePanel) {
    EXPECT_FALSE(panel->IsShown()) << "the menu makes it hidden";
    auto& menuButton = root.Screen().Emplace<platform::ui::Button>("TutorialButton");
    // The button is given only the bus, so its click can reach the panel only as a signal.
    TutorialButton tutorialButton(menuButton);
    tutorialButton.Init(bus);

    menuButton.Click();
    EXPECT_TRUE(panel->IsShown());
    panel->CloseButton.Click();
    EXPECT_FALSE(panel->IsShown());
    // After a close by the button the next toggle must show the panel, so both ways of hiding have
    // to leave the same state behind.
    bus.Fire(signals::ToggleTutorialSignal{});
    EXPECT_TRUE(panel->IsShown());
    bus.Fire(signals::ToggleTutorialSignal{});
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(TutorialTest, NothingMovesWhileHiddenAndThePicturesGoOnWhereTheyStopped) {
    MovementController& movement = panel->Movement();
    PrepareEvacuateTutorial& bars = panel->PrepareEvacuate();
    UpgradeTutorial& upgrade = panel->Upgrade();
    const float dt = static_cast<float>(platform::ManualClock::kFrameSeconds);
    // Hidden from the start: not even the set-up runs.
    Frames(90);
    EXPECT_FLOAT_EQ(movement.Turning(), 1.0f);
    EXPECT_EQ(bars.Prepared.FillAmount(), 0.0f);

    Show();
    Frames(1);
    // The first shown frame does the set-up and also counts as time: a tenth of its length is
    // already gone from the budget.
    EXPECT_FLOAT_EQ(movement.Turning(), 1.0f - 0.1f * dt);
    // With the frame above this makes 41 shown frames, about 1.37 seconds. The prepared bar is
    // then near 0.68, so a reset while hidden would show.
    Frames(40);
    panel->CloseButton.Click();
    struct State {
        float turning, bandAngle, bandRotation, fill, prepared, evacuated;
        Vec2 finger, upgradeFinger;
        int index;
    };
    // Reads the live widgets at each call, so the snapshots before and after can be compared field
    // by field.
    const auto state = [&] {
        return State{movement.Turning(),
                     movement.BandAngle(),
                     movement.Band.Transform().rotation,
                     movement.LeftTurn.FillAmount(),
                     bars.Prepared.FillAmount(),
                     bars.Evacuated.FillAmount(),
                     CanvasPoint(movement.Finger),
                     upgrade.Finger.Transform().anchoredPosition,
                     upgrade.currentPointIndex};
    };
    const State stopped = state();
    // Ten seconds at 1/30 s a frame, a whole steering turn: if the hidden panel still counted
    // time, the values would differ clearly.
    Frames(300);
    const State hidden = state();
    // Compared exactly, because a hidden frame must not touch the values at all.
    EXPECT_EQ(hidden.turning, stopped.turning);
    EXPECT_EQ(hidden.bandAngle, stopped.bandAngle);
    EXPECT_EQ(hidden.bandRotation, stopped.bandRotation);
    EXPECT_EQ(hidden.fill, stopped.fill);
    EXPECT_EQ(hidden.prepared, stopped.prepared);
    EXPECT_EQ(hidden.evacuated, stopped.evacuated);
    EXPECT_EQ(hidden.upgradeFinger, stopped.upgradeFinger);

    // Shown again: one frame further on, the set-up is not run a second time.
    bus.Fire(signals::ToggleTutorialSignal{});
    Frames(1);
    const State resumed = state();
    EXPECT_FLOAT_EQ(resumed.turning, stopped.turning - 0.1f * dt);
    EXPECT_FLOAT_EQ(resumed.prepared, stopped.prepared + 0.5f * dt);
    EXPECT_EQ(resumed.index, stopped.index);
    EXPECT_NE(resumed.upgradeFinger, stopped.upgradeFinger);
    // The steering finger stays on its button, since about 1.4 seconds is far from the ten-second
    // switch.
    EXPECT_LT(Distance(resumed.finger, stopped.finger), 0.01f);
}

TEST_F(TutorialTest, APrefabWithoutTheBandNamesTheMissingWidget) {
    std::string text = resources.RequireText(TutorialUI::kPrefab);
    const std::string band = R"("name": "Band")";
    const auto at = text.find(band);
    // The search depends on the exact spelling and spacing in the prefab text; if that changes,
    // the test stops here and does not go on with an unaltered prefab.
    ASSERT_NE(at, std::string::npos);
    // Only the name changes, so the text still loads as a prefab and the failure comes from
    // binding the panel.
    text.replace(at, band.size(), R"("name": "Heading2")");
    try {
        TutorialUI broken(
            platform::ui::PrefabLoader::InstantiateText(TutorialUI::kPrefab, text, root.Screen()));
        FAIL() << "bound a panel without its band";
    } catch (const platform::ui::PrefabError& e) {
        // The quotes are part of the search, so a longer name that merely contains the word does
        // not satisfy it.
        EXPECT_NE(std::string(e.what()).find("\"Band\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace galewright::menu::tutorial
