// The storm on screen: its object follows the model, keeps a trail and a path
// line, and its sprite cycles through the frames on the engine clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hurricane/HurricaneAni.h"
#include "hurricane/IPathLineSource.h"
#include "hurricane/StormFixture.h"

namespace galewright::hurricane::testing {
namespace {

using platform::Vector2;

// A path source whose list the test swaps between frames. The pointer is null until a test sets
// it, which stands for having no path.
class FixedPath final : public IPathLineSource {
  public:
    [[nodiscard]] std::shared_ptr<const std::vector<Vector2>> PathLine() const override {
        return points;
    }
    std::shared_ptr<const std::vector<Vector2>> points;
};

TEST_F(StormTest, ObjectStandsOnTheStormAndScalesToItsRadius) {
    Build();
    storm->strength = 5.0f;
    // Strength reaches the radius on a tick, and the radius reaches the object on a frame, so the
    // two calls must come in this order.
    Ticks(1);  // radius follows strength once ticking: 5 x 0.5
    controller->Frame();
    EXPECT_FLOAT_EQ(storm->radius, 2.5f);
    EXPECT_FLOAT_EQ(controller->Scale().x, 2.5f);
    EXPECT_FLOAT_EQ(controller->Scale().y, 2.5f);
    EXPECT_EQ(controller->Position(), storm->position.Load());
}

TEST_F(StormTest, TrailStaysOffUntilTheGameIsReady) {
    Build();
    // A second controller on the same storm, given nothing beyond Init, so it has not been told
    // that the game is ready.
    HurricaneController fresh(contacts);
    fresh.Init(bus, *storm);
    fresh.Frame();
    EXPECT_FALSE(fresh.TrailEnabled());
    EXPECT_TRUE(fresh.Trail().empty());
}

TEST_F(StormTest, RetryClearsTheOldTrackOnTheFirstFrameAndStartsAtTheSpawnPoint) {
    Build();
    for (int i = 0; i < 200; ++i) {
        Ticks(1);
        controller->Frame();
    }
    ASSERT_GT(controller->Trail().size(), 3u);
    ASSERT_NE(controller->Trail().back(), (Vector2{0.0f, 0.0f}));

    bus.Fire(signals::GameResetSignal{});
    // The signal only raises the flag; the old points stay until the next frame clears them and
    // lays the first new one.
    EXPECT_TRUE(controller->ResetTrail);
    controller->Frame();
    EXPECT_FALSE(controller->ResetTrail);
    ASSERT_EQ(controller->Trail().size(), 1u);
    EXPECT_EQ(controller->Trail().front(), (Vector2{0.0f, 0.0f}));  // the spawn point

    Ticks(60);
    controller->Frame();
    // Points are laid by frames, not ticks: sixty ticks followed by one frame add a single point.
    EXPECT_EQ(controller->Trail().size(), 2u);
    EXPECT_EQ(controller->Trail().front(), (Vector2{0.0f, 0.0f}));
}

TEST_F(StormTest, FewerPredictedPointsThanTheLineKeepTheRestWhereTheyWere) {
    Build();
    FixedPath path;
    // The controller is handed a bare pointer, so the path has to be alive whenever a frame runs.
    controller->SetPathWorker(&path);

    std::vector<Vector2> full;
    full.reserve(15);
    for (int i = 0; i < 15; ++i) full.push_back({static_cast<float>(i), 1.0f});
    path.points = std::make_shared<const std::vector<Vector2>>(full);
    controller->Frame();
    EXPECT_EQ(controller->PathLinePointsSet(), 15u);

    path.points = std::make_shared<const std::vector<Vector2>>(
        std::vector<Vector2>{{-1.0f, -1.0f}, {-2.0f, -2.0f}, {-3.0f, -3.0f}});
    controller->Frame();
    // A reference to the controller's own line, so the later checks through it see each update.
    const auto& line = controller->PathLinePoints();
    EXPECT_EQ(line[0], (Vector2{-1.0f, -1.0f}));
    EXPECT_EQ(line[2], (Vector2{-3.0f, -3.0f}));
    for (std::size_t i = 3; i < line.size(); ++i) {
        EXPECT_EQ(line[i], full[i]) << "point " << i;
    }
    EXPECT_EQ(controller->PathLinePointsSet(), 15u);

    // A longer list fills the line and the excess is ignored; none at all changes nothing.
    std::vector<Vector2> longer(20, Vector2{9.0f, 9.0f});
    controller->ApplyPathLine(longer);
    EXPECT_EQ(line[14], (Vector2{9.0f, 9.0f}));
    // Cleared before the frame, which would otherwise write the three-point list over the values
    // just applied.
    path.points = nullptr;
    controller->Frame();
    EXPECT_EQ(line[0], (Vector2{9.0f, 9.0f}));
}

TEST(HurricaneAniTest, SwapsFramesOnlyAfterTheIntervalOfEngineTime) {
    platform::ManualClock clock;
    // Starting away from zero shows that the first interval is counted from the clock's time at
    // construction.
    clock.Advance(1.0);
    HurricaneAni ani(clock, 3);
    EXPECT_DOUBLE_EQ(ani.frameSwapStartTime, 1.0);

    // Less than the interval: no swap yet.
    clock.Advance(0.05);
    ani.Frame();
    EXPECT_EQ(ani.frameIndex, 0);

    struct Step {
        double advance;
        int shown;
        int next;
    };
    // The index names the frame to show next, so it runs one ahead of the shown one and wraps from
    // 2 to 0. Time counts from the last swap: 0.03 is too short, but the following 0.04 makes 0.07
    // and swaps.
    const Step steps[] = {
        {0.011, 0, 1}, {0.07, 1, 2}, {0.03, 1, 2}, {0.04, 2, 0}, {0.07, 0, 1},
    };
    for (const auto& step : steps) {
        clock.Advance(step.advance);
        ani.Frame();
        EXPECT_EQ(ani.ShownFrame(), step.shown);
        EXPECT_EQ(ani.frameIndex, step.next);
    }
}

}  // namespace
}  // namespace galewright::hurricane::testing
