// A game controller in the window: plugged in during a game it steers at
// once (the shoulder buttons and the left stick hold the same turn buttons as
// the on-screen ones, so the recording has the same inputs), Start pauses, Y
// fast-forwards, and unplugging it lets go of the turn it held. The pad is
// SDL's own virtual controller, so its events come through SDL's event queue
// and the game's input layer exactly as a real pad's do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/PlayerGameData.h"
#include "platform/LocalGamesService.h"
#include "platform/Preferences.h"
#include "replay/ReplayReader.h"
#include "testing/TestSupport.h"
#include "view/GameWindow.h"

namespace galewright::view {
namespace {

// The virtual pad and the handle the test presses its buttons through.
struct VirtualPad {
    int index = -1;
    SDL_Joystick* joystick = nullptr;

    void Plug() {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void Button(SDL_GameControllerButton button, bool down) const {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void StickX(Sint16 value) const {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, value);
    }
    void Unplug() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(index);
    }
};

// The player: plugs the pad in a moment into the game, holds the left
// shoulder for two seconds, fast-forwards, pauses and plays on, then leans
// the stick right and pulls the cable while it still leans.
void Play(VirtualPad& pad, std::int64_t frame) {
    switch (frame) {
        case 5:
            pad.Plug();
            break;
        case 10:
            pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
            break;
        case 70:
            pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
            break;
        case 80:
            pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
            break;
        case 81:
            pad.Button(SDL_CONTROLLER_BUTTON_Y, false);
            break;
        case 120:
        case 150:
            pad.Button(SDL_CONTROLLER_BUTTON_START, true);
            break;
        case 121:
        case 151:
            pad.Button(SDL_CONTROLLER_BUTTON_START, false);
            break;
        case 160:
            pad.StickX(30000);
            break;
        case 200:
            pad.Unplug();
            break;
        default:
            break;
    }
}

std::size_t Count(const replay::Replay& r, replay::ReplayInput input) {
    return static_cast<std::size_t>(
        std::count_if(r.records.begin(), r.records.end(), [&](const auto& x) {
            return x.kind == replay::ReplayRecord::Kind::Input && x.input == input;
        }));
}

// The tick of the first record of an input.
std::int64_t TickOf(const replay::Replay& r, replay::ReplayInput input) {
    std::int64_t tick = 0;
    for (const auto& record : r.records) {
        if (record.kind == replay::ReplayRecord::Kind::Tick) ++tick;
        if (record.kind == replay::ReplayRecord::Kind::Input && record.input == input) return tick;
    }
    return -1;
}

TEST(PadWindow, APadPluggedInMidGameSteersPausesFastForwardsAndLetsGoWhenUnplugged) {
    core::PlayerGameData::ResetForNewRun();
    testing::TempDir data;
    platform::Log log;
    testing::LogCapture quiet(log);
    {
        // A player who signed in before: the game starts without asking a name.
        platform::Preferences settings(data.Path() / "settings.json", log);
        platform::LocalGamesService games(platform::DataFolder(data.Path()), settings, log,
                                          [](const std::string&, const std::string&) {});
        games.Activate();
        games.SignIn([](bool) {});
    }
    VirtualPad pad;
    testing::TempDir shot;
    std::ostringstream out;
    GameWindow::Options options;
    options.screenshot = (shot.Path() / "last.png").string();
    options.screenshotFrames = 240;
    options.beforeFrame = [&pad](std::int64_t frame) {
        Play(pad, frame);
    };
    {
        GameWindow window(log, platform::Resources(testing::AssetsFolder()),
                          platform::DataFolder(data.Path()), std::move(options), out);
        ASSERT_EQ(window.Run(true), 0);
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path() / "replays")) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1U);
    auto read = replay::ReplayReader::ReadFile(files.at(0));
    ASSERT_TRUE(read) << read.Error();
    const replay::Replay& recording = read.Value();

    using replay::ReplayInput;
    EXPECT_EQ(Count(recording, ReplayInput::TurnLeftDown), 1U);
    EXPECT_EQ(Count(recording, ReplayInput::TurnLeftUp), 1U);
    EXPECT_EQ(Count(recording, ReplayInput::FastForwardToggle), 1U);
    EXPECT_EQ(Count(recording, ReplayInput::PauseToggle), 2U);
    EXPECT_EQ(Count(recording, ReplayInput::TurnRightDown), 1U);
    // Only the unplugging let go of the stick's turn.
    EXPECT_EQ(Count(recording, ReplayInput::TurnRightUp), 1U);
    EXPECT_LT(TickOf(recording, ReplayInput::TurnLeftDown),
              TickOf(recording, ReplayInput::TurnLeftUp));
    EXPECT_LT(TickOf(recording, ReplayInput::TurnRightDown),
              TickOf(recording, ReplayInput::TurnRightUp));
    core::PlayerGameData::ResetForNewRun();
}

}  // namespace
}  // namespace galewright::view
