// The golden replays of tests/golden/ (a quest completed, a storm that dies,
// ten minutes of free play) must play to the totals and storm they were
// recorded with. A change that alters how the game plays fails here; when it
// is meant, scripts/regen-goldens.sh (make regen-goldens) records them again.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessRun.h"
#include "core/PlayerGameData.h"
#include "testing/TestSupport.h"

namespace galewright::sim {
namespace {

std::filesystem::path GoldenFolder() {
    // The assets folder the tests see may be a link into the source tree.
    return std::filesystem::canonical(testing::AssetsFolder()).parent_path() / "tests" / "golden";
}

class GoldenReplayTest : public ::testing::TestWithParam<const char*> {
  protected:
    ~GoldenReplayTest() override { core::PlayerGameData::ResetForNewRun(); }
    testing::TempDir dir;
};

TEST_P(GoldenReplayTest, PlaysToItsRecordedEnd) {
    HeadlessOptions options;
    options.dataFolder = dir.Path();
    options.replayFile = GoldenFolder() / (std::string(GetParam()) + ".gwr");
    nlohmann::ordered_json out;
    try {
        out = RunHeadless(options);
    } catch (const ReplayRefused& e) {
        FAIL() << e.what()
               << "\nIf the game's data changed on purpose, record the golden replays again: "
                  "make regen-goldens";
    }
    const auto& replay = out["replay"];
    EXPECT_TRUE(replay["complete"].get<bool>());
    EXPECT_EQ(replay["matched"], true)
        << "the game now plays differently from its recording; if that is meant, record the "
           "golden replays again (make regen-goldens):\n"
        << replay.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplayTest,
                         ::testing::Values("quest-completed", "storm-dies", "free-play"));

}  // namespace
}  // namespace galewright::sim
