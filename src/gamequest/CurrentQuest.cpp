/*
 * Drives the objective of a game: the goals of a quest, or a ten-minute countdown in free play.
 * Init picks the mode and, for a quest, subscribes to the signals that build the goal rows, reset
 * progress and count drained clouds. Each quest Tick first sums the country totals, then tests the
 * goals still open; a goal once reached stays reached until Reset. Test chooses by measure and
 * scope between the game totals, the country sums, one area's record and the storm's present
 * place. Reaching a goal, finishing the quest and running out of time are each announced on the
 * signal bus.
 */
#include "gamequest/CurrentQuest.h"

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/QuestSignals.h"
#include "damage/AreaDamage.h"
#include "damage/GameStatManager.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "gamequest/GoalRows.h"
#include "hurricane/HurricaneManager.h"
#include "platform/Log.h"
#include "platform/SignalBus.h"
#include "progression/Goal.h"
#include "progression/GoalTypeRow.h"
#include "progression/Quest.h"

namespace galewright::gamequest {

using progression::Goal;
using progression::GoalMeasure;
using progression::GoalScope;

namespace {

// The damage counters are written by the area worker; every read is one
// atomic load so that no 64-bit value is seen half-written.
template <typename T>
std::int64_t Read(const T& value) {
    // Picks the access at compile time: a standard atomic, the platform's own atomic wrapper, or a
    // plain value. A floating-point counter loses its fraction in the cast, so 12.9 counts as 12.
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

// What an area has suffered, of the measure an area goal counts.
std::int64_t AreaMeasure(const damage::AreaDamage& total, progression::GoalMeasure measure) {
    using progression::GoalMeasure;
    switch (measure) {
        case GoalMeasure::StructureDamage:
            return Read(total.StructureDamage);
        case GoalMeasure::FloodDamage:
            return Read(total.FloodDamage);
        case GoalMeasure::Damage:
            // Two separate loads, so the worker may change one counter between them; each part is
            // whole, but the sum need not belong to a single instant.
            return Read(total.FloodDamage) + Read(total.StructureDamage);
        case GoalMeasure::Deaths:
            return Read(total.PopulationKilled);
        case GoalMeasure::Evacuated:
            return Read(total.Evacuated);
        case GoalMeasure::Prepared:
            return Read(total.Prepared);
        default:
            return 0;  // no area goal counts it
    }
}

}  // namespace

CurrentQuest::CurrentQuest(std::shared_ptr<progression::Quest> configuredQuest)
    : Current(std::move(configuredQuest)) {}

CurrentQuest::~CurrentQuest() = default;

void CurrentQuest::Init(const Collaborators& collaborators) {
    _c = std::make_unique<Collaborators>(collaborators);
    _questGoalToggles.reset();
    // Free play needs no goals, so it stops here with no subscriptions and _questMode untouched,
    // which sends Tick to the countdown.
    if (_c->played.FreePlay()) return;

    _questMode = true;
    auto& bus = _c->signalBus;
    _subscriptions.Add(bus.Subscribe<signals::CloudDrainedSignal>([this] { ++WaterVaporDrained; }));
    Current = _c->played.quest;
    _subscriptions.Add(bus.Subscribe<signals::GameReadySignal>([this] {
        // The rows must exist before Reset, which unchecks them and binds the goals to the map's
        // areas. A later GameResetSignal runs Reset alone and reuses the same rows.
        InitGoals();
        Reset();
    }));
    _subscriptions.Add(bus.Subscribe<signals::GameResetSignal>([this] { Reset(); }));
}

void CurrentQuest::InitGoals() {
    // The map does two jobs: it finds a goal's row by name, and its mere presence tells TickQuest
    // that the game is ready. It is therefore created even when there is no quest.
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
    // These are raw pointers into the map manager's areas, so they are dropped and collected
    // afresh on every reset.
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
                // The goal only observes its marker. A reset in the middle of play finds the
                // marker alive and adds no second one; after the goal was reached the marker is
                // gone, so a retry creates a new one.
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
    // With no country areas the totals keep the zeros that Reset gave them.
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
    // Assigned, not added: each tick sums the areas' running totals from zero. Areas with flood
    // damage 300 and 200 and structure damage 100 and 50 give 650, however many ticks have passed.
    TotalCountryDamage = flood + structure;
    TotalCountryKilled = killed;
    TotalCountryEvacuated = evacuated;
    TotalCountryPrepared = prepared;
    TotalCountryStructureDamage = structure;
    TotalCountryFloodDamage = flood;
}

void CurrentQuest::TickQuest() {
    if (!_questGoalToggles || !Current || Current->completed) return;
    // Must come before the loop, since country goals are tested against these sums and would
    // otherwise lag one tick behind.
    SumCountryTotals();

    std::size_t reached = 0;
    for (auto& goal : Current->goals) {
        // A reached goal is not tested again, so one that needs the storm over a place stays done
        // after the storm moves on.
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
                // Fired last, so that handlers find the goal marked completed, its row checked and
                // its marker removed.
                _c->signalBus.Fire(signals::GoalCompleteSignal{&goal});
            }
        }
        if (goal.completed) ++reached;
    }
    if (reached == Current->goals.size()) {
        // Set before the signal goes out: handlers see a completed quest, and the guard at the top
        // of this method keeps the signal from firing again until Reset.
        Current->completed = true;
        _c->signalBus.Fire(signals::QuestCompleteSignal{Current});
    }
}

void CurrentQuest::TickFreePlay() {
    ++_freePlayTimer;
    // The elapsed share is negated and added to 1, leaving the share still to run. With 18,000
    // ticks in ten minutes, tick 4,500 leaves 0.75, which is 450 seconds and is shown as 7:30.0.
    const float remaining =
        (static_cast<float>(_freePlayTimer) / -static_cast<float>(_ticksEvery10Minutes) + 1.0f) *
        static_cast<float>(_secondsIn10Minutes);
    // Rounded once to whole milliseconds and only then split, so that minutes, seconds and
    // milliseconds agree with one another. The clamp keeps a negative time off the display.
    const auto totalMs = static_cast<std::int64_t>(
        std::llround(static_cast<double>(std::max(remaining, 0.0f)) * 1000.0));
    const std::int64_t minutes = (totalMs / 60000) % 60;
    const std::int64_t seconds = (totalMs / 1000) % 60;
    const std::int64_t millis = totalMs % 1000;
    QuestName.Set(fmt::format("{0}:{1}.{2}", minutes, seconds, millis));
    if (remaining <= 0.0f) _c->signalBus.Fire(signals::GameOverSignal{});
}

bool CurrentQuest::StormOver(const Goal& goal, GoalScope scope) const {
    // A goal of game scope names no place, so the position condition holds wherever the storm is,
    // even over no area at all.
    if (scope == GoalScope::Game) return true;
    const damage::PlayerArea* area = _c->hurricaneManager.CurrentArea.Load();
    if (area == nullptr) return false;
    return (scope == GoalScope::Area ? area->Name() : area->Country()) == goal.textValue;
}

std::int64_t CurrentQuest::GameMeasure(GoalMeasure measure) const {
    const auto& storm = _c->hurricaneManager;
    const auto& stats = _c->gameStatManager;
    switch (measure) {
        case GoalMeasure::Category:
            return storm.category.Load();
        case GoalMeasure::TropicalCategory:
            return storm.tropicalStormCategory.Load();
        case GoalMeasure::CountriesLandfall:
            return static_cast<std::int64_t>(stats.LandfallCountries().size());
        case GoalMeasure::ProvincesLandfall:
            return static_cast<std::int64_t>(stats.LandfallProvinces().size());
        case GoalMeasure::StructureDamage:
            return Read(stats.StructureDamage);
        case GoalMeasure::FloodDamage:
            return Read(stats.FloodDamage);
        case GoalMeasure::Damage:
            return Read(stats.FloodDamage) + Read(stats.StructureDamage);
        case GoalMeasure::Deaths:
            return Read(stats.PopulationKilled);
        case GoalMeasure::Evacuated:
            return Read(stats.Evacuated);
        case GoalMeasure::Prepared:
            return Read(stats.Prepared);
        case GoalMeasure::CloudsDrained:
            // Counted by the signal handler set up in Init and zeroed by Reset, unlike the other
            // measures here, which are read from the storm or the game totals.
            return WaterVaporDrained;
        case GoalMeasure::Over:
        case GoalMeasure::AreasHit:
        case GoalMeasure::CountriesHit:
        case GoalMeasure::ProvincesHit:
            break;
    }
    return 0;  // tested apart in Test
}

std::int64_t CurrentQuest::CountryMeasure(GoalMeasure measure) const {
    switch (measure) {
        case GoalMeasure::StructureDamage:
            // These cases return the sums SumCountryTotals made at the start of this tick, so the
            // goals tested in one tick share the same figures.
            return TotalCountryStructureDamage;
        case GoalMeasure::FloodDamage:
            return TotalCountryFloodDamage;
        case GoalMeasure::Damage:
            return TotalCountryDamage;
        case GoalMeasure::Deaths:
            return TotalCountryKilled;
        case GoalMeasure::Evacuated:
            return TotalCountryEvacuated;
        case GoalMeasure::Prepared:
            return TotalCountryPrepared;
        default:
            return 0;  // no country goal counts it
    }
}

bool CurrentQuest::CountHit(Goal& goal, GoalMeasure measure) const {
    const auto& storm = _c->hurricaneManager;
    damage::PlayerArea* current = storm.CurrentArea.Load();
    // Here value is the lowest category that counts and value2 the number of different places
    // needed. With 3 and 2, category 3 over one area counts once however long it stays, category 2
    // over a second adds nothing, and category 4 over a third reaches the goal.
    if (current != nullptr && AtLeast(storm.category.Load(), goal.value)) {
        if (measure == GoalMeasure::AreasHit) {
            goal.areasHit.try_emplace(current->Id(), current->Name());
        } else if (measure == GoalMeasure::CountriesHit) {
            // Keyed by country, so a second area of the same country does not count again; the
            // entry keeps the name of the area hit first.
            goal.countriesHit.try_emplace(current->Country(), current->Name());
        } else {
            // The position is loaded once, so both coordinates come from the same reading.
            const auto position = storm.position.Load();
            const std::string province =
                _c->mapManager.GetProvinceByWorldPosition(position.x, position.y);
            goal.provincesHit.try_emplace(province, province);
        }
    }
    const std::size_t hit = measure == GoalMeasure::AreasHit       ? goal.areasHit.size()
                            : measure == GoalMeasure::CountriesHit ? goal.countriesHit.size()
                                                                   : goal.provincesHit.size();
    // Compared even when nothing was hit this tick, as places counted earlier stay counted until
    // Reset.
    return AtLeast(static_cast<std::int64_t>(hit), goal.value2);
}

bool CurrentQuest::Test(Goal& goal) {
    const progression::GoalTypeRow* row = progression::FindRow(goal.type);
    if (row == nullptr) return false;  // not one of the thirty: never reached
    const GoalMeasure measure = row->measure;
    if (measure == GoalMeasure::Over) return StormOver(goal, row->scope);
    if (progression::CountsPlacesHit(measure)) return CountHit(goal, measure);
    // Handled before the switch because scope here says where the storm must be, not whose totals
    // to read. Strength and place must hold in the same tick: having been strong enough elsewhere
    // is not enough.
    if (measure == GoalMeasure::Category) {
        return AtLeast(GameMeasure(measure), goal.value) && StormOver(goal, row->scope);
    }
    switch (row->scope) {
        case GoalScope::Game:
            return AtLeast(GameMeasure(measure), goal.value);
        case GoalScope::Country:
            return AtLeast(CountryMeasure(measure), goal.value);
        case GoalScope::Area: {
            // An area the map lacks is never reached and shows no progress.
            std::int64_t Goal::*progress = Goal::AreaProgress(measure);
            if (goal.goalArea == nullptr || progress == nullptr) return false;
            // Stored in the goal as well as tested, so its progress can be read from there. The
            // figure stops moving once the goal is reached, because TickQuest no longer tests it.
            goal.*progress = AreaMeasure(goal.goalArea->AreaDamageTotal(), measure);
            return AtLeast(goal.*progress, goal.value);
        }
    }
    return false;
}

}  // namespace galewright::gamequest
