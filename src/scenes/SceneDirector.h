#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/IDevice.h"
#include "scenes/IScene.h"

namespace galewright::scenes {

class AppServices;

// Holds the current scene and swaps scenes between frames: a load asked for
// during a frame (for example from a button handler inside the old scene)
// replaces the scene once the frame is over, so no object is destroyed while
// its own code runs.
class SceneDirector final : public platform::ISceneLoader {
  public:
    explicit SceneDirector(AppServices& app);
    ~SceneDirector() override;

    // Asks for the named scene; it is built by the next ApplyPendingLoad.
    void LoadSceneAsync(std::string_view sceneName) override;
    // Discards the current scene and builds the pending one, if any. Returns
    // false, and keeps the current scene, for an unknown scene name; returns
    // false and shows the menu when the scene's data cannot be loaded.
    bool ApplyPendingLoad();
    // Runs the current scene's frame, then applies a pending load.
    void Frame();

    // The scene now running, or null before the first load.
    [[nodiscard]] IScene* Current() { return _current.get(); }
    // Builds the named scene ("menu" or "main"); null for an unknown name.
    std::unique_ptr<IScene> MakeScene(std::string_view sceneName);

  private:
    // After a scene failed to start: logs and shows the problem, then opens
    // the menu instead. Returns false.
    bool FallBackToMenu(const std::string& name, const std::string& problem);

    AppServices& _app;
    std::unique_ptr<IScene> _current;
    std::optional<std::string> _pending;
};

}  // namespace galewright::scenes
