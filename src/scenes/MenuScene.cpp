#include "scenes/MenuScene.h"

#include <algorithm>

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
    NextQuestButton = &_page->Bind<Button>("NextQuestButton");
    QuitButton = &_page->Bind<Button>("QuitButton");
    auto& last = _page->Bind<Label>("LastGame");
    const auto& quest = core::PlayerGameData::CurrentQuest;
    last.SetText(core::PlayerGameData::CurrentGameScenarioIsFreePlay() || !quest
                     ? std::string("Free play, ") +
                           std::string(core::ToString(core::PlayerGameData::GameScenario))
                     : "Quest " + std::to_string(quest->id) + ": " + quest->questName);
    _subscriptions.Add(PlayButton->Clicked().Add([this] { Play(); }));
    // The campaign goes on with the quest after a completed one.
    if (quest && !core::PlayerGameData::CurrentGameScenarioIsFreePlay() &&
        app.PlayerDataManager().QuestCompleted(quest->id)) {
        const auto quests = app.Quests().LoadScenario(core::PlayerGameData::GameScenario);
        const std::int32_t lastId = quest->id;
        const auto it = std::find_if(quests.begin(), quests.end(),
                                     [lastId](const auto& q) { return q->id == lastId; });
        if (it != quests.end() && std::next(it) != quests.end()) _nextQuest = *std::next(it);
    }
    NextQuestButton->SetActive(_nextQuest != nullptr);
    if (_nextQuest) {
        const auto labels = NextQuestButton->FindAllOfType<Label>();
        if (!labels.empty()) labels.front()->SetText("Next: " + _nextQuest->questName);
    }
    _subscriptions.Add(NextQuestButton->Clicked().Add([this] { PlayNextQuest(); }));
    _subscriptions.Add(QuitButton->Clicked().Add([this] { _app.Device().Quit(); }));
}

MenuScene::~MenuScene() {
    if (_page) _page->Root().Destroy();
}

std::string_view MenuScene::Name() const {
    return core::kMenuSceneName;
}

void MenuScene::Frame() {}

void MenuScene::PlayNextQuest() {
    if (!_nextQuest) return;
    core::PlayerGameData::CurrentQuest = _nextQuest;
    if (NextQuestButton) NextQuestButton->SetInteractable(false);
    Play();
}

void MenuScene::Play() {
    if (PlayButton) PlayButton->SetInteractable(false);
    // The scenario and quest the player chose last are still selected.
    _app.Messages().Publish(core::SceneLoadMessage{});
    _sceneLoader.LoadSceneAsync(core::kGameSceneName);
}

}  // namespace galewright::scenes
