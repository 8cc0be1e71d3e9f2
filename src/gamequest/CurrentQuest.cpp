#include "gamequest/CurrentQuest.h"

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/PlayerGameData.h"
#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/QuestSignals.h"
#include "damage/GameStatManager.h"
#include "damage/PlayerArea.h"
#include "gamequest/GoalRows.h"
#include "hurricane/HurricaneManager.h"
#include "map/MapManager.h"
#include "platform/Log.h"
#include "platform/SignalBus.h"
#include "progression/Goal.h"
#include "progression/Quest.h"

namespace galewright::gamequest {

using progression::Goal;
using progression::GoalType;

namespace {

// The damage counters are written by the area worker; every read is one
// atomic load so that no 64-bit value is seen half-written.
template <typename T>
std::int64_t Read(const T& value) {
    if constexpr (requires { value.load(std::memory_order_relaxed); }) {
        return static_cast<std::int64_t>(value.load(std::memory_order_relaxed));
    } else if constexpr (requires { value.Load(); }) {
        return static_cast<std::int64_t>(value.Load());
    } else {
        return static_cast<std::int64_t>(value);
    }
}

bool AtLeast(std::int64_t measure, std::int32_t target) {
    return measure >= static_cast<std::int64_t>(target);
}

}  // namespace

CurrentQuest::CurrentQuest(std::shared_ptr<progression::Quest> configuredQuest)
    : Current(std::move(configuredQuest)) {}

CurrentQuest::~CurrentQuest() = default;

void CurrentQuest::Init(const Collaborators& collaborators) {
    _c = std::make_unique<Collaborators>(collaborators);
    _questGoalToggles.reset();
    if (core::PlayerGameData::CurrentGameScenarioIsFreePlay()) return;

    _questMode = true;
    auto& bus = _c->signalBus;
    _subscriptions.Add(bus.Subscribe<signals::CloudDrainedSignal>([this] { ++WaterVaporDrained; }));
    Current = core::PlayerGameData::CurrentQuest;
    _subscriptions.Add(bus.Subscribe<signals::GameReadySignal>([this] {
        InitGoals();
        Reset();
    }));
    _subscriptions.Add(bus.Subscribe<signals::GameResetSignal>([this] { Reset(); }));
}

void CurrentQuest::InitGoals() {
    _questGoalToggles = std::make_unique<std::map<std::string, IGoalRow*>>();
    if (!Current) return;
    for (auto& goal : Current->goals) {
        IGoalRow& row = _c->goalFactory.CreateGoalRow();
        row.SetText(goal.name);
        row.SetQuestGoal(&goal);
        // Names are unique within a quest; a repeated one keeps its first row.
        _questGoalToggles->emplace(goal.name, &row);
    }
}

void CurrentQuest::Reset() {
    if (!_c || !Current) return;
    QuestName.Set("Current Quest - " + Current->questName);
    Current->completed = false;
    TotalCountryDamage = 0;
    TotalCountryKilled = 0;
    TotalCountryEvacuated = 0;
    WaterVaporDrained = 0;
    TotalCountryPrepared = 0;
    TotalCountryFloodDamage = 0;
    TotalCountryStructureDamage = 0;
    goalCountryAreas.clear();

    const auto& areas = _c->mapManager.Areas();
    for (auto& goal : Current->goals) {
        if (progression::IsCountryGoal(goal.type)) {
            std::vector<damage::PlayerArea*> country;
            for (const auto& area : areas) {
                if (area->Country() == goal.textValue) country.push_back(area.get());
            }
            goalCountryAreas = std::move(country);
        } else if (progression::IsAreaGoal(goal.type)) {
            if (damage::PlayerArea* area = _c->mapManager.FindArea(goal.textValue)) {
                goal.goalArea = area;
                if (goal.AreaIndicator.expired()) {
                    const auto& position = area->Position();
                    goal.AreaIndicator =
                        _c->areaIndicatorFactory.CreateMarker(position.X, position.Y);
                }
            } else {
                _c->log.Info(goal.textValue + " Area for goal " + goal.name + " doesnt exist");
                // Any area the goal was bound to belonged to an earlier map,
                // which is gone: keeping it would read freed memory.
                goal.goalArea = nullptr;
            }
        }
        goal.completed = false;
        goal.totalAreaDamage = 0;
        goal.totalAreaKills = 0;
        goal.totalAreaEvacuated = 0;
        goal.totalAreaPrepared = 0;
        goal.totalFloodDamage = 0;
        goal.totalStructureDamage = 0;
        goal.areasHit.clear();
        goal.countriesHit.clear();
        goal.provincesHit.clear();
        if (_questGoalToggles) {
            if (auto it = _questGoalToggles->find(goal.name); it != _questGoalToggles->end()) {
                it->second->SetChecked(false);
            }
        }
    }
}

void CurrentQuest::Tick() {
    if (!_c) return;
    if (_questMode) {
        TickQuest();
    } else {
        TickFreePlay();
    }
}

void CurrentQuest::SumCountryTotals() {
    if (goalCountryAreas.empty()) return;
    std::int64_t flood = 0, structure = 0, killed = 0, evacuated = 0, prepared = 0;
    for (const damage::PlayerArea* area : goalCountryAreas) {
        const auto& total = area->AreaDamageTotal();
        flood += Read(total.FloodDamage);
        structure += Read(total.StructureDamage);
        killed += Read(total.PopulationKilled);
        evacuated += Read(total.Evacuated);
        prepared += Read(total.Prepared);
    }
    TotalCountryDamage = flood + structure;
    TotalCountryKilled = killed;
    TotalCountryEvacuated = evacuated;
    TotalCountryPrepared = prepared;
    TotalCountryStructureDamage = structure;
    TotalCountryFloodDamage = flood;
}

void CurrentQuest::TickQuest() {
    if (!_questGoalToggles || !Current || Current->completed) return;
    SumCountryTotals();

    std::size_t reached = 0;
    for (auto& goal : Current->goals) {
        if (!goal.completed) {
            goal.completed = Test(goal);
            if (goal.completed) {
                if (auto it = _questGoalToggles->find(goal.name); it != _questGoalToggles->end()) {
                    it->second->SetChecked(true);
                }
                if (auto marker = goal.AreaIndicator.lock()) {
                    marker->Remove();
                    goal.AreaIndicator.reset();
                }
                _c->signalBus.Fire(signals::GoalCompleteSignal{&goal});
            }
        }
        if (goal.completed) ++reached;
    }
    if (reached == Current->goals.size()) {
        Current->completed = true;
        _c->signalBus.Fire(signals::QuestCompleteSignal{Current});
    }
}

void CurrentQuest::TickFreePlay() {
    ++_freePlayTimer;
    const float remaining =
        (static_cast<float>(_freePlayTimer) / -static_cast<float>(_ticksEvery10Minutes) + 1.0f) *
        static_cast<float>(_secondsIn10Minutes);
    const auto totalMs = static_cast<std::int64_t>(
        std::llround(static_cast<double>(std::max(remaining, 0.0f)) * 1000.0));
    const std::int64_t minutes = (totalMs / 60000) % 60;
    const std::int64_t seconds = (totalMs / 1000) % 60;
    const std::int64_t millis = totalMs % 1000;
    QuestName.Set(fmt::format("{0}:{1}.{2}", minutes, seconds, millis));
    if (remaining <= 0.0f) _c->signalBus.Fire(signals::GameOverSignal{});
}

bool CurrentQuest::StormOverArea(const Goal& goal) const {
    const damage::PlayerArea* area = _c->hurricaneManager.CurrentArea.Load();
    return area != nullptr && area->Name() == goal.textValue;
}

bool CurrentQuest::StormOverCountry(const Goal& goal) const {
    const damage::PlayerArea* area = _c->hurricaneManager.CurrentArea.Load();
    return area != nullptr && area->Country() == goal.textValue;
}

bool CurrentQuest::Test(Goal& goal) {
    const auto& storm = _c->hurricaneManager;
    const auto& stats = _c->gameStatManager;
    const std::int32_t category = storm.category.Load();
    // The area tests measure the goal's area; one that the map lacks is never
    // reached and shows no progress.
    const auto areaMeasure = [&goal](auto measure, std::int64_t Goal::*progress) {
        if (goal.goalArea == nullptr) return false;
        const std::int64_t value = measure(goal.goalArea->AreaDamageTotal());
        goal.*progress = value;
        return AtLeast(value, goal.value);
    };
    damage::PlayerArea* current = storm.CurrentArea.Load();

    switch (goal.type) {
        case GoalType::HurricaneCategory:
            return AtLeast(category, goal.value);
        case GoalType::TropicalCategory:
            return AtLeast(storm.tropicalStormCategory.Load(), goal.value);
        case GoalType::CountryLandfall:
            return AtLeast(static_cast<std::int64_t>(stats.LandfallCountries().size()), goal.value);
        case GoalType::TotalStructure:
            return AtLeast(Read(stats.StructureDamage), goal.value);
        case GoalType::TotalFlood:
            return AtLeast(Read(stats.FloodDamage), goal.value);
        case GoalType::TotalDeaths:
            return AtLeast(Read(stats.PopulationKilled), goal.value);
        case GoalType::ProvinceLandfall:
            return AtLeast(static_cast<std::int64_t>(stats.LandfallProvinces().size()), goal.value);
        case GoalType::HitCountryWithCategory:
            return AtLeast(category, goal.value) && StormOverCountry(goal);
        case GoalType::HitAreaWithCategory:
            return AtLeast(category, goal.value) && StormOverArea(goal);
        case GoalType::CollectWaterVapor:
            return AtLeast(WaterVaporDrained, goal.value);
        case GoalType::EvacuateArea:
            return areaMeasure([](const auto& t) { return Read(t.Evacuated); },
                               &Goal::totalAreaEvacuated);
        case GoalType::EvacuateCountry:
            return AtLeast(TotalCountryEvacuated, goal.value);
        case GoalType::TotalDamageCountry:
            return AtLeast(TotalCountryDamage, goal.value);
        case GoalType::TotalDamageArea:
            return areaMeasure(
                [](const auto& t) { return Read(t.FloodDamage) + Read(t.StructureDamage); },
                &Goal::totalAreaDamage);
        case GoalType::TotalKillsCountry:
            return AtLeast(TotalCountryKilled, goal.value);
        case GoalType::TotalKillsArea:
            return areaMeasure([](const auto& t) { return Read(t.PopulationKilled); },
                               &Goal::totalAreaKills);
        case GoalType::TotalDamage:
            return AtLeast(Read(stats.FloodDamage) + Read(stats.StructureDamage), goal.value);
        case GoalType::PrepareArea:
            return areaMeasure([](const auto& t) { return Read(t.Prepared); },
                               &Goal::totalAreaPrepared);
        case GoalType::PrepareCountry:
            return AtLeast(TotalCountryPrepared, goal.value);
        case GoalType::HitAreasWithCategory:
            if (current != nullptr && AtLeast(category, goal.value)) {
                goal.areasHit.try_emplace(current->Id(), current->Name());
            }
            return AtLeast(static_cast<std::int64_t>(goal.areasHit.size()), goal.value2);
        case GoalType::HitCountriesWithCategory:
            if (current != nullptr && AtLeast(category, goal.value)) {
                goal.countriesHit.try_emplace(current->Country(), current->Name());
            }
            return AtLeast(static_cast<std::int64_t>(goal.countriesHit.size()), goal.value2);
        case GoalType::HitProvincesWithCategory:
            if (current != nullptr && AtLeast(category, goal.value)) {
                const auto position = storm.position.Load();
                const std::string province =
                    _c->mapManager.GetProvinceByWorldPosition(position.x, position.y);
                goal.provincesHit.try_emplace(province, province);
            }
            return AtLeast(static_cast<std::int64_t>(goal.provincesHit.size()), goal.value2);
        case GoalType::TotalPrepared:
            return AtLeast(Read(stats.Prepared), goal.value);
        case GoalType::TotalEvacuated:
            return AtLeast(Read(stats.Evacuated), goal.value);
        case GoalType::FloodArea:
            return areaMeasure([](const auto& t) { return Read(t.FloodDamage); },
                               &Goal::totalFloodDamage);
        case GoalType::FloodCountry:
            return AtLeast(TotalCountryFloodDamage, goal.value);
        case GoalType::DamageArea:
            return areaMeasure([](const auto& t) { return Read(t.StructureDamage); },
                               &Goal::totalStructureDamage);
        case GoalType::DamageCountry:
            return AtLeast(TotalCountryStructureDamage, goal.value);
        case GoalType::HitArea:
            return StormOverArea(goal);
        case GoalType::HitCountry:
            return StormOverCountry(goal);
    }
    return false;  // not one of the thirty: never reached
}

}  // namespace galewright::gamequest
