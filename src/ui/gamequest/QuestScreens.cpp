/*
 * Builds the goal rows and area markers a quest asks for and keeps them current. Each row is
 * handed a callback into its factory, which gathers figures from the game statistics and the
 * current quest. Markers are shared with the caller that requested them, so one can be removed
 * elsewhere; it is then skipped here and dropped later. Neither factory refreshes by itself: its
 * Refresh has to be called.
 */
#include "ui/gamequest/QuestScreens.h"

#include <algorithm>

#include "damage/GameStatManager.h"
#include "gamequest/CurrentQuest.h"
#include "platform/ui/PrefabLoader.h"

namespace galewright::ui::gamequest {

GoalRowFactory::GoalRowFactory(platform::ui::PrefabLoader& prefabs,
                               platform::ui::Widget& goalContainer, platform::SignalBus& signalBus,
                               const damage::GameStatManager& stats,
                               const galewright::gamequest::CurrentQuest& currentQuest,
                               NumberFormat numbers)
    : _prefabs(prefabs),
      _container(goalContainer),
      _signalBus(signalBus),
      _stats(stats),
      _currentQuest(currentQuest),
      _numbers(std::move(numbers)) {}

// Copies the figures afresh on each call; a landfall count is the size of its collection, so three
// countries give 3.
GoalMeasures GoalRowFactory::Measures() const {
    const auto& stats = _stats;
    const auto& quest = _currentQuest;
    GoalMeasures m;
    m.landfallCountries = static_cast<std::int64_t>(stats.LandfallCountries().size());
    m.landfallProvinces = static_cast<std::int64_t>(stats.LandfallProvinces().size());
    m.structureDamage = stats.StructureDamage.Load();
    m.floodDamage = stats.FloodDamage.Load();
    m.populationKilled = stats.PopulationKilled.Load();
    m.prepared = stats.Prepared.Load();
    m.evacuated = stats.Evacuated.Load();
    m.waterVaporDrained = quest.WaterVaporDrained;
    m.countryDamage = quest.TotalCountryDamage;
    m.countryKilled = quest.TotalCountryKilled;
    m.countryEvacuated = quest.TotalCountryEvacuated;
    m.countryPrepared = quest.TotalCountryPrepared;
    m.countryFloodDamage = quest.TotalCountryFloodDamage;
    m.countryStructureDamage = quest.TotalCountryStructureDamage;
    return m;
}

// The returned reference stays valid as more rows are added, because a deque's emplace_back moves
// no existing element. The callback captures this, so the factory must stay at one address while
// its rows live.
galewright::gamequest::IGoalRow& GoalRowFactory::CreateGoalRow() {
    return _rows.emplace_back(
        _prefabs.Instantiate(GoalRow::kPrefab, _container), _signalBus,
        [this] { return Measures(); }, _numbers);
}

void GoalRowFactory::Refresh() {
    // Rows show progress only while a quest is being played.
    if (!_currentQuest.Current) return;
    for (auto& row : _rows) row.Refresh();
}

AreaMarkerFactory::AreaMarkerFactory(platform::ui::PrefabLoader& prefabs,
                                     platform::ui::Widget& container, const UiContext& ui)
    : _prefabs(prefabs), _container(container), _ui(ui) {}

std::shared_ptr<progression::IAreaMarker> AreaMarkerFactory::CreateMarker(float x, float y) {
    // Removed markers are dropped only here, so between calls the list may still hold some.
    std::erase_if(_markers, [](const auto& m) { return m->Removed(); });
    auto marker = std::make_shared<AreaIndicatorController>(
        _prefabs.Instantiate(AreaIndicatorController::kPrefab, _container), _ui);
    marker->Init({x, y});
    _markers.push_back(marker);
    return marker;
}

void AreaMarkerFactory::Refresh() {
    for (const auto& marker : _markers) {
        if (marker->Removed()) continue;
        marker->UpdatePosition();
        marker->UpdateZoomScale();
    }
}

// With three markers held and one removed, this gives 2 even before the next CreateMarker prunes
// the list.
std::size_t AreaMarkerFactory::Shown() const {
    return static_cast<std::size_t>(std::count_if(_markers.begin(), _markers.end(),
                                                  [](const auto& m) { return !m->Removed(); }));
}

}  // namespace galewright::ui::gamequest
