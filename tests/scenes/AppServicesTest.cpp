// Two games started on one data folder: the second one says another is
// running and saves nothing, so neither can save over the other's progress.
#include "scenes/AppServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "progression/Quest.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"

namespace galewright::scenes {
namespace {

class AppServicesTest : public ::testing::Test {
  protected:
    AppServicesTest() { log.SetEchoToStderr(false); }

    [[nodiscard]] std::unique_ptr<AppServices> Start() {
        return std::make_unique<AppServices>(
            testing::HeadlessPlatform(log, clock, device, dataDir.Path()));
    }
    static const progression::Quest& Quest(AppServices& app, int id) {
        const auto& quests = app.PlayerDataManager().RealisticQuests();
        return **std::find_if(quests.begin(), quests.end(),
                              [&](const auto& quest) { return quest->id == id; });
    }

    testing::TempDir dataDir;
    platform::Log log;
    platform::ManualClock clock;
    platform::NullDevice device;
};

TEST_F(AppServicesTest, ASecondGameOnTheSameFolderSavesNothingAndSaysWhy) {
    auto first = Start();
    auto second = Start();
    EXPECT_FALSE(first->AnotherGameRunning());
    EXPECT_TRUE(first->PlayerDataManager().Notices().empty());
    EXPECT_TRUE(second->AnotherGameRunning());
    ASSERT_EQ(second->PlayerDataManager().Notices().size(), 1u);
    EXPECT_NE(second->PlayerDataManager().Notices()[0].message.find("Another Galewright"),
              std::string::npos);

    // Both started with no quest done; each completes one.
    first->PlayerDataManager().CompleteQuest(Quest(*first, 1));
    second->PlayerDataManager().CompleteQuest(Quest(*second, 2));
    second.reset();
    first.reset();

    const auto next = Start();  // the folder is free again
    EXPECT_FALSE(next->AnotherGameRunning());
    EXPECT_TRUE(next->PlayerDataManager().QuestCompleted(1));
    EXPECT_FALSE(next->PlayerDataManager().QuestCompleted(2));
}

}  // namespace
}  // namespace galewright::scenes
