/*
 * Checks how objects are made and reused and how per-frame routines begin and end. A pool hands
 * out objects it made earlier where it can and runs one callback on spawning and another on
 * despawning, while a factory makes a new object for each call. A routine runs once in each tick
 * until it returns false or its handle is reset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Factory.h"
#include "platform/Pool.h"
#include "platform/Routines.h"

namespace galewright::platform {
namespace {

struct Bubble {
    std::string text;
    // Spawning adds to this and nothing clears it, so a count of 2 proves that the object was used
    // before.
    int spawns = 0;
    bool resting = false;
};

TEST(PoolTest, ReusesDespawnedObjectsAndReinitialisesThem) {
    int made = 0;
    // The callbacks are, in order: make a new object, prepare one being spawned, and put one to
    // rest as it is despawned.
    Pool<Bubble, std::string> pool(
        [&] {
            ++made;
            return std::make_unique<Bubble>();
        },
        [](Bubble& b, std::string text) {
            b.text = std::move(text);
            b.resting = false;
            ++b.spawns;
        },
        [](Bubble& b) { b.resting = true; });

    Bubble& first = pool.Spawn("one");
    Bubble& second = pool.Spawn("two");
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(pool.Despawn(first));
    EXPECT_TRUE(first.resting);
    EXPECT_FALSE(pool.Despawn(first));  // twice: refused, nothing happens

    Bubble& third = pool.Spawn("three");
    EXPECT_EQ(&third, &first);  // reused, not made anew
    EXPECT_EQ(made, 2);
    EXPECT_EQ(third.text, "three");
    EXPECT_EQ(third.spawns, 2);
    EXPECT_EQ(pool.ActiveCount(), 2u);

    // Not made by the pool, so despawning it is refused and the active count stays at two.
    Bubble stranger;
    EXPECT_FALSE(pool.Despawn(stranger));
    int active = 0;
    pool.ForEachActive([&](Bubble&) { ++active; });
    EXPECT_EQ(active, 2);
    (void)second;
}

TEST(FactoryTest, MakesNewObjectsFromArguments) {
    Factory<Bubble, std::string> factory([](std::string text) {
        auto b = std::make_unique<Bubble>();
        b->text = std::move(text);
        return b;
    });
    auto a = factory.Create("a");
    auto b = factory.Create("b");
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(b->text, "b");
}

TEST(RoutineRunnerTest, RunsUntilDoneOrUntilItsHandleEnds) {
    RoutineRunner runner;
    float faded = 0.0f;
    int waits = 0;
    // Returning true asks for another frame. The sums run 0.1, 0.2, 0.3, and the third is the
    // first not below 0.25.
    auto fade = runner.Start([&](float dt) {
        faded += dt;
        return faded < 0.25f;
    });
    auto wait = runner.Start([&](float) {
        ++waits;
        return true;
    });
    for (int i = 0; i < 3; ++i) runner.Tick(0.1f);
    EXPECT_FLOAT_EQ(faded, 0.3f);  // stopped itself after the third frame
    EXPECT_EQ(runner.Count(), 1u);
    wait.Reset();  // its host went away
    runner.Tick(0.1f);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(runner.Count(), 0u);
}

TEST(RoutineRunnerTest, RoutineStartedDuringAFrameRunsFromTheNextFrame) {
    RoutineRunner runner;
    int inner = 0;
    // Declared outside the routine so that the inner handle is still held when the next tick
    // comes.
    Subscription innerHandle;
    auto outer = runner.Start([&](float) {
        innerHandle = runner.Start([&](float) {
            ++inner;
            return false;
        });
        return false;
    });
    runner.Tick(0.016f);
    EXPECT_EQ(inner, 0);
    runner.Tick(0.016f);
    EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace galewright::platform
