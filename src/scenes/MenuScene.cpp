#include "scenes/MenuScene.h"

#include "core/SceneLoadMessage.h"
#include "scenes/AppServices.h"

namespace galewright::scenes {

MenuScene::MenuScene(AppServices& app) : _app(app) {}

std::string_view MenuScene::Name() const {
    return core::kMenuSceneName;
}

void MenuScene::Frame() {}

}  // namespace galewright::scenes
