/*
 * Computes the end-of-game figures from the map and puts them in the report's labels, together
 * with the story's pictures. Init connects the signals and buttons and stores the map, which
 * Generate needs; SetStory only stores what the next Generate will draw. SummaryFigures does the
 * arithmetic in one pass, apart from the widgets. The score of the latest Generate is kept so that
 * a later click on the report button can post it.
 */
#include "ui/summary/SummaryUI.h"

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/signals/GameSignals.h"
#include "core/signals/SkillSignals.h"
#include "core/signals/SocialSignals.h"
#include "damage/AreaDamage.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "platform/SignalBus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace galewright::ui::summary {

using platform::ui::Button;
using platform::ui::Label;
using platform::ui::Widget;

namespace {

// Generate pairs these by index with its array of values, so both must change together.
constexpr std::array<const char*, SummaryUI::kRows> kTitles{
    " Total damage",        " Structure damage", " Flood damage",
    " Killed by structure", " Killed by flood",  " Total population exposed"};

}  // namespace

SummaryFigures SummaryFigures::Of(const damage::MapManager& map) {
    SummaryFigures f;
    for (const auto& area : map.Areas()) {
        const damage::AreaDamage& t = area->AreaDamageTotal();
        // Each counter is read once and used for both its own sum and the total, so totalDamage
        // always equals structure plus flood.
        const std::int64_t flood = t.FloodDamage.Load();
        const std::int64_t structure = t.StructureDamage.Load();
        f.totalDamage += flood + structure;
        f.structureDamage += structure;
        f.floodDamage += flood;
        f.structureDeaths += t.StructureKilled.Load();
        f.floodDeaths += t.FloodKilled.Load();
        for (const damage::PlayerCity* city : area->Cities()) {
            const float structural = city->StructuralDamage.Load();
            const float floodDamage = city->TotalFloodDamage.Load();
            // A city with any damage counts with its whole population, and once only even when it
            // has both kinds.
            if (structural > 0.0f || floodDamage > 0.0f) f.populationExposed += city->Population();
            const float damage = structural + floodDamage;
            // The mark starts at 0 and the test is strict, so an undamaged city is never named.
            if (damage > static_cast<float>(f.damageMark)) {
                f.hasMostDamaged = true;
                f.mostDamagedCity = city->Name();
                f.mostDamagedCountry = area->Country();
                f.damageMark = static_cast<std::int64_t>(damage);
            }
            const float killed = city->PopulationKilled.Load();
            // Deaths are tracked apart from damage, so the two lines of the report may name
            // different cities.
            if (killed > static_cast<float>(f.deathsMark)) {
                f.hasMostDeaths = true;
                f.mostDeathsCity = city->Name();
                f.mostDeathsCountry = area->Country();
                f.deathsMark = static_cast<std::int64_t>(killed);
            }
        }
    }
    // A hundred units of damage weigh as much as one death: damage 5,000 with 3 flood and 2
    // structure deaths scores 50 + 3 + 2 = 55.
    f.score = static_cast<float>(f.totalDamage) * 0.01f + static_cast<float>(f.floodDeaths) +
              static_cast<float>(f.structureDeaths);
    return f;
}

std::string SummaryFigures::WorstCityText(const NumberFormat& numbers) const {
    std::string text;
    // The flag alone is not enough: damage of 0.4 sets it but leaves a mark of 0, which would
    // print as a city with 0 damage.
    if (hasMostDamaged && damageMark >= 1) {
        text += fmt::format("Most damaged city {}, {} with {} damage\n", mostDamagedCity,
                            mostDamagedCountry, numbers.Grouped(damageMark));
    }
    // The damage line ends in a newline, so this one starts a new line after it or stands alone as
    // the first.
    if (deathsMark >= 1 && hasMostDeaths) {
        text += fmt::format("Most deaths in city {}, {} with {} deaths", mostDeathsCity,
                            mostDeathsCountry, numbers.Grouped(deathsMark));
    }
    return text;
}

// The panel has been moved into BaseUI by the time the members are bound, so they go through
// Panel() and Root() and not the parameter.
SummaryUI::SummaryUI(platform::ui::PrefabInstance panel)
    : BaseUI(std::move(panel)),
      ScoreText(Panel().Bind<Label>("ScoreText")),
      SummaryText(Panel().Bind<Label>("SummaryText")),
      StormEndText(Panel().Bind<Label>("StormEndText")),
      QuestModeButtons(Panel().Bind<Widget>("QuestModeButtons")),
      CloseButton(Panel().Bind<Button>("CloseButton")),
      FreeplayModeButtons(Panel().Bind<Widget>("FreeplayModeButtons")),
      FreeplayCloseButton(Panel().Bind<Button>("FreeplayCloseButton")),
      FreeplayReportScoreButton(Panel().Bind<Button>("FreeplayReportScoreButton")),
      OpenSkillTreeButton(Panel().Bind<Button>("OpenSkillTreeButton")),
      _story(Root()) {
    // Binds StatTitle0 to StatTitle5 and the matching values in order, so that the index in each
    // vector is the row number.
    for (std::size_t i = 0; i < kRows; ++i) {
        StatTitles.push_back(&Panel().Bind<Label>(fmt::format("StatTitle{}", i)));
        StatValues.push_back(&Panel().Bind<Label>(fmt::format("StatValue{}", i)));
    }
}

void SummaryUI::Init(platform::SignalBus& signalBus, const damage::MapManager& mapManager,
                     core::GameManager& gameManager, core::GameScenario scenario, bool signedIn,
                     NumberFormat numbers) {
    // The bus and the map are kept as pointers, and the menu handler below holds a reference to
    // the game manager, so all three must outlive these subscriptions.
    _signalBus = &signalBus;
    _mapManager = &mapManager;
    _numbers = std::move(numbers);
    // Dropping the earlier handlers first keeps a second Init from making one click or signal act
    // twice.
    _subscriptions.Clear();
    // Opening recomputes; a second signal closes without recomputing.
    _subscriptions.Add(signalBus.Subscribe<signals::SummaryToggleSignal>([this] {
        // Generate has to come before Toggle, since the shown state tells an opening from a
        // closing.
        if (!IsShown()) Generate();
        Toggle();
    }));
    _subscriptions.Add(CloseButton.Clicked().Add([this] { Hide(); }));
    _subscriptions.Add(
        FreeplayCloseButton.Clicked().Add([&gameManager] { gameManager.MainMenu(); }));
    // Exactly one of the two button groups is active, depending on the scenario.
    const bool freePlay = core::IsFreePlay(scenario);
    QuestModeButtons.SetActive(!freePlay);
    FreeplayModeButtons.SetActive(freePlay);
    _subscriptions.Add(OpenSkillTreeButton.Clicked().Add(
        [this] { _signalBus->Fire(signals::SkillTreeUIToggleSignal{}); }));
    // The score is read at the click, so the latest generation is what gets posted, without its
    // fraction: 55.7 goes out as 55. The scenario is captured by value because it is a parameter
    // of Init.
    _subscriptions.Add(FreeplayReportScoreButton.Clicked().Add([this, scenario] {
        _signalBus->Fire(
            signals::SocialNewScoreSignal{scenario, static_cast<std::int64_t>(_score)});
        _reported = true;
        FreeplayReportScoreButton.SetInteractable(false);  // one post per report
    }));
    if (!signedIn) {
        FreeplayReportScoreButton.SetInteractable(false);
        const auto labels = FreeplayReportScoreButton.FindAllOfType<Label>();
        if (!labels.empty()) {
            // The button's own text must be saved before it is overwritten, as the sign-in handler
            // puts it back.
            _reportText = labels.front()->Text();
            labels.front()->SetText("Not Signed In");
        }
        // A sign-in that ends during the game (the first start's name, a
        // slow service) still lets this game's score be posted.
        _subscriptions.Add(signalBus.Subscribe<signals::SocialLoggedInSignal>([this] {
            // A sign-in signal that arrives after the score was posted must not wake the button
            // again.
            if (_reported) return;
            FreeplayReportScoreButton.SetInteractable(true);
            const auto found = FreeplayReportScoreButton.FindAllOfType<Label>();
            if (!found.empty() && !_reportText.empty()) found.front()->SetText(_reportText);
        }));
    }
}

// Sets the note before showing its label, and shows the skill tree button, whose click handler
// Init connects.
void SummaryUI::ShowStormEnd(const std::string& note) {
    StormEndText.SetText(note);
    StormEndText.SetActive(true);
    OpenSkillTreeButton.SetActive(true);
}

// Draws nothing itself. The series is borrowed, so it must stay alive for as long as Generate may
// run; the picture path is owned.
void SummaryUI::SetStory(const damage::StormSeries* series, std::string mapPicture) {
    _series = series;
    _mapPicture = std::move(mapPicture);
}

void SummaryUI::Generate() {
    // Before Init there is no map to read, so the texts and the score stay as they were.
    if (_mapManager == nullptr) return;
    const SummaryFigures f = SummaryFigures::Of(*_mapManager);
    // Same order as kTitles, row by row.
    const std::array<std::int64_t, kRows> values{f.totalDamage, f.structureDamage,
                                                 f.floodDamage, f.structureDeaths,
                                                 f.floodDeaths, f.populationExposed};
    for (std::size_t i = 0; i < kRows; ++i) {
        StatTitles[i]->SetText(kTitles[i]);
        StatValues[i]->SetText(_numbers.Grouped(values[i]) + " ");
    }
    // The full float is kept for Score() and posting, while the label shows only the whole part.
    _score = f.score;
    ScoreText.SetText(_numbers.Grouped(static_cast<std::int64_t>(f.score)));
    SummaryText.SetText(f.WorstCityText(_numbers));
    _story.Show(_series, *_mapManager, _mapPicture, _numbers);
}

}  // namespace galewright::ui::summary
