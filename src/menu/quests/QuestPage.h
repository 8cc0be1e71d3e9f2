#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameScenario.h"
#include "menu/quests/QuestButton.h"
#include "platform/ui/PrefabInstance.h"
#include "ui/panels/NoCanvasBaseUI.h"

namespace galewright::platform {
class Log;
}
namespace galewright::progression {
class QuestLibrary;
}

namespace galewright::menu::quests {

// One page of a quest browser: a title and the buttons of up to five quests,
// quests 5p+1 to 5p+5 of the scenario's numbering on page p.
class QuestPage final : public ui::NoCanvasBaseUI {
  public:
    // Where the page's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/ScenarioQuests/QuestPage";
    // Quests on one page.
    static constexpr int kQuestsPerPage = 5;

    // Makes a quest's button, wired, under a parent.
    using QuestButtonFactory = std::function<std::unique_ptr<QuestButton>(
        platform::ui::Widget& parent, core::GameScenario scenario,
        std::shared_ptr<progression::Quest> quest)>;

    // Binds the page's widgets (throws PrefabError naming a missing one);
    // quests come from the library, problems go to the log.
    QuestPage(const platform::ui::PrefabInstance& page, progression::QuestLibrary& quests,
              platform::Log& log);

    // Shows the title and makes one button per quest of the page, in id
    // order. Throws platform::DataLoadError when a quest file is broken or
    // two quests of the page share an id.
    void Init(core::GameScenario scenario, std::int32_t pageNumber, std::string pageTitle,
              const QuestButtonFactory& questButtonFactory);

    // The page's quest buttons, in id order.
    [[nodiscard]] const std::vector<std::unique_ptr<QuestButton>>& Buttons() const {
        return _buttons;
    }
    // The page's number, from 0.
    [[nodiscard]] std::int32_t PageNumber() const { return _pageNumber; }

    platform::ui::Widget& QuestButtonContainer;
    platform::ui::Label& PageTitle;

  private:
    progression::QuestLibrary& _quests;
    platform::Log& _log;
    core::GameScenario _scenario = core::GameScenario::Realistic;
    std::int32_t _pageNumber = 0;
    std::vector<std::unique_ptr<QuestButton>> _buttons;
};

}  // namespace galewright::menu::quests
