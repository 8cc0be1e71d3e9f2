#include "scenes/SceneDirector.h"

#include "core/SceneLoadMessage.h"
#include "platform/Resources.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"

namespace galewright::scenes {

SceneDirector::SceneDirector(AppServices& app) : _app(app) {}

SceneDirector::~SceneDirector() = default;

void SceneDirector::LoadSceneAsync(std::string_view sceneName) {
    _pending = std::string(sceneName);
}

std::unique_ptr<IScene> SceneDirector::MakeScene(std::string_view sceneName) {
    if (sceneName == core::kGameSceneName) return std::make_unique<GameScene>(_app, *this);
    if (sceneName == core::kMenuSceneName) return std::make_unique<MenuScene>(_app, *this);
    return nullptr;
}

bool SceneDirector::ApplyPendingLoad() {
    if (!_pending) return true;
    const std::string name = _pending.value();
    _pending.reset();
    if (name != core::kGameSceneName && name != core::kMenuSceneName) {
        _app.Log().Error("cannot load unknown scene \"" + name + "\"");
        return false;
    }
    // The old scene goes first: its subscriptions and threads end before the
    // new scene subscribes.
    _current.reset();
    try {
        _current = MakeScene(name);
    } catch (const platform::ResourceError& e) {
        // A scene whose data cannot be loaded does not start; the player is
        // back in the menu and the log says which file is wrong and how.
        _app.Log().Error("cannot start scene \"" + name + "\": " + e.what());
        if (name == core::kMenuSceneName) throw;
        _current = MakeScene(core::kMenuSceneName);
        return false;
    }
    return true;
}

void SceneDirector::Frame() {
    if (_current) _current->Frame();
    ApplyPendingLoad();
}

}  // namespace galewright::scenes
