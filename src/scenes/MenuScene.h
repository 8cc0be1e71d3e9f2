#pragma once

#include <memory>
#include <string_view>

#include "platform/Subscription.h"
#include "platform/ui/PrefabInstance.h"
#include "scenes/IScene.h"

namespace galewright::platform {
class ISceneLoader;
}
namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class Quest;
}

namespace galewright::scenes {

class AppServices;

// The menu scene ("menu"). For now one small page: play the last game again
// (its scenario and quest) or quit. Headless runs have no page.
class MenuScene final : public IScene {
  public:
    static constexpr const char* kPrefab = "Prefabs/UI/Menu/MenuPage";

    MenuScene(AppServices& app, platform::ISceneLoader& sceneLoader);
    ~MenuScene() override;
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    [[nodiscard]] std::string_view Name() const override;
    void Frame() override;
    // Starts the last game again.
    void Play();
    // Starts the quest after the last one of its scenario, once the last one
    // is completed.
    void PlayNextQuest();

    // The page's buttons, when the run has screens.
    platform::ui::Button* PlayButton = nullptr;
    platform::ui::Button* NextQuestButton = nullptr;
    platform::ui::Button* QuitButton = nullptr;

  private:
    AppServices& _app;
    std::shared_ptr<progression::Quest> _nextQuest;
    platform::ISceneLoader& _sceneLoader;
    std::unique_ptr<platform::ui::PrefabInstance> _page;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::scenes
