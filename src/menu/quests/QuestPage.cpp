/*
 * Turns a page number into quest ids and fills the page with a button for each id that has a
 * quest. Init picks a folder and an id base by scenario, has the library load that folder, and
 * looks up the page's ids in ascending order. Quests it finds go to the caller's factory, and the
 * page keeps the buttons that come back.
 */
#include "menu/quests/QuestPage.h"

#include <fmt/format.h>

#include "platform/JsonFields.h"
#include "platform/Log.h"
#include "platform/ui/Label.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"

namespace galewright::menu::quests {

using core::GameScenario;

QuestPage::QuestPage(const platform::ui::PrefabInstance& page, progression::QuestLibrary& quests,
                     platform::Log& log)
    : NoCanvasBaseUI(page.Root()),
      QuestButtonContainer(page.Bind<platform::ui::Widget>("QuestButtonContainer")),
      PageTitle(page.Bind<platform::ui::Label>("PageTitle")),
      _quests(quests),
      _log(log) {}

void QuestPage::Init(GameScenario scenario, std::int32_t pageNumber, std::string pageTitle,
                     const QuestButtonFactory& questButtonFactory) {
    _scenario = scenario;
    _pageNumber = pageNumber;
    PageTitle.SetText(std::move(pageTitle));

    std::string folder;
    std::int32_t idBase = 0;
    // Pages count from 0 but folders from 1, so page 2 loads folder 3. A scenario without quests
    // is logged and leaves the page with its title alone.
    if (scenario == GameScenario::Realistic) {
        folder = progression::QuestLibrary::RealisticFolder(pageNumber + 1);
    } else if (scenario == GameScenario::GlobalWarming) {
        folder = progression::QuestLibrary::GlobalWarmingFolder(pageNumber + 1);
        idBase = 100;
    } else {
        _log.Error(fmt::format("{} not supported for quests", core::ToString(scenario)));
        return;
    }
    const auto quests = _quests.LoadFolder(folder);

    for (std::int32_t k = 1; k <= kQuestsPerPage; ++k) {
        // Realistic page 2 covers ids 0 + 2 * 5 + 1 = 11 to 15; Global Warming page 0 covers 101
        // to 105.
        const std::int32_t id = idBase + pageNumber * kQuestsPerPage + k;
        std::shared_ptr<progression::Quest> found;
        for (const auto& quest : quests) {
            if (quest->id != id) continue;
            // The lookup expects one quest per id: a second is an authoring fault.
            if (found) {
                throw platform::DataLoadError(
                    {fmt::format("{}: quests \"{}\" and \"{}\" both have id {}", folder,
                                 found->assetName, quest->assetName, id)});
            }
            found = quest;
        }
        // A gap in the numbering gives a shorter page, not an error.
        if (!found) continue;
        // Set before the factory runs, so the quest already knows its page when its button is
        // built.
        found->pageNumber = pageNumber;
        _buttons.push_back(questButtonFactory(QuestButtonContainer, scenario, found));
    }
}

}  // namespace galewright::menu::quests
