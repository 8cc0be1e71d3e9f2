#include "scenes/MenuScene.h"

#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "platform/IDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "progression/Quest.h"
#include "scenes/AppServices.h"

namespace galewright::scenes {

using platform::ui::Button;
using platform::ui::Label;

MenuScene::MenuScene(AppServices& app, platform::ISceneLoader& sceneLoader)
    : _app(app), _sceneLoader(sceneLoader) {
    ScreenHost* host = app.Screens();
    if (!host) return;
    _page = std::make_unique<platform::ui::PrefabInstance>(
        host->prefabs.Instantiate(kPrefab, host->root.Screen()));
    PlayButton = &_page->Bind<Button>("PlayButton");
    QuitButton = &_page->Bind<Button>("QuitButton");
    auto& last = _page->Bind<Label>("LastGame");
    const auto& quest = core::PlayerGameData::CurrentQuest;
    last.SetText(core::PlayerGameData::CurrentGameScenarioIsFreePlay() || !quest
                     ? std::string("Free play, ") +
                           std::string(core::ToString(core::PlayerGameData::GameScenario))
                     : "Quest " + std::to_string(quest->id) + ": " + quest->questName);
    _subscriptions.Add(PlayButton->Clicked().Add([this] { Play(); }));
    _subscriptions.Add(QuitButton->Clicked().Add([this] { _app.Device().Quit(); }));
}

MenuScene::~MenuScene() {
    if (_page) _page->Root().Destroy();
}

std::string_view MenuScene::Name() const {
    return core::kMenuSceneName;
}

void MenuScene::Frame() {}

void MenuScene::Play() {
    if (PlayButton) PlayButton->SetInteractable(false);
    // The scenario and quest the player chose last are still selected.
    _app.Messages().Publish(core::SceneLoadMessage{});
    _sceneLoader.LoadSceneAsync(core::kGameSceneName);
}

}  // namespace galewright::scenes
