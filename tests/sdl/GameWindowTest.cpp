// The game window's loop driven offscreen, as the screenshot and the frame
// benchmark run it: what each frame draws and what the benchmark prints.
#include "view/GameWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/PlayerGameData.h"
#include "platform/Log.h"
#include "testing/TestSupport.h"

namespace galewright::view {
namespace {

class GameWindowTest : public ::testing::Test {
  protected:
    GameWindowTest() : capture(log) { core::PlayerGameData::ResetForNewRun(); }
    ~GameWindowTest() override { core::PlayerGameData::ResetForNewRun(); }

    [[nodiscard]] GameWindow Make(GameWindow::Options options) {
        options.seed = 1;
        return GameWindow(log, platform::Resources(testing::AssetsFolder()),
                          platform::DataFolder(dataDir.Path()), std::move(options), out);
    }

    testing::TempDir dataDir;
    platform::Log log;
    testing::LogCapture capture;
    std::ostringstream out;
};

TEST_F(GameWindowTest, AScreenshotIsTheLastOfItsFramesAndShowsTheGameOnlyWhenOneWasAskedFor) {
    for (const bool startGame : {false, true}) {
        core::PlayerGameData::ResetForNewRun();
        core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
        const auto file = dataDir.Path() / (startGame ? "game.png" : "menu.png");
        GameWindow::Options options;
        options.screenshot = file.string();
        options.screenshotFrames = 3;
        GameWindow window = Make(options);
        ASSERT_TRUE(window.Offscreen());
        EXPECT_EQ(window.Run(startGame), 0);
        EXPECT_EQ(window.Frames(), 3);
        EXPECT_EQ(window.DrewGame(), startGame);
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    EXPECT_TRUE(out.str().empty()) << out.str();
}

TEST_F(GameWindowTest, TheBenchmarkTimesThePlayedFramesButNotTheOneThatBuiltTheView) {
    core::PlayerGameData::GameScenario = core::GameScenario::RealisticFreeplay;
    GameWindow::Options options;
    options.benchFrames = 4;
    GameWindow window = Make(options);
    ASSERT_TRUE(window.Offscreen());
    EXPECT_EQ(window.Run(true), 0);
    EXPECT_EQ(window.Frames(), 4);
    EXPECT_TRUE(window.DrewGame());
    const std::string line = out.str();
    EXPECT_EQ(line.rfind("frames 3  median ", 0), 0u) << line;
    EXPECT_NE(line.find(" map layer redrawn "), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
}

}  // namespace
}  // namespace galewright::view
