#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameScenario.h"
#include "menu/quests/QuestPage.h"
#include "platform/Subscription.h"
#include "ui/panels/BaseUI.h"

namespace galewright::platform {
class SignalBus;
}
namespace galewright::platform::ui {
class Button;
class Label;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class SkillsManager;
}

namespace galewright::menu::quests {

// The quest browser of one quest scenario: its quests in pages of five with
// arrows between them, a back button, and an upgrades button that opens the
// skill tree with a badge of the skills the player can afford.
class QuestUI final : public ui::BaseUI {
  public:
    // Where the browser's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/ScenarioQuests/QuestUI";
    // The realistic browser's pages, one per storm category.
    static constexpr int kRealisticPages = 5;

    // Makes a page, wired, under a parent: (parent, scenario, page number, title).
    using QuestPageFactory = std::function<std::unique_ptr<QuestPage>(
        platform::ui::Widget& parent, core::GameScenario scenario, std::int32_t pageNumber,
        std::string title)>;

    // Binds the browser's widgets (throws PrefabError naming a missing one).
    explicit QuestUI(platform::ui::PrefabInstance panel);

    // Builds the scenario's pages and shows the first; the arrows page
    // through them, Upgrades opens the skill tree, Back leaves the browser.
    void Init(platform::SignalBus& signalBus, core::GameScenario scenario,
              const QuestPageFactory& questPageFactory,
              const progression::SkillsManager& skillsManager);
    // Shows the page with that number (held to the pages there are).
    void ShowPage(std::int32_t pageNumber);
    // The badge: how many skills the player can afford now, or nothing.
    void UpdateNumberOfUpgrades();
    // Shows each arrow exactly where there is a page to go to.
    void DoQuestPageButtons();

    // The pages, in order.
    [[nodiscard]] const std::vector<std::unique_ptr<QuestPage>>& Pages() const { return _pages; }

    platform::ui::Label& ScenarioText;
    platform::ui::Widget& QuestPageContainer;
    platform::ui::Button& LeftButton;
    platform::ui::Button& RightButton;
    platform::ui::Button& UpgradesButton;
    platform::ui::Button& BackButton;
    platform::ui::Label& UpgradesAvailableText;
    // The page shown.
    std::int32_t PageNumber = 0;

  private:
    static const std::array<std::string, 5> _normalScenarioPageTitles;
    static const std::array<std::string, 1> _globalWarmingScenarioPageTitles;

    // Hides the shown page, moves by the step, shows the new one.
    void Turn(std::int32_t step);

    core::GameScenario _scenario = core::GameScenario::Realistic;
    std::vector<std::unique_ptr<QuestPage>> _pages;
    const progression::SkillsManager* _skillsManager = nullptr;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::menu::quests
