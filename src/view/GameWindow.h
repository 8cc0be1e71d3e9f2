#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/input/KeyState.h"
#include "platform/input/TapTracker.h"
#include "platform/sdl/SdlDevice.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/AppServices.h"
#include "scenes/GameSceneData.h"
#include "scenes/ScreenHost.h"

namespace galewright::replay {
struct Replay;
}

namespace galewright::view {

// The game in its window: the run's services, the frame loop and its pacing,
// what each frame draws (the menu, or a game scene's map and storm under the
// widgets), the screenshot and the frame benchmark. The executable only reads
// its command line into Options, picks the game and calls Run.
class GameWindow {
  public:
    // What a run is asked for beyond play.
    struct Options {
        // Save the last frame as this PNG file and stop; empty to play on.
        std::string screenshot;
        // Frames played before the screenshot.
        std::int64_t screenshotFrames = 60;
        // The frame benchmark: play this many frames on the manual clock
        // with the camera on the storm, print their times and stop.
        std::optional<std::int64_t> benchFrames;
        // The window's (or the offscreen picture's) size in pixels, instead of
        // one that fits the display or the player's last; not remembered.
        std::optional<std::pair<int, int>> windowSize;
        // The camera's view size when a game opens; the game's own without it.
        std::optional<float> zoom;
        // The seed of the run's random numbers; one from entropy without it.
        std::optional<std::uint64_t> seed;
        // The background workers on their own threads, as the game once ran
        // them: a little less work per frame, but a game so played does not
        // replay exactly. Inline, one pass after another, by default.
        bool threadedWorkers = false;
        // A recording to show instead of a game to play (--replay): Space
        // pauses it, F plays it faster (2, 4, 8, 16 times, then as recorded),
        // + and - step the speed. It outlives the window.
        const replay::Replay* replay = nullptr;
        // Called at the start of every frame with its number, before the
        // window's events are read: a test scripts a player's input there.
        std::function<void(std::int64_t)> beforeFrame;
        // Each frame moves the clock by exactly this many seconds, however
        // fast it comes, and frames follow each other unpaced: a scripted
        // game plays the same way on any machine. The real clock without it.
        std::optional<double> frameSeconds;
        // Where the game's recording goes; empty for a new file in replays/
        // of the data folder.
        std::filesystem::path recordFile;
    };

    // Builds the run's services on the folders (throws platform::DataLoadError
    // when the game's data is broken); the benchmark prints its line to out.
    GameWindow(platform::Log& log, platform::Resources resources, platform::DataFolder dataFolder,
               Options options, std::ostream& out);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // True for a screenshot or the benchmark: drawn offscreen by the software
    // renderer, needing no display, without sound.
    [[nodiscard]] bool Offscreen() const;
    // The run's services, to choose the game from before it runs.
    [[nodiscard]] scenes::AppServices& App() { return *_app; }

    // Opens the window and plays frames, starting with the game scene when
    // startGame, else the menu, until the player quits, the screenshot is
    // saved or the benchmark is done. Returns the exit code (1 when the
    // screenshot cannot be saved). Throws platform::sdl::NoDisplayError when a
    // window has nowhere to be shown, std::runtime_error when SDL fails. In a
    // browser it returns 0 at once and the page's animation frames run the
    // loop; the window must then outlive the caller.
    [[nodiscard]] int Run(bool startGame);

    // The frames played so far.
    [[nodiscard]] std::int64_t Frames() const { return _frames; }
    // True when the last frame drew a game scene (its map, its storm and the
    // turn buttons) rather than the menu alone.
    [[nodiscard]] bool DrewGame() const { return _drewGame; }

  private:
    struct Session;

    // One frame: input, the scenes' step, the view and the drawing. Returns
    // false when the run ends with this frame.
    // Opens the first scene of a session: the game whose files are being
    // read when given, else the menu.
    void Start(Session& session, std::future<scenes::GameSceneData> files, bool offscreen);
    bool Frame(Session& session, int& exitCode);
    // Builds the presentation and renderer of a newly swapped-in game scene.
    void BuildView(Session& session);
    // Keeps the full-screen setting in step with the window after its events.
    void FollowFullscreen(Session& session);

    platform::Log& _log;
    Options _options;
    std::ostream& _out;
    // Kept here for the prefab loader, which reads through it.
    platform::Resources _resources;
    // The clock of play, and the benchmark's and a scripted game's, which
    // moves a fixed step a frame so that its frames play the same game on
    // any machine.
    [[nodiscard]] std::optional<double> FixedFrameSeconds() const;
    [[nodiscard]] const platform::IClock& Clock() const {
        return FixedFrameSeconds() ? static_cast<const platform::IClock&>(_fixedClock) : _clock;
    }
    platform::RealClock _clock;
    platform::ManualClock _fixedClock;
    platform::sdl::SdlDevice _device;
    // The widget tree, its prefabs and the main camera: the scenes build
    // their screens on them, and the camera follows the storm.
    platform::ui::UiRoot _ui;
    platform::ui::PrefabLoader _prefabs;
    platform::ui::OrthographicCamera _camera;
    platform::input::KeyState _keys;
    platform::input::TapTracker _taps;
    scenes::ScreenHost _screens;
    std::unique_ptr<scenes::AppServices> _app;
    std::int64_t _frames = 0;
    bool _drewGame = false;
};

}  // namespace galewright::view
