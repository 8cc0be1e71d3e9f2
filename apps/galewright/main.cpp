// galewright: the game window.
#include <SDL.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Consts.h"
#include "core/PlayerGameData.h"
#include "platform/CommandLine.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/sdl/SdlApp.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "scenes/GameStartOptions.h"
#include "view/GameWindow.h"

namespace gw = galewright;
using gw::platform::CommandLine;

namespace {

// Picks the game the command line asks for: a scenario (and quest), or, with
// neither, none (the menu opens); the frame benchmark plays the first quest. Tells whether a
// game was chosen; a failure is the command line's error when the choice is wrong.
gw::platform::Result<bool> ChooseGame(const CommandLine& cli,
                                      const gw::scenes::GameStartOptions& start,
                                      gw::progression::QuestLibrary& library) {
    using gw::core::PlayerGameData;
    // The frame benchmark measures a game, so it starts one without asking.
    if (!start.scenario && !start.quest && !cli.Has("bench-frames")) return false;
    const auto scenario = start.scenario.value_or(gw::core::GameScenario::Realistic);
    PlayerGameData::GameScenario = scenario;
    PlayerGameData::CurrentQuest.reset();
    if (PlayerGameData::CurrentGameScenarioIsFreePlay() && !start.quest) return true;
    std::string error;
    std::shared_ptr<gw::progression::Quest> quest;
    try {
        auto found =
            gw::scenes::GameStartOptions::FindQuest(library, scenario, start.quest.value_or(1));
        if (found) {
            quest = std::move(found).Value();
        } else {
            error = found.Error();
        }
    } catch (const gw::platform::DataLoadError& e) {
        return gw::platform::Fail(cli.Program() + ": " + e.what());
    }
    if (quest) {
        PlayerGameData::CurrentQuest = quest;
        return true;
    }
    if (start.quest) return gw::platform::Fail(cli.Program() + ": " + error);
    // A quest scenario without quest files plays its first quest's stand-in,
    // a free game (the scene settles it).
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cli(
        "galewright",
        "Galewright: steer a tropical cyclone across the real world. With --scenario (or "
        "--quest) a game starts at once instead of the menu; a quest scenario plays its first "
        "quest unless --quest names another.",
        gw::scenes::GameStartOptions::With({
            {"screenshot", CommandLine::Kind::Text, "FILE",
             "save the last frame as a PNG file and quit"},
            {"frames", CommandLine::Kind::Count, "N",
             "frames to run before the screenshot (default 60)"},
            {"zoom", CommandLine::Kind::Number, "SIZE",
             "the camera's view size when the game opens, 1 (close) to 15 (wide)",
             static_cast<double>(gw::core::Consts::minZoom),
             static_cast<double>(gw::core::Consts::maxZoom)},
            {"bench-frames", CommandLine::Kind::Count, "N",
             "play N frames offscreen following the storm (at --zoom), print frame times "
             "and peak memory, and quit"},
        }));
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (auto parsed = cli.Parse(args); !parsed) {
        std::cerr << parsed.Error() << '\n';
        return 2;
    }
    if (cli.Has("help")) {
        std::cout << cli.HelpText();
        return 0;
    }
    const auto read = gw::scenes::GameStartOptions::Read(cli);
    if (!read) {
        std::cerr << read.Error() << '\n';
        return 2;
    }
    const gw::scenes::GameStartOptions& start = read.Value();
    gw::view::GameWindow::Options options;
    options.screenshot = cli.Text("screenshot");
    options.screenshotFrames = cli.Count("frames", 60);
    if (cli.Has("bench-frames")) options.benchFrames = cli.Count("bench-frames", 0);
    if (options.benchFrames && !options.screenshot.empty()) {
        std::cerr << cli.Conflict("bench-frames", "screenshot") << '\n';
        return 2;
    }
    if (options.benchFrames && *options.benchFrames < 1) {
        std::cerr << cli.Needs("bench-frames", "at least 1 frame") << '\n';
        return 2;
    }
    if (cli.Has("zoom")) options.zoom = static_cast<float>(cli.Number("zoom", 0.0));
    options.seed = start.seed;
    const bool offscreen = options.benchFrames || !options.screenshot.empty();

    gw::platform::Log log;
    try {
        gw::view::GameWindow window(log, gw::platform::Resources::Locate(),
                                    gw::platform::DataFolder::FromEnvironment(), options,
                                    std::cout);
        // The quest comes from the run's own library, so that every part of
        // the game shares one instance of it.
        const auto chosen = ChooseGame(cli, start, window.App().Quests());
        if (!chosen) {
            std::cerr << chosen.Error() << '\n';
            return 2;
        }
        const bool startGame = chosen.Value();
        return window.Run(startGame);
    } catch (const gw::platform::sdl::NoDisplayError& e) {
        // Said once, on the terminal that started the game: there is no
        // screen to put a message box on.
        const std::string line =
            std::string(e.what()) +
            "; --screenshot FILE and --bench-frames N draw offscreen without one";
        log.SetEchoToStderr(false);
        log.Error(line);
        std::cerr << cli.Program() << ": " << line << '\n';
        return 1;
    } catch (const std::exception& e) {
        log.Error(e.what());
        // A player who started the game from a menu sees no terminal.
        if (!offscreen) {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Galewright cannot start", e.what(),
                                     nullptr);
        }
        return 1;
    }
}
