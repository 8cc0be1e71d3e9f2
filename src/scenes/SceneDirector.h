#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/GameScenario.h"
#include "platform/ISceneLoader.h"
#include "scenes/GameSceneData.h"
#include "scenes/IScene.h"

namespace galewright::scenes {

class AppServices;

// Holds the current scene and swaps scenes between frames: a load asked for
// during a frame (for example from a button handler inside the old scene)
// replaces the scene once the frame is over, so no object is destroyed while
// its own code runs.
//
// In the window a game scene's files are read on a loader thread while the
// current scene keeps running (the menu draws its loading bar); the scene
// itself is built on the main thread once they are in.
class SceneDirector final : public platform::ISceneLoader {
  public:
    explicit SceneDirector(AppServices& app);
    // Waits for a loader thread still reading.
    ~SceneDirector() override;
    SceneDirector(const SceneDirector&) = delete;
    SceneDirector& operator=(const SceneDirector&) = delete;

    // Asks for the named scene; with background loading a game scene's files
    // start loading at once. Asking again for the scene already on its way
    // changes nothing.
    void LoadSceneAsync(std::string_view sceneName) override;
    // Asks for the game scene whose files are being read already: a game
    // asked for at launch starts reading them before the window (and so this
    // director) exists. The next ApplyPendingLoad waits for them.
    void LoadGameScene(std::future<GameSceneData> files);
    // The share of the pending load done, 0 to 1; nothing when none is pending.
    [[nodiscard]] std::optional<float> LoadProgress() const override;
    // Reads game scenes' files on a loader thread (the window) instead of at
    // the next ApplyPendingLoad (tests and the headless runner).
    void SetBackgroundLoading(bool background) { _background = background; }
    // Where a game's files are read on the thread that draws (a browser's
    // page has no other), lets the current scene draw its loading bar once
    // before the read holds the frames, instead of leaving the page that was
    // tapped on screen while nothing moves.
    void SetBarBeforeLoad(bool bar) { _barBeforeLoad = bar; }

    // Discards the current scene and builds the pending one, if any, waiting
    // for a loader thread that is still reading. Returns false, and keeps the
    // current scene, for an unknown scene name; returns false and shows the
    // menu when the scene's data cannot be loaded.
    bool ApplyPendingLoad();
    // Runs the current scene's frame, then applies a pending load; one being
    // read on the loader thread only once the current scene has shown it
    // finished for a frame.
    void Frame();

    // The scene now running, or null before the first load.
    [[nodiscard]] IScene* Current() { return _current.get(); }
    // Builds the named scene ("menu" or "main") now, reading its files on
    // this thread; null for an unknown name.
    std::unique_ptr<IScene> MakeScene(std::string_view sceneName);

  private:
    // A game scene's files being read on the loader thread.
    struct Loading {
        std::future<GameSceneData> data;
        std::shared_ptr<std::atomic<float>> progress;
        // Seen finished by a frame of the current scene.
        bool shown = false;
    };

    // After a scene failed to start: logs and shows the problem, then opens
    // the menu instead. Returns false.
    bool FallBackToMenu(const std::string& name, const std::string& problem);
    // Builds the game scene from files read already.
    std::unique_ptr<IScene> MakeGameScene(GameSceneData data);

    AppServices& _app;
    bool _background = false;
    bool _barBeforeLoad = false;
    // The frame that drew the bar for the pending game has run.
    bool _barDrawn = false;
    std::unique_ptr<IScene> _current;
    std::optional<std::string> _pending;
    std::optional<Loading> _loading;
};

}  // namespace galewright::scenes
