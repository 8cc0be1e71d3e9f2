#include "scenes/SceneDirector.h"

#include "core/SceneLoadMessage.h"
#include "platform/JsonFields.h"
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
        return FallBackToMenu(name, e.what());
    } catch (const platform::DataLoadError& e) {
        return FallBackToMenu(name, e.what());
    }
    return true;
}

bool SceneDirector::FallBackToMenu(const std::string& name, const std::string& problem) {
    // A scene whose data cannot be loaded does not start; the player is back
    // in the menu, told which file is wrong and how.
    const std::string message = "cannot start scene \"" + name + "\": " + problem;
    _app.Log().Error(message);
    if (name == core::kMenuSceneName) throw std::runtime_error(message);
    _current = MakeScene(core::kMenuSceneName);
    if (auto* dialogs = _app.Dialogs()) (void)dialogs->Show("Cannot start the game", problem);
    return false;
}

void SceneDirector::Frame() {
    if (_current) _current->Frame();
    ApplyPendingLoad();
}

}  // namespace galewright::scenes
