/*
 * Runs the storm's steering tick by tick through the StormTest fixture, then picks spawn points
 * with a bare SpawnManager. Build must come first, since it creates the TurningManager and fires
 * GameReadySignal. Each Tick(left, right) then moves TurningDirection and spends or refills
 * TurnAmountRemaining. In the button test, pointer presses reach that same model through
 * TurningController, which also shows the budget as the fill of both buttons.
 */
#include <gtest/gtest.h>

#include "StormFixture.h"
#include "core/signals/HurricaneSignals.h"
#include "hurricane/TurningController.h"
#include "platform/PointerButton.h"
#include "testing/TestSupport.h"

#include <set>

namespace galewright::hurricane::testing {
namespace {

TEST_F(StormTest, HoldingLeftExhaustsTheBudgetAfter261TicksAndItRecoversIn47) {
    Build({}, 180.0f);
    for (int i = 0; i < 260; ++i) turning->Tick(true, false);
    // A left tick adds 0.48 degrees and costs 0.384 of the 100 budget. After 260 ticks the heading
    // is 180 + 124.8 = 304.8 and 0.16 is left, too little for another tick.
    EXPECT_NEAR(turning->TurningDirection, 180.0f + 260 * 0.48f, 1e-3f);
    EXPECT_GT(turning->TurnAmountRemaining, 0.0f);
    turning->Tick(true, false);  // the 261st: the budget runs out, no turn
    EXPECT_EQ(turning->TurnAmountRemaining, 0.0f);
    EXPECT_TRUE(turning->Recovering());
    EXPECT_NEAR(turning->TurningDirection, 180.0f + 260 * 0.48f, 1e-3f);

    // Held left through exhaustion: the budget stays empty and nothing turns.
    const float heading = turning->TurningDirection;
    // Holding left blocks the refill altogether, unlike holding right in the next test.
    for (int i = 0; i < 100; ++i) turning->Tick(true, false);
    EXPECT_EQ(turning->TurnAmountRemaining, 0.0f);
    EXPECT_EQ(turning->TurningDirection, heading);

    // 46 * 0.064 = 2.944 is still below 3, so recovery lasts one tick more; 47 * 0.064 = 3.008
    // ends it.
    for (int i = 0; i < 46; ++i) turning->Tick(false, false);
    EXPECT_TRUE(turning->Recovering());
    turning->Tick(false, false);  // 47 ticks at 2 per second pass the minimum of 3
    EXPECT_FALSE(turning->Recovering());
    EXPECT_NEAR(turning->TurnAmountRemaining, 47 * 0.064f, 1e-4f);
}

TEST_F(StormTest, HoldingRightThroughExhaustionTurnsInShortBursts) {
    Build({}, 180.0f);
    while (!turning->Recovering()) turning->Tick(false, true);
    int turningTicks = 0, bursts = 0;
    bool wasTurning = false;
    // A refill to 3.008 pays for 7 turns at 0.384 (2.688), so one cycle takes about 55 ticks and
    // 500 ticks hold about nine.
    for (int i = 0; i < 500; ++i) {
        const float before = turning->TurningDirection;
        turning->Tick(false, true);
        const bool turned = turning->TurningDirection != before;
        turningTicks += turned ? 1 : 0;
        // A burst is counted on its first turning tick only, when the tick before did not move the
        // heading.
        bursts += turned && !wasTurning ? 1 : 0;
        wasTurning = turned;
    }
    // Each burst: 47 ticks refilling past 3, then about 7 ticks of turning.
    EXPECT_GE(bursts, 8);
    EXPECT_LE(bursts, 10);
    EXPECT_LT(turningTicks, 100);
    // Recovery ends at 3.008 and turning starts to spend it at once, so the budget never climbs
    // much past 3.
    EXPECT_LE(turning->TurnAmountRemaining, 3.1f);
}

TEST_F(StormTest, HeadingIsSetToTheBoundWhenItLeavesZeroTo360) {
    struct Case {
        float start;
        bool left;
        float expected;
    };
    // The overshoot is dropped, not carried over: 359.9 + 0.48 = 360.38 gives 0, not 0.38, and 0.2
    // - 0.48 = -0.28 gives 360, not 359.72.
    const Case cases[] = {{359.9f, true, 0.0f},
                          {0.2f, false, 360.0f},
                          {100.0f, true, 100.48f},
                          {100.0f, false, 99.52f}};
    for (const Case& c : cases) {
        Build();
        turning->TurningDirection = c.start;
        turning->Tick(c.left, !c.left);
        EXPECT_NEAR(turning->TurningDirection, c.expected, 1e-4f) << c.start;
    }
}

TEST_F(StormTest, TurnSkillsApplyAtTheStartOfAGameButNotAfterARetry) {
    progression::CapacitySkill owned;
    owned.TurnSpeed = 5;
    owned.TurnRecoveryRate = 1.5f;
    Build(owned, 45.0f);
    // Bought values add to the base ones: 15 + 5 = 20 and 2 + 1.5 = 3.5. The skill leaves
    // depletion at 12.
    EXPECT_FLOAT_EQ(turning->TurnSpeed, 20.0f);
    EXPECT_FLOAT_EQ(turning->TurnRecoveryRate, 3.5f);
    EXPECT_FLOAT_EQ(turning->TurnDepletionRate, 12.0f);
    // Moves the heading off the spawn value, so that the check after the reset can tell whether it
    // was restored.
    turning->TurningDirection = 10.0f;
    bus.Fire(signals::GameResetSignal{});
    EXPECT_FLOAT_EQ(turning->TurnSpeed, 15.0f);
    EXPECT_FLOAT_EQ(turning->TurnRecoveryRate, 2.0f);
    EXPECT_FLOAT_EQ(turning->TurningDirection, 45.0f);  // back to the spawn heading
    EXPECT_FLOAT_EQ(turning->TurnAmountRemaining, 100.0f);
}

TEST_F(StormTest, TurnButtonsSteerAndShowTheBudget) {
    Build({}, 180.0f);
    platform::PointerButton left("TurnLeft"), right("TurnRight");
    TurningController steering(bus, *turning, left, right);
    int starts = 0, ends = 0;
    auto s = bus.Subscribe<signals::HurricaneTurnStartSignal>([&] { ++starts; });
    auto e = bus.Subscribe<signals::HurricaneTurnEndSignal>([&] { ++ends; });
    EXPECT_EQ(left.FillAmount(), 1.0f);

    left.PointerDown();
    for (int i = 0; i < 10; ++i) steering.Tick();
    // 180 + 10 * 0.48 = 184.8, the same step as when the model is ticked directly.
    EXPECT_NEAR(turning->TurningDirection, 184.8f, 1e-3f);
    EXPECT_NEAR(left.FillAmount(), (100.0f - 10 * 0.384f) / 100.0f, 1e-5f);
    EXPECT_EQ(right.FillAmount(), left.FillAmount());

    // Both held turn right; releasing either button releases both.
    right.PointerDown();
    // With both held, right wins: 184.8 - 0.48 = 184.32.
    steering.Tick();
    EXPECT_NEAR(turning->TurningDirection, 184.32f, 1e-3f);
    right.PointerUp();
    EXPECT_FALSE(steering.IsLeftTurnHeld());
    EXPECT_FALSE(steering.IsRightTurnHeld());
    // The left button never got a PointerUp, yet this tick must not turn.
    steering.Tick();
    EXPECT_NEAR(turning->TurningDirection, 184.32f, 1e-3f);
    // Each press fires a start, but the one release that lets go of both fires a single end.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 1);
}

TEST(SpawnManagerTest, EverySpawnPointCanBeChosenAndAHistoricalOneByName) {
    platform::Log log;
    log.SetEchoToStderr(false);
    TestQuestRules quest;
    std::set<std::string> chosen;
    // The seeds are fixed, so the outcome is the same on every run; among the 40, each of the
    // three points must come up at least once.
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        platform::Random random(seed);
        SpawnManager manager({SpawnPoint("A", {1, 1}, 180), SpawnPoint("B", {2, 2}, 170),
                              SpawnPoint("C", {3, 3}, 160)},
                             {}, quest, random, log);
        chosen.insert(manager.RandomSpawn()->Name());
        EXPECT_EQ(manager.HistoricalSpawn(), nullptr);
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"A", "B", "C"}));

    quest.historicalSpawn = true;
    quest.assetName = "Cat3Quest2";
    platform::Random random(1);
    SpawnManager manager({SpawnPoint("Only", {1, 1}, 180)},
                         {SpawnPointHistorical("Cat3Quest1", {5, 6}, 0),
                          SpawnPointHistorical("Cat3Quest2", {7, 8}, 270)},
                         quest, random, log);
    // A random spawn is still chosen beside the historical one; StartFor decides which of them the
    // quest uses.
    EXPECT_EQ(manager.RandomSpawn()->Name(), "Only");
    ASSERT_NE(manager.HistoricalSpawn(), nullptr);
    EXPECT_EQ(manager.StartFor(quest), manager.HistoricalSpawn());
    EXPECT_EQ(manager.HistoricalSpawn()->Position, (platform::Vector2{7, 8}));
    EXPECT_FLOAT_EQ(manager.HistoricalSpawn()->Angle, 270.0f);
}

TEST(SpawnManagerTest, AQuestWithoutItsHistoricalSpawnPointStartsAtTheRandomOne) {
    platform::Log log;
    log.SetEchoToStderr(false);
    ::galewright::testing::LogCapture capture(log);
    TestQuestRules quest;
    quest.historicalSpawn = true;
    quest.assetName = "Missing";
    platform::Random random(1);
    SpawnManager manager({SpawnPoint("Only", {1, 1}, 180)}, {}, quest, random, log);
    EXPECT_EQ(manager.HistoricalSpawn(), nullptr);
    // StartFor falls back to the random point, so a quest without its point still has a start, and
    // the log names the quest.
    EXPECT_EQ(manager.StartFor(quest), manager.RandomSpawn());
    EXPECT_TRUE(capture.Contains("quest \"Missing\" needs exactly one historical spawn point"));
}

}  // namespace
}  // namespace galewright::hurricane::testing
