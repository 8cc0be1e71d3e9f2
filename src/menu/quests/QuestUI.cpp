/*
 * Runs the quest browser: Init builds the pages through a factory, keeps them hidden except the
 * first, and wires the buttons to page turns or bus signals. PageNumber is the state that turning,
 * direct page selection and the arrows share, so whatever changes it calls DoQuestPageButtons
 * afterwards. The upgrades badge is separate from paging: it is counted once in Init and again
 * whenever the skill tree is toggled or a skill is bought.
 */
#include "menu/quests/QuestUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/signals/MenuSignals.h"
#include "core/signals/SkillSignals.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "progression/SkillsManager.h"

namespace galewright::menu::quests {

using core::GameScenario;
using platform::ui::Button;
using platform::ui::Label;
using platform::ui::Widget;

const std::array<std::string, 5> QuestUI::_normalScenarioPageTitles = {
    "Category 1", "Category 2", "Category 3", "Category 4", "Category 5"};
const std::array<std::string, 1> QuestUI::_globalWarmingScenarioPageTitles = {""};

QuestUI::QuestUI(platform::ui::PrefabInstance panel)
    : BaseUI(std::move(panel)),
      ScenarioText(Panel().Bind<Label>("ScenarioText")),
      QuestPageContainer(Panel().Bind<Widget>("QuestPageContainer")),
      LeftButton(Panel().Bind<Button>("LeftButton")),
      RightButton(Panel().Bind<Button>("RightButton")),
      UpgradesButton(Panel().Bind<Button>("UpgradesButton")),
      BackButton(Panel().Bind<Button>("BackButton")),
      UpgradesAvailableText(Panel().Bind<Label>("UpgradesAvailableText")) {}

void QuestUI::Init(platform::SignalBus& signalBus, GameScenario scenario,
                   const QuestPageFactory& questPageFactory,
                   const progression::SkillsManager& skillsManager) {
    // Kept as a pointer and read again on later signals, so the manager must outlive this
    // browser's subscriptions, as must the bus that the click handlers capture by reference.
    _skillsManager = &skillsManager;
    _scenario = scenario;
    _pages.clear();
    _subscriptions.Add(UpgradesButton.Clicked().Add(
        [&signalBus] { signalBus.Fire(signals::SkillTreeUIToggleSignal{}); }));
    _subscriptions.Add(
        BackButton.Clicked().Add([&signalBus] { signalBus.Fire(signals::PageBackSignal{}); }));

    // Stays 0 for a scenario that is neither of the two below; no page is then built and Turn
    // returns at once.
    int pages = 0;
    if (scenario == GameScenario::Realistic) {
        ScenarioText.SetText("Realistic Scenario Quests");
        pages = kRealisticPages;
    } else if (scenario == GameScenario::GlobalWarming) {
        ScenarioText.SetText("Global Warming Scenario Quests");
        pages = 1;
    }
    // Works before the pages exist because it looks at the scenario and PageNumber, not at the
    // page list.
    DoQuestPageButtons();
    _subscriptions.Add(LeftButton.Clicked().Add([this] { Turn(-1); }));
    _subscriptions.Add(RightButton.Clicked().Add([this] { Turn(+1); }));

    for (int p = 0; p < pages; ++p) {
        // The checked lookup ties kRealisticPages to the title array: more pages than titles would
        // throw std::out_of_range here.
        const std::string& title = scenario == GameScenario::Realistic
                                       ? _normalScenarioPageTitles.at(static_cast<std::size_t>(p))
                                       : _globalWarmingScenarioPageTitles.at(0);
        auto page = questPageFactory(QuestPageContainer, scenario, p, title);
        // Each page fills the container exactly.
        auto& t = page->Root().Transform();
        t.anchoredPosition = {};
        t.localScale = 1.0f;
        t.sizeDelta = {};
        // Pages start hidden so that the single Toggle after the loop leaves the first one visible
        // and the others not.
        page->Hide();
        _pages.push_back(std::move(page));
    }
    if (!_pages.empty()) _pages.front()->Toggle();

    _subscriptions.Add(signalBus.Subscribe<signals::SkillTreeUIToggleSignal>(
        [this] { UpdateNumberOfUpgrades(); }));
    _subscriptions.Add(
        signalBus.Subscribe<signals::PurchaseSkillSignal>([this] { UpdateNumberOfUpgrades(); }));
    UpdateNumberOfUpgrades();
}

// Relies on the page at PageNumber being the visible one, since Toggle flips whatever state it
// finds. With five pages, a step of +1 from page 2 hides 2 and shows 3. A step of -1 from page 0
// clamps back to 0, and the two toggles cancel out.
void QuestUI::Turn(std::int32_t step) {
    if (_pages.empty()) return;
    const auto last = static_cast<std::int32_t>(_pages.size()) - 1;
    // PageNumber is a public field, so it is clamped before it serves as an index.
    _pages[static_cast<std::size_t>(std::clamp(PageNumber, 0, last))]->Toggle();
    PageNumber = std::clamp(PageNumber + step, 0, last);
    _pages[static_cast<std::size_t>(PageNumber)]->Toggle();
    DoQuestPageButtons();
}

void QuestUI::ShowPage(std::int32_t pageNumber) {
    PageNumber = pageNumber;
    // Hiding all pages first makes this independent of which one was showing. With five pages, a
    // request for 7 shows the last, index 4, and -1 shows the first.
    for (auto& page : _pages) page->Hide();
    if (!_pages.empty()) {
        const auto last = static_cast<std::int32_t>(_pages.size()) - 1;
        _pages[static_cast<std::size_t>(std::clamp(pageNumber, 0, last))]->Show();
    }
    DoQuestPageButtons();
}

void QuestUI::DoQuestPageButtons() {
    LeftButton.SetActive(PageNumber != 0);
    // Global Warming has a single page, so its right arrow is hidden; the realistic browser loses
    // it on page 4, the last of five.
    RightButton.SetActive(_scenario != GameScenario::GlobalWarming &&
                          PageNumber != kRealisticPages - 1);
}

void QuestUI::UpdateNumberOfUpgrades() {
    // Before Init there is no manager, which counts as no upgrades and gives an empty text.
    const std::int32_t n = _skillsManager ? _skillsManager->NumberOfUpgradesCanBePurchased() : 0;
    UpgradesAvailableText.SetText(n > 0 ? fmt::format("{}", n) : std::string());
    // The badge's disc goes with its number.
    if (Widget* badge = UpgradesAvailableText.Parent(); badge && badge != &UpgradesButton) {
        badge->SetActive(n > 0);
    }
}

}  // namespace galewright::menu::quests
