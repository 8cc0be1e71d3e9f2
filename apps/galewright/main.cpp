// galewright: the game window.
#include <SDL.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Consts.h"
#include "core/PlayerGameData.h"
#include "platform/CommandLine.h"
#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/sdl/SdlApp.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "replay/DataVersion.h"
#include "replay/ReplayReader.h"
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

// A window size written WIDTHxHEIGHT ("720x1280"), each side 64 to 8192 pixels.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto side = [](std::string_view digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > 4) return std::nullopt;
        int value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < 64 || value > 8192) return std::nullopt;
        return value;
    };
    const auto width = side(text.substr(0, x));
    const auto height = side(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

// The recording in the file, if this game can show it.
gw::platform::Result<gw::replay::Replay> ReadRecording(const std::string& file) {
    auto read = gw::replay::ReplayReader::ReadFile(file);
    if (!read) return gw::platform::Fail(read.Error());
    const auto current = gw::replay::DataVersion::Of(gw::platform::Resources::Locate());
    if (auto playable = gw::replay::ReplayReader::PlayableScenario(read.Value().header, current);
        !playable) {
        return gw::platform::Fail(file + ": " + playable.Error());
    }
    return read;
}

// The recorded game's scenario and quest, as the menu would choose them.
gw::platform::Result<bool> ChooseRecordedGame(const gw::replay::ReplayHeader& header,
                                              gw::progression::QuestLibrary& library) {
    using gw::core::PlayerGameData;
    PlayerGameData::GameScenario = *gw::core::ParseGameScenario(header.scenario);
    PlayerGameData::CurrentQuest.reset();
    if (!header.quest) return true;
    auto found = gw::scenes::GameStartOptions::FindQuest(library, PlayerGameData::GameScenario,
                                                         *header.quest);
    if (!found) return gw::platform::Fail(found.Error());
    PlayerGameData::CurrentQuest = std::move(found).Value();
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
            {"window-size", CommandLine::Kind::Text, "WxH",
             "open the window (or draw the screenshot) at this size in pixels, such as "
             "1024x768 or 720x1280"},
            {"zoom", CommandLine::Kind::Number, "SIZE",
             "the camera's view size when the game opens, 1 (close) to 15 (wide)",
             static_cast<double>(gw::core::Consts::minZoom),
             static_cast<double>(gw::core::Consts::maxZoom)},
            {"bench-frames", CommandLine::Kind::Count, "N",
             "play N frames offscreen following the storm (at --zoom), print frame times "
             "and peak memory, and quit"},
            {"replay", CommandLine::Kind::Text, "FILE",
             "show the recorded game in FILE (Space pauses, F plays 2, 4, 8 or 16 times faster, "
             "+ and - step the speed)"},
            {"threaded-workers", CommandLine::Kind::Flag, "",
             "run the background workers on threads of their own: a game so played does not "
             "replay exactly"},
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
    if (cli.Has("window-size")) {
        options.windowSize = ParseWindowSize(cli.Text("window-size"));
        if (!options.windowSize) {
            std::cerr << cli.Needs("window-size", "a size such as 1280x720, 64 to 8192 a side")
                      << '\n';
            return 2;
        }
    }
    if (cli.Has("zoom")) options.zoom = static_cast<float>(cli.Number("zoom", 0.0));
    options.seed = start.seed;
    options.threadedWorkers = cli.Has("threaded-workers");
    std::optional<gw::replay::Replay> recording;
    if (cli.Has("replay")) {
        for (const char* other : {"scenario", "quest", "seed", "bench-frames"}) {
            if (cli.Has(other)) {
                std::cerr << cli.Conflict("replay", other) << '\n';
                return 2;
            }
        }
        auto file = ReadRecording(cli.Text("replay"));
        if (!file) {
            std::cerr << cli.Program() << ": " << file.Error() << '\n';
            return 1;
        }
        recording = std::move(file).Value();
        options.replay = &*recording;
    }
    const bool offscreen = options.benchFrames || !options.screenshot.empty();

#if defined(__EMSCRIPTEN__)
    // The browser's frame loop outlives this function: what the window
    // refers to lives as long as the page.
    static gw::platform::Log log;
#else
    gw::platform::Log log;
#endif
    try {
        // On the heap, where the browser's frame loop can still reach it.
        auto owned = std::make_unique<gw::view::GameWindow>(
            log, gw::platform::Resources::Locate(), gw::platform::DataFolder::FromEnvironment(),
            options, std::cout);
        auto& window = *owned;
#if defined(__EMSCRIPTEN__)
        // The page's frames go on calling the window after main returns.
        (void)owned.release();
#endif
        // The quest comes from the run's own library, so that every part of
        // the game shares one instance of it.
        const auto chosen = recording ? ChooseRecordedGame(recording->header, window.App().Quests())
                                      : ChooseGame(cli, start, window.App().Quests());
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
