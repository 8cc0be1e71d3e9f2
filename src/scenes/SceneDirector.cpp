#include "scenes/SceneDirector.h"

#include <chrono>

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "platform/Concurrency.h"
#include "platform/JsonFields.h"
#include "platform/Resources.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"

namespace galewright::scenes {

SceneDirector::SceneDirector(AppServices& app) : _app(app) {}

SceneDirector::~SceneDirector() {
    // The loader reads into its own data only; it is waited for, never cut off.
    if (_loading && _loading->data.valid()) _loading->data.wait();
}

void SceneDirector::LoadSceneAsync(std::string_view sceneName) {
    if (_pending == sceneName) return;
    if (_loading && _loading->data.valid()) _loading->data.wait();
    _loading.reset();
    _pending = std::string(sceneName);
    _barDrawn = false;
    if (!_background || sceneName != core::kGameSceneName) return;
    // The scenario is settled before the load is asked for; the loader gets
    // its own copy and reads nothing the main thread changes.
    auto progress = std::make_shared<std::atomic<float>>(0.0f);
    const platform::Resources& resources = _app.Resources();
    const core::GameScenario scenario = core::PlayerGameData::GameScenario;
    _loading = Loading{std::async(platform::kOwnThread,
                                  [&resources, scenario, progress] {
                                      return GameSceneData::Load(
                                          resources, scenario, [&progress](float share) {
                                              progress->store(share, std::memory_order_relaxed);
                                          });
                                  }),
                       progress};
}

void SceneDirector::LoadGameScene(std::future<GameSceneData> files) {
    if (_loading && _loading->data.valid()) _loading->data.wait();
    _loading = Loading{std::move(files), std::make_shared<std::atomic<float>>(0.0f)};
    _pending = std::string(core::kGameSceneName);
}

std::optional<float> SceneDirector::LoadProgress() const {
    if (!_pending) return std::nullopt;
    if (!_loading) return 0.0f;
    return _loading->progress->load(std::memory_order_relaxed);
}

std::unique_ptr<IScene> SceneDirector::MakeGameScene(GameSceneData data) {
    return std::make_unique<GameScene>(_app, *this, std::move(data));
}

std::unique_ptr<IScene> SceneDirector::MakeScene(std::string_view sceneName) {
    if (sceneName == core::kGameSceneName) {
        return MakeGameScene(
            GameSceneData::Load(_app.Resources(), core::PlayerGameData::GameScenario));
    }
    if (sceneName == core::kMenuSceneName) return std::make_unique<MenuScene>(_app, *this);
    return nullptr;
}

bool SceneDirector::ApplyPendingLoad() {
    if (!_pending) return true;
    const std::string name = _pending.value();
    _pending.reset();
    std::optional<Loading> loading = std::move(_loading);
    _loading.reset();
    if (name != core::kGameSceneName && name != core::kMenuSceneName) {
        _app.Log().Error("cannot load unknown scene \"" + name + "\"");
        return false;
    }
    try {
        // The files first, while the old scene still stands: a game whose
        // data is broken leaves the player where they were told.
        std::optional<GameSceneData> data;
        if (loading) {
            data = loading->data.get();
        } else if (name == core::kGameSceneName) {
            data = GameSceneData::Load(_app.Resources(), core::PlayerGameData::GameScenario);
        }
        // The old scene goes next: its subscriptions and threads end before
        // the new scene subscribes.
        _current.reset();
        _current = data ? MakeGameScene(std::move(*data)) : MakeScene(name);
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
    _current.reset();
    _current = MakeScene(core::kMenuSceneName);
    if (auto* dialogs = _app.Dialogs()) (void)dialogs->Show("Cannot start the game", problem);
    return false;
}

void SceneDirector::Frame() {
    _app.Frame();
    if (_current) _current->Frame();
    if (_loading) {
        // The current scene shows the finished bar for one frame before it goes.
        if (!_loading->shown) {
            _loading->shown =
                _loading->data.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            return;
        }
    } else if (_barBeforeLoad && !_barDrawn && _pending == core::kGameSceneName) {
        // This frame draws the bar; the next reads the files.
        _barDrawn = true;
        return;
    }
    ApplyPendingLoad();
}

}  // namespace galewright::scenes
